// Writing and reading run reports.
#include "app/sim/RunReport.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"

namespace Mobrush::Sim {

namespace {

using Json = nlohmann::ordered_json;

// Converts a RunResult to and from JSON text, and reads the scripted player's report into the same
// type. Both parsers pass through ReadReportJson for the size and syntax checks, then test the
// members one after another and report a bad one as RunReportError. The two file readers load the
// text, call the matching parser and put the file's path in front of its message.
constexpr std::size_t kMaxReportBytes = 64u << 10;

Json OptionalCount(const std::optional<std::int64_t>& value) { return value ? Json(*value) : Json(nullptr); }

// Tells three cases apart: a missing key is an error, null means the run did not say the count,
// and a whole number from 0 to 2^40 is the count.
std::optional<std::int64_t> ReadCount(const Json& json, const char* key) {
    auto it = json.find(key);
    if (it == json.end()) throw RunReportError(std::string("no \"") + key + "\"");
    if (it->is_null()) return std::nullopt;
    // The type test comes first because get() throws on a string, and because it would cut 2.5
    // down to 2. An unsigned value too large for 64 signed bits turns negative in the conversion
    // and is refused as well.
    if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > (1ll << 40))
        throw RunReportError(std::string("\"") + key + "\" is not a count");
    return it->get<std::int64_t>();
}

// Both kinds of report are small documents of our own: a bounded size, then the reader's verdict.
Json ReadReportJson(const std::string& text) {
    // Checked before parsing, so an oversized text costs no parse. Exactly 65536 bytes still pass.
    if (text.size() > kMaxReportBytes) throw RunReportError("too large for a run report");
    try {
        return Json::parse(text);
    } catch (const Json::exception&) {
        throw RunReportError("not JSON");
    }
}

}  // namespace

// ParseRunReport matches these same words, so a new or renamed outcome must be changed in both
// places.
const char* ToString(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::Won: return "won";
        case RunOutcome::Lost: return "lost";
        case RunOutcome::Stalled: return "stalled";
    }
    return "?";
}

std::string RunReportText(const RunResult& result) {
    // The ordered JSON type keeps members in the order they are added, so the order of these lines
    // is the order in the text.
    Json json = Json::object();
    json["format"] = kRunReportFormat;
    json["version"] = kRunReportVersion;
    json["level"] = result.level ? Json(*result.level) : Json(nullptr);
    json["level_id"] = result.levelId;
    json["outcome"] = ToString(result.outcome);
    json["duration"] = result.duration;
    json["frames"] = result.frames;
    json["final_player"] = OptionalCount(result.finalPlayer);
    json["final_bot"] = OptionalCount(result.finalBot);
    json["gates_filled"] = OptionalCount(result.gatesFilled);
    // Bytes in the level id that are not valid UTF-8 become the replacement character; the
    // library's default would throw instead.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

RunResult ParseRunReport(const std::string& text) {
    const Json json = ReadReportJson(text);
    // The object test must come first, since value() throws on any other kind of JSON.
    if (!json.is_object() || json.value("format", std::string()) != kRunReportFormat)
        throw RunReportError("not a run report");
    if (json.value("version", 0) != kRunReportVersion)
        throw RunReportError("run report version " + json.value("version", Json()).dump() + "; this build reads " +
                             std::to_string(kRunReportVersion));
    RunResult result;
    try {
        const Json& level = json.at("level");
        if (!level.is_null()) {
            // The range is tested on the 64-bit value, so the narrowing to 32 bits below loses
            // nothing.
            if (!level.is_number_integer() || level.get<std::int64_t>() < 1 || level.get<std::int64_t>() > 1000000)
                throw RunReportError("\"level\" is not a level number");
            result.level = level.get<std::int32_t>();
        }
        result.levelId = json.at("level_id").get<std::string>();
        const std::string outcome = json.at("outcome").get<std::string>();
        if (outcome == "won") result.outcome = RunOutcome::Won;
        else if (outcome == "lost") result.outcome = RunOutcome::Lost;
        else if (outcome == "stalled") result.outcome = RunOutcome::Stalled;
        else throw RunReportError("unknown outcome \"" + outcome + "\"");
        result.duration = json.at("duration").get<double>();
        // Zero is allowed: a run that stalls before its level starts has that duration.
        if (!std::isfinite(result.duration) || result.duration < 0.0) throw RunReportError("\"duration\" is not a duration");
        result.frames = json.at("frames").get<std::int64_t>();
        if (result.frames < 0) throw RunReportError("\"frames\" is negative");
    } catch (const Json::exception& error) {
        throw RunReportError(std::string("a member is missing or mistyped: ") + error.what());
    }
    result.finalPlayer = ReadCount(json, "final_player");
    result.finalBot = ReadCount(json, "final_bot");
    result.gatesFilled = ReadCount(json, "gates_filled");
    return result;
}

void WriteRunReport(const std::filesystem::path& file, const RunResult& result) {
    Eng::Files::SafeWrite(file, RunReportText(result));
}

RunResult ReadRunReport(const std::filesystem::path& file) {
    auto text = Eng::Files::ReadAll(file);
    if (!text) throw RunReportError(file.string() + ": no run report");
    try {
        return ParseRunReport(*text);
    } catch (const RunReportError& error) {
        // Only the parsers' own error type is caught, and it is thrown again as the same type, so
        // callers handle one kind of failure and still learn which file it was.
        throw RunReportError(file.string() + ": " + error.what());
    }
}

RunResult ParsePlayerReport(const std::string& text) {
    const Json json = ReadReportJson(text);
    // These two members tell the player's report from the record RunReportText writes, which has
    // neither of them.
    if (!json.is_object() || !json.contains("strategy") || !json.contains("levels"))
        throw RunReportError("not a scripted player's run report");
    RunResult result;
    try {
        result.frames = json.at("frames").get<std::int64_t>();
        if (result.frames < 0) throw RunReportError("\"frames\" is negative");
        const std::string stop = json.at("stop").get<std::string>();
        const Json& levels = json.at("levels");
        if (!levels.is_array()) throw RunReportError("\"levels\" is not a list");
        // An empty list counts as a stall only when the frame limit stopped the run. The result
        // then carries the frame count alone: no level, no counts and a duration of 0.
        if (levels.empty()) {
            // The frame limit is the stall limit: no level ended within it.
            if (stop != "frames") throw RunReportError("the run stopped (\"" + stop + "\") before its level ended");
            result.outcome = RunOutcome::Stalled;
            return result;
        }
        // Only the first entry is used; further levels in the list are ignored.
        const Json& level = levels.at(0);
        const auto number = level.at("number").get<std::int64_t>();
        if (number < 1 || number > 1000000) throw RunReportError("\"number\" is not a level number");
        result.level = static_cast<std::int32_t>(number);
        result.levelId = level.at("id").get<std::string>();
        const std::string outcome = level.at("result").get<std::string>();
        // A listed level has ended, so "stalled" is not accepted here, unlike in ParseRunReport.
        if (outcome == "won") result.outcome = RunOutcome::Won;
        else if (outcome == "lost") result.outcome = RunOutcome::Lost;
        else throw RunReportError("unknown result \"" + outcome + "\"");
        result.duration = level.at("duration").get<double>();
        if (!std::isfinite(result.duration) || result.duration < 0.0) throw RunReportError("\"duration\" is not a duration");
        // These keys differ from the ones in our own record, but ReadCount applies the same rules:
        // the key must be present and may be null.
        result.finalPlayer = ReadCount(level, "playerUnits");
        result.finalBot = ReadCount(level, "botUnits");
        result.gatesFilled = ReadCount(level, "gatesFilled");
    } catch (const Json::exception& error) {
        throw RunReportError(std::string("a member is missing or mistyped: ") + error.what());
    }
    return result;
}

RunResult ReadPlayerReport(const std::filesystem::path& file) {
    auto text = Eng::Files::ReadAll(file);
    if (!text) throw RunReportError(file.string() + ": no run report");
    try {
        return ParsePlayerReport(*text);
    } catch (const RunReportError& error) {
        throw RunReportError(file.string() + ": " + error.what());
    }
}

}  // namespace Mobrush::Sim
