// The outcome of a module's self-check.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Vorn::Core {

struct ModuleVerificationResult {
    bool Verified = true;
    // Empty or absent when verified.
    std::optional<std::vector<std::string>> Errors;

    static ModuleVerificationResult NoErrors() { return {true, std::nullopt}; }
    static ModuleVerificationResult HasErrors(std::vector<std::string> errors) { return {false, std::move(errors)}; }
    static ModuleVerificationResult HasError(std::string error) {
        return {false, std::vector<std::string>{std::move(error)}};
    }
};

}  // namespace Vorn::Core
