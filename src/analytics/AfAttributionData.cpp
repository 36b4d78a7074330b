// The install attribution that the attribution service delivers as JSON.
#include "src/analytics/AfAttributionData.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "src/analytics/EventParameters.h"

namespace Vorn::Analytics {

namespace {

using Json = nlohmann::json;

// Turns conversion data from JSON into a record and writes a record out as labelled text. FromJson
// parses the document, then calls one reader per member; the readers look their value up through
// Member and treat an absent one as none, or as false for a switch. An unusable value ends in
// Fail, which throws, so the caller never receives a half-filled record. Fail is marked noreturn,
// which is why a reader may end with it and return nothing. ToString works the other way, through
// the ValueText overloads.
[[noreturn]] void Fail(const char* key, const std::string& why) {
    throw std::runtime_error(std::string("Conversion data member \"") + key + "\" " + why);
}

// An explicit JSON null counts as absent, like a missing key. The pointer leads into the parsed
// document and is valid only while that document lives.
const Json* Member(const Json& json, const char* key) {
    auto it = json.find(key);
    return it == json.end() || it->is_null() ? nullptr : &*it;
}

std::optional<std::string> ReadText(const Json& json, const char* key) {
    const Json* value = Member(json, key);
    if (value == nullptr) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    // Numbers and booleans are kept as their JSON text, so an id sent as 123 reads the same as one
    // sent as "123". An empty text stays an empty text here, whereas the number and date readers
    // take it as none.
    if (value->is_number() || value->is_boolean()) return value->dump();
    Fail(key, "must be a text");
}

std::optional<float> ReadFloat(const Json& json, const char* key) {
    const Json* value = Member(json, key);
    if (value == nullptr) return std::nullopt;
    if (value->is_number()) return value->get<float>();
    if (!value->is_string()) Fail(key, "must be a number");
    const std::string text = value->get<std::string>();
    if (text.empty()) return std::nullopt;
    try {
        std::size_t used = 0;
        const float number = std::stof(text, &used);
        // stof stops at the first character it can't use, so "1.5abc" would pass as 1.5 without
        // this check. Such a text, like one for which stof throws, goes on to Fail below.
        if (used == text.size()) return number;
    } catch (const std::exception&) {
    }
    Fail(key, "must be a number, not \"" + text + "\"");
}

std::optional<std::int64_t> ReadInteger(const Json& json, const char* key) {
    const Json* value = Member(json, key);
    if (value == nullptr) return std::nullopt;
    // A JSON number written with a fraction, even 5.0, is not an integer to the library and is
    // refused by the next check.
    if (value->is_number_integer()) return value->get<std::int64_t>();
    if (!value->is_string()) Fail(key, "must be a whole number");
    const std::string text = value->get<std::string>();
    if (text.empty()) return std::nullopt;
    try {
        std::size_t used = 0;
        const long long number = std::stoll(text, &used);
        if (used == text.size()) return number;
    } catch (const std::exception&) {
    }
    Fail(key, "must be a whole number, not \"" + text + "\"");
}

// Letter case is ignored, so "True" and "true" both count. An empty text or a number such as 1 is
// an error here, not false.
bool ReadSwitch(const Json& json, const char* key) {
    const Json* value = Member(json, key);
    if (value == nullptr) return false;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_string()) {
        std::string text = value->get<std::string>();
        // tolower is undefined for negative values other than EOF, hence the cast to unsigned char
        // first.
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (text == "true") return true;
        if (text == "false") return false;
    }
    Fail(key, "must be true or false");
}

std::optional<AfAttributionData::DateTime> ReadDateTime(const Json& json, const char* key) {
    const Json* value = Member(json, key);
    if (value == nullptr) return std::nullopt;
    if (!value->is_string()) Fail(key, "must be a date-time text");
    const std::string text = value->get<std::string>();
    if (text.empty()) return std::nullopt;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, consumed = 0;
    char separator = 0;
    // The closing %n stores how many characters were read and is not counted in the result, so
    // seven means that all the fields were found. "2024-05-01 12:00:00" sets consumed to 19, where
    // the optional fraction or Z is looked for. %c takes any character, so the separator is
    // checked apart.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &year, &month, &day, &separator,
                    &hour, &minute, &second, &consumed) != 7 ||
        (separator != ' ' && separator != 'T')) {
        Fail(key, "must be a date-time like 2024-05-01 12:00:00, not \"" + text + "\"");
    }
    int millis = 0;
    std::size_t at = static_cast<std::size_t>(consumed);
    if (at < text.size() && text[at] == '.') {
        int digits = 0;
        for (++at; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
             ++at, ++digits) {
            if (digits < 3) millis = millis * 10 + (text[at] - '0');
        }
        // Short fractions are padded to milliseconds and digits past the third are dropped: ".5"
        // gives 5, then 50, then 500, and ".123456" gives 123.
        for (; digits < 3; ++digits) millis *= 10;
    }
    if (at < text.size() && text[at] == 'Z') ++at;
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // Leftover text, such as an offset "+02:00", is refused instead of being ignored, and
    // date.ok() rejects days like February 30. Second 60 is let through for leap seconds; the sum
    // below carries it into the next minute.
    if (at != text.size() || !date.ok() || hour > 23 || minute > 59 || second > 60) {
        Fail(key, "must be a date-time like 2024-05-01 12:00:00, not \"" + text + "\"");
    }
    return std::chrono::sys_days{date} + std::chrono::hours{hour} + std::chrono::minutes{minute} +
           std::chrono::seconds{second} + std::chrono::milliseconds{millis};
}

}  // namespace

AfAttributionData AfAttributionData::FromJson(const std::string& text) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& error) {
        // The library's own exception type is rethrown as runtime_error, so callers have one type
        // to catch for bad syntax and bad members alike.
        throw std::runtime_error(std::string("Conversion data is not valid JSON: ") + error.what());
    }
    if (!json.is_object()) throw std::runtime_error("Conversion data is not a JSON object");
    AfAttributionData data;
    data.ClickTime = ReadDateTime(json, "click_time");
    data.InstallTime = ReadDateTime(json, "install_time");
    data.AfStatus = ReadText(json, "af_status");
    data.ClickId = ReadText(json, "click_id");
    data.CostCentsUsd = ReadFloat(json, "cost_cents_USD");
    data.IsFirstLaunch = ReadSwitch(json, "is_first_launch");
    data.AfR = ReadText(json, "af_r");
    data.Campaign = ReadText(json, "campaign");
    data.CampaignID = ReadText(json, "campaign_id");
    data.MediaSource = ReadText(json, "media_source");
    data.Timestamp = ReadInteger(json, "ts");
    data.AfClickLookback = ReadText(json, "af_click_lookback");
    data.OrigCost = ReadFloat(json, "orig_cost");
    data.AdGroupID = ReadText(json, "adgroup_id");
    data.Adset = ReadText(json, "adset");
    data.AdsetID = ReadText(json, "adset_id");
    data.Cpi = ReadText(json, "af_cpi");
    data.AfChannel = ReadText(json, "af_channel");
    return data;
}

std::string ValueText(const std::optional<AfAttributionData::DateTime>& value) {
    if (!value) return {};
    const auto days = std::chrono::floor<std::chrono::days>(*value);
    const std::chrono::year_month_day date{days};
    // Because days was rounded down and not towards zero, the time of day is never negative: one
    // millisecond before 1970 is written as 1969-12-31 23:59:59.999.
    const std::chrono::hh_mm_ss<std::chrono::milliseconds> time{*value - days};
    char text[48];
    std::snprintf(
        text, sizeof(text), "%04d-%02u-%02u %02d:%02d:%02d.%03d", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
        static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
    return text;
}

std::string ValueText(const std::optional<float>& value) {
    return value ? ToText(*value) : std::string();
}
std::string ValueText(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : std::string();
}
std::string ValueText(const std::optional<std::string>& value) {
    return value.value_or("");
}

// An absent text and an empty one look the same in the result.
std::string AfAttributionData::ToString() const {
    return "ClickTime: " + ValueText(ClickTime) + ", InstallTime: " + ValueText(InstallTime) +
           ", AfStatus: " + ValueText(AfStatus) + ", ClickId: " + ValueText(ClickId) +
           ", CostCentsUsd: " + ValueText(CostCentsUsd) +
           ", IsFirstLaunch: " + ToText(IsFirstLaunch) + ", AfR: " + ValueText(AfR) +
           ", Campaign: " + ValueText(Campaign) + ", MediaSource: " + ValueText(MediaSource) +
           ", Timestamp: " + ValueText(Timestamp) +
           ", AfClickLookback: " + ValueText(AfClickLookback) +
           ", OrigCost: " + ValueText(OrigCost);
}

}  // namespace Vorn::Analytics
