// Date-time conversions of the save document and the null-member rule.
#include "src/saves/SaveDocument.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "engine/core/JsonText.h"

namespace Vorn::Saves {

namespace {

// Converts times between time points, millisecond counts, ISO text and the "$date" wrapper, and
// prepares whole documents for reading. The signed count of milliseconds since 1970 is the common
// form: writing goes from time point to count to wrapper, and reading goes back through the same
// count. ParseSaveText and RemoveNullMembers work on the document tree and don't touch dates.
constexpr std::int64_t kMsPerDay = 86'400'000;
// 1970-01-01 and 9999-12-31T23:59:59.999: the span written as ISO text.
constexpr std::int64_t kIsoTextFirst = 0;
// Inclusive: one millisecond more is 10000-01-01, whose year no longer fits four digits.
constexpr std::int64_t kIsoTextLast = 253'402'300'799'999;
// 0000-01-01: the first instant ToIso8601 can write.
constexpr std::int64_t kYearZero = -62'167'219'200'000;

// Division that rounds down for negative values too, where the built-in operator rounds towards
// zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // For -1 / 86,400,000 the quotient is 0 with a remainder and differing signs, so the result
    // becomes -1, the day before 1970.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

bool ParseDigits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
    if (pos + count > text.size()) return false;
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        // Allows plain digits only; signs and spaces, which the usual number parsers let through,
        // fail here. `out` is written only on success.
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    out = value;
    return true;
}

}  // namespace

namespace SaveDateTime {

std::int64_t ToUnixMilliseconds(Eng::UtcTime time) {
    using namespace std::chrono;
    // duration_cast would round towards zero and move times before 1970 forwards; floor turns -0.5
    // ms into -1.
    return floor<milliseconds>(time.time_since_epoch()).count();
}

Eng::UtcTime FromUnixMilliseconds(std::int64_t milliseconds) {
    using Duration = Eng::UtcTime::duration;
    constexpr std::int64_t perMs =
        std::chrono::duration_cast<Duration>(std::chrono::milliseconds(1)).count();
    // The largest count whose conversion to clock ticks doesn't overflow. With nanosecond ticks,
    // perMs is 1,000,000 and the limit is 9,223,372,036,854 ms, about 292 years either side of
    // 1970.
    constexpr std::int64_t limit = std::numeric_limits<Duration::rep>::max() / perMs;
    if (milliseconds > limit || milliseconds < -limit) {
        throw std::out_of_range("Date-time out of range: " + std::to_string(milliseconds) +
                                " ms since 1970");
    }
    return Eng::UtcTime(std::chrono::duration_cast<Duration>(std::chrono::milliseconds(milliseconds)));
}

std::string ToIso8601(std::int64_t unixMilliseconds) {
    using namespace std::chrono;
    if (unixMilliseconds < kYearZero || unixMilliseconds > kIsoTextLast) {
        throw std::out_of_range("Date-time cannot be written as ISO-8601 text");
    }
    // Rounding down keeps msOfDay within 0 to 86,399,999. For -1 the day is -1 and msOfDay is
    // 86,399,999, which prints as 1969-12-31T23:59:59.999Z.
    const std::int64_t days = FloorDiv(unixMilliseconds, kMsPerDay);
    const std::int64_t msOfDay = unixMilliseconds - days * kMsPerDay;
    const year_month_day date{sys_days{std::chrono::days{days}}};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(msOfDay / 3'600'000),
                  static_cast<int>(msOfDay / 60'000 % 60), static_cast<int>(msOfDay / 1000 % 60),
                  static_cast<int>(msOfDay % 1000));
    return buffer;
}

std::optional<std::int64_t> ParseIso8601(std::string_view text) {
    using namespace std::chrono;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The length test must come first, because the separator checks index up to position 16
    // directly.
    if (text.size() < 19 || !ParseDigits(text, 0, 4, y) || text[4] != '-' ||
        !ParseDigits(text, 5, 2, mo) || text[7] != '-' || !ParseDigits(text, 8, 2, d) ||
        (text[10] != 'T' && text[10] != 't') || !ParseDigits(text, 11, 2, h) ||
        text[13] != ':' || !ParseDigits(text, 14, 2, mi) || text[16] != ':' ||
        !ParseDigits(text, 17, 2, s)) {
        return std::nullopt;
    }
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)},
                              day{static_cast<unsigned>(d)}};
    // ok() knows month lengths and leap years, so 2023-02-29 is refused. A leap second written as
    // :60 is refused too.
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    std::size_t pos = 19;
    int ms = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        std::size_t digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Digits past the third are counted but not added, so .9995 gives 999 and a long
            // fraction can't overflow `ms`.
            if (digits < 3) ms = ms * 10 + (text[pos] - '0');
            ++digits;
            ++pos;
        }
        if (digits == 0) return std::nullopt;
        // Scales short fractions to milliseconds: .5 has read 5 and becomes 500.
        for (std::size_t i = digits; i < 3; ++i) ms *= 10;
    }
    std::int64_t offsetMinutes = 0;
    if (pos < text.size()) {
        // A zone must end the text; anything after it makes the whole text invalid.
        if ((text[pos] == 'Z' || text[pos] == 'z') && pos + 1 == text.size()) {
            ++pos;
        } else if ((text[pos] == '+' || text[pos] == '-') && pos + 6 == text.size() &&
                   text[pos + 3] == ':') {
            int oh = 0, om = 0;
            if (!ParseDigits(text, pos + 1, 2, oh) || !ParseDigits(text, pos + 4, 2, om) ||
                oh > 23 || om > 59) {
                return std::nullopt;
            }
            // Minutes ahead of UTC, subtracted below: 10:00:00+02:00 gives 120 and ends as
            // 08:00:00 UTC.
            offsetMinutes = (oh * 60 + om) * (text[pos] == '-' ? -1 : 1);
            pos += 6;
        } else {
            return std::nullopt;
        }
    }
    const std::int64_t days = sys_days{date}.time_since_epoch().count();
    return days * kMsPerDay + ((h * 60 + mi) * 60 + s) * 1000LL + ms -
           offsetMinutes * 60'000LL;
}

SaveDocument FromUnixMillisecondsToDocument(std::int64_t milliseconds) {
    SaveDocument wrapper = SaveDocument::object();
    if (milliseconds >= kIsoTextFirst && milliseconds <= kIsoTextLast) {
        wrapper["$date"] = ToIso8601(milliseconds);
    } else {
        // The double braces build an object with one member; a single pair would build a
        // two-element array. For -1 the result is {"$date": {"$numberLong": "-1"}}.
        wrapper["$date"] = SaveDocument{{"$numberLong", std::to_string(milliseconds)}};
    }
    return wrapper;
}

SaveDocument ToDocument(Eng::UtcTime time) {
    return FromUnixMillisecondsToDocument(ToUnixMilliseconds(time));
}

bool IsDateTime(const SaveDocument& value) {
    // The size test keeps an object that merely has "$date" among other members from being taken
    // for a date.
    return value.is_object() && value.size() == 1 && value.contains("$date");
}

std::int64_t ToUnixMilliseconds(const SaveDocument& value) {
    const SaveDocument* inner = &value;
    // Unwraps one level if there is a wrapper, so the checks below serve wrapped and bare values
    // alike.
    if (IsDateTime(value)) inner = &value["$date"];
    if (inner->is_object() && inner->size() == 1 && inner->contains("$numberLong") &&
        (*inner)["$numberLong"].is_string()) {
        const std::string& digits = (*inner)["$numberLong"].get_ref<const std::string&>();
        std::int64_t ms = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), ms);
        // from_chars stops at the first character it can't use, so "12x" reads as 12; the end
        // check rejects it. Rejected or overflowing digits fall through to the final throw.
        if (error == std::errc() && end == digits.data() + digits.size()) return ms;
    } else if (inner->is_number_integer()) {
        // The parser stores non-negative integers as unsigned. Without this check
        // 9,223,372,036,854,775,808 would wrap to a negative count, a date far in the past.
        if (inner->is_number_unsigned() &&
            inner->get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throw std::invalid_argument("Date-time out of range: " + Eng::JsonExcerpt(value));
        }
        return inner->get<std::int64_t>();
    } else if (inner->is_string()) {
        if (auto ms = ParseIso8601(inner->get_ref<const std::string&>())) return *ms;
    }
    throw std::invalid_argument("Not a date-time: " + Eng::JsonExcerpt(value));
}

Eng::UtcTime FromDocument(const SaveDocument& value) {
    return FromUnixMilliseconds(ToUnixMilliseconds(value));
}

}  // namespace SaveDateTime

SaveDocument ParseSaveText(std::string_view utf8, std::string_view uniqueRootMember) {
    bool seen = false;
    const std::string unique(uniqueRootMember);
    SaveDocument::parser_callback_t callback = [&](int depth, SaveDocument::parse_event_t event,
                                                   SaveDocument& parsed) {
        // Keys of the root object arrive at depth 1, so a member of the same name inside a record
        // doesn't count. An empty name turns the check off.
        if (event == SaveDocument::parse_event_t::key && depth == 1 && !unique.empty() &&
            parsed.is_string() && parsed.get_ref<const std::string&>() == unique) {
            if (seen) throw DuplicateMemberError(unique);
            seen = true;
        }
        // Returning false would drop the parsed value from the document.
        return true;
    };
    SaveDocument document = Eng::ParseJsonText<SaveDocument>(utf8, callback);
    if (!document.is_object()) throw std::runtime_error("Save text is not a JSON object");
    return document;
}

void RemoveNullMembers(SaveDocument& value) {
    if (value.is_object()) {
        // The step is left to the body: erase returns the next member, and advancing again would
        // skip it.
        for (auto it = value.begin(); it != value.end();) {
            if (it->is_null()) {
                it = value.erase(it);
            } else {
                // The null test comes before the descent, so an object emptied here stays: {"a":
                // null, "b": {"c": null}} becomes {"b": {}}.
                RemoveNullMembers(*it);
                ++it;
            }
        }
    } else if (value.is_array()) {
        for (auto& element : value) RemoveNullMembers(element);
    }
}

}  // namespace Vorn::Saves
