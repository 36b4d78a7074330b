// Contract of the parser that turns a configuration text into a value of its declared type.
#pragma once

#include <functional>
#include <string>

#include "src/configs/JsonCodec.h"

namespace Vorn::Configs {

class IConfigParser {
public:
    virtual ~IConfigParser() = default;

    // Parses `text` as one JSON value of T; fails with ConfigParseError when it does not fit.
    template <JsonReadable T>
    T ParseJson(const std::string& text) const {
        T value{};
        ParseDocument(text, JsonCodec<T>::TypeName(),
                      [&value](const Json& json) { JsonCodec<T>::Read(json, value, ""); });
        return value;
    }

protected:
    // Reads `text` as one JSON document and hands its root to `read`.
    virtual void ParseDocument(const std::string& text, const std::string& typeName,
                               const std::function<void(const Json&)>& read) const = 0;
};

}  // namespace Vorn::Configs
