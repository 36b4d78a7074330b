// The remote configuration service's own error type, with its error code.
#pragma once

#include <stdexcept>
#include <string>

namespace Sdk {

enum class RemoteConfigErrorCode {
    // No service URL is configured, so there is no default instance.
    NotConfigured = 1,
    // The request did not complete: no connection, a timeout, a refused or aborted transfer.
    Network = 2,
    // The server answered with a status other than 200.
    HttpStatus = 3,
    // The answer is not a JSON object with an "entries" object of texts.
    MalformedBody = 4,
    // The fetched values could not be kept in the data folder.
    Storage = 5,
};

const char* ToString(RemoteConfigErrorCode code);

class RemoteConfigError : public std::runtime_error {
public:
    RemoteConfigError(RemoteConfigErrorCode code, const std::string& message, long httpStatus = 0)
        : std::runtime_error(message), code_(code), httpStatus_(httpStatus) {}

    RemoteConfigErrorCode ErrorCode() const { return code_; }
    // The HTTP status for HttpStatus errors, else 0.
    long HttpStatus() const { return httpStatus_; }

private:
    RemoteConfigErrorCode code_;
    long httpStatus_;
};

}  // namespace Sdk
