// Scalar codecs and the error texts shared by every codec.
#include "src/configs/JsonCodec.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace Vorn::Configs {

namespace Detail {

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string JsonKindName(const Json& json) {
    switch (json.type()) {
        case Json::value_t::object: return "object";
        case Json::value_t::array: return "array";
        case Json::value_t::string: return "string";
        case Json::value_t::boolean: return "boolean";
        case Json::value_t::null: return "null";
        case Json::value_t::number_float: return "number";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "integer";
        default: return "value";
    }
}

std::string PathSuffix(const std::string& path) {
    if (path.empty()) return "";
    return ". Path '" + Eng::Excerpt(path, 240) + "'";
}

// Member names come from the text: only their start goes into the path.
std::string JoinPath(const std::string& path, const std::string& member) {
    const std::string shown = Eng::Excerpt(member, 40);
    return path.empty() ? shown : path + "." + shown;
}

std::string IndexPath(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

void Fail(const std::string& what, const std::string& path) {
    throw ConfigParseError(what + PathSuffix(path) + ".");
}

std::string Trim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

namespace {

[[noreturn]] void FailConvert(const Json& json, const std::string& type, const std::string& path) {
    Fail("Error converting value " + Eng::JsonExcerpt(json) + " to type '" + type + "'", path);
}

// A whole-text integer, as configuration texts sometimes quote numbers.
template <class I>
bool ParseInteger(const std::string& text, I& value) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty()) return false;
    const char* first = trimmed.data();
    const char* last = trimmed.data() + trimmed.size();
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last;
}

template <class I>
void ReadInteger(const Json& json, I& target, const std::string& type, const std::string& path) {
    if (json.is_number_integer() && !json.is_number_unsigned()) {
        const auto value = json.get<std::int64_t>();
        if (value < std::numeric_limits<I>::min() || value > std::numeric_limits<I>::max()) {
            Fail("Value " + std::to_string(value) + " is outside the range of '" + type + "'",
                 path);
        }
        target = static_cast<I>(value);
        return;
    }
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
            Fail("Value " + std::to_string(value) + " is outside the range of '" + type + "'",
                 path);
        }
        target = static_cast<I>(value);
        return;
    }
    if (json.is_string()) {
        I value{};
        if (ParseInteger(json.get_ref<const std::string&>(), value)) {
            target = value;
            return;
        }
    }
    FailConvert(json, type, path);
}

bool ParseDouble(const std::string& text, double& value) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty()) return false;
    const char* first = trimmed.data();
    const char* last = trimmed.data() + trimmed.size();
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last && std::isfinite(value);
}

double ReadDouble(const Json& json, const std::string& type, const std::string& path) {
    if (json.is_number()) return json.get<double>();
    if (json.is_string()) {
        double value = 0;
        if (ParseDouble(json.get_ref<const std::string&>(), value)) return value;
    }
    FailConvert(json, type, path);
}

}  // namespace
}  // namespace Detail

void JsonCodec<bool>::Read(const Json& json, bool& target, const std::string& path) {
    if (json.is_boolean()) {
        target = json.get<bool>();
        return;
    }
    if (json.is_number_integer()) {
        target = json.get<std::int64_t>() != 0;
        return;
    }
    if (json.is_string()) {
        const std::string text = Detail::Trim(json.get_ref<const std::string&>());
        if (Detail::EqualsIgnoreCase(text, "true")) {
            target = true;
            return;
        }
        if (Detail::EqualsIgnoreCase(text, "false")) {
            target = false;
            return;
        }
    }
    Detail::FailConvert(json, TypeName(), path);
}

void JsonCodec<std::int32_t>::Read(const Json& json, std::int32_t& target,
                                   const std::string& path) {
    Detail::ReadInteger(json, target, TypeName(), path);
}

void JsonCodec<std::int64_t>::Read(const Json& json, std::int64_t& target,
                                   const std::string& path) {
    Detail::ReadInteger(json, target, TypeName(), path);
}

void JsonCodec<float>::Read(const Json& json, float& target, const std::string& path) {
    const double value = Detail::ReadDouble(json, TypeName(), path);
    if (std::fabs(value) > std::numeric_limits<float>::max()) {
        Detail::Fail("Value " + Eng::JsonExcerpt(json) + " is outside the range of 'Single'", path);
    }
    target = static_cast<float>(value);
}

Json JsonCodec<float>::Write(float value) {
    // Written through the shortest decimal text of the float, so that 0.5f reads back as 0.5
    // and not as 0.5000000000000001 widened to double.
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    double widened = value;
    if (ec == std::errc()) std::from_chars(buffer, ptr, widened);
    return widened;
}

void JsonCodec<double>::Read(const Json& json, double& target, const std::string& path) {
    target = Detail::ReadDouble(json, TypeName(), path);
}

void JsonCodec<std::string>::Read(const Json& json, std::string& target,
                                  const std::string& path) {
    if (json.is_string()) {
        target = json.get<std::string>();
        return;
    }
    if (json.is_number() || json.is_boolean()) {
        target = json.dump();
        return;
    }
    Detail::Fail("Unexpected " + Detail::JsonKindName(json) + " when reading a text", path);
}

}  // namespace Vorn::Configs
