// Reading an area description, member by member, with the path of the member at fault.
#include "src/levels/AreaDescription.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace Halvren::LevelBased {

namespace {

using Json = nlohmann::json;

// A JSON value and where it sits in the description, for the error texts.
class Member {
public:
    // Only the path is owned. The value and the file name are held by reference, so the JSON
    // document and the file string must outlive every Member made from them.
    Member(const Json& value, std::string path, const std::string& file)
        : value_(value), path_(std::move(path)), file_(file) {}

    // The root has an empty path, so its errors say "the description". This always throws, so the
    // code after a failed check can rely on the value having passed it.
    [[noreturn]] void Fail(const std::string& problem) const {
        throw AreaDescriptionError(file_ + ": " + (path_.empty() ? "the description" : path_) + ": " + problem);
    }

    // An object whose members are all among `known`.
    const Member& Object(std::initializer_list<std::string_view> known) const {
        if (!value_.is_object()) Fail("must be an object, not " + Describe());
        for (const auto& [name, ignored] : value_.items()) {
            bool listed = false;
            for (std::string_view k : known) listed = listed || k == name;
            // Child supplies the full path of the unknown name, so a stray "zz" in the first gate
            // is reported as gates[0].zz.
            if (!listed) Child(name).Fail("is not a member of an area description (misspelt?)");
        }
        return *this;
    }
    // A member written as null counts as present. For example "tutorial": null makes the area a
    // tutorial area, and its Object check then refuses the null.
    bool Has(const std::string& name) const { return value_.contains(name); }
    Member Get(const std::string& name) const {
        if (!value_.contains(name)) Child(name).Fail("is missing");
        return Child(name);
    }

    float Number() const {
        if (!value_.is_number()) Fail("must be a number, not " + Describe());
        const double number = value_.get<double>();
        // The range is tested on the double, before the narrowing to float. The finiteness test
        // matters for JSON values built in code and handed to FromJson, since JSON text has no way
        // to write NaN or infinity.
        if (!std::isfinite(number) || std::abs(number) > 1e6) Fail("must be a number of the track's size");
        return static_cast<float>(number);
    }
    // The bound is exclusive and compared after narrowing to float, so 14.00000001 becomes 14 and
    // is refused when the minimum is 14.
    float NumberAbove(float minimum, const std::string& what) const {
        const float number = Number();
        if (!(number > minimum)) Fail("must be greater than " + what);
        return number;
    }
    std::int32_t WholeNumber() const {
        // The test is on how the number is stored: 5 passes, while 5.0 is stored as floating point
        // and is refused.
        if (!value_.is_number_integer()) Fail("must be a whole number, not " + Describe());
        constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
        // Unsigned values are compared as unsigned, because one above the signed 64-bit range
        // could turn negative if read as std::int64_t. The signed branch tests for negative first,
        // so that its cast to unsigned cannot make -1 look huge.
        const bool inRange = value_.is_number_unsigned() ? value_.get<std::uint64_t>() <= kMax
                                                         : value_.get<std::int64_t>() >= 0 &&
                                                               static_cast<std::uint64_t>(value_.get<std::int64_t>()) <= kMax;
        if (!inRange) Fail("must be a whole number from 0 to 2147483647, not " + value_.dump());
        return static_cast<std::int32_t>(value_.get<std::int64_t>());
    }
    std::string Text() const {
        if (!value_.is_string()) Fail("must be a text, not " + Describe());
        return value_.get<std::string>();
    }
    bool Flag() const {
        if (!value_.is_boolean()) Fail("must be true or false, not " + Describe());
        return value_.get<bool>();
    }
    const Json& array() const {
        if (!value_.is_array()) Fail("must be an array, not " + Describe());
        return value_;
    }
    Member Element(std::size_t index) const {
        return Member(value_.at(index), path_ + "[" + std::to_string(index) + "]", file_);
    }

private:
    // A missing name yields a Member over a shared null, which lets Get and Object report a path
    // for something that has no value. The null is static because Member keeps a reference to it.
    // The root adds no leading dot: "gates", then "gates[1].bot".
    Member Child(const std::string& name) const {
        static const Json kNull;
        const Json& child = value_.is_object() && value_.contains(name) ? value_.at(name) : kNull;
        return Member(child, path_.empty() ? name : path_ + "." + name, file_);
    }
    std::string Describe() const {
        // The excerpt stops walking once it is long enough: a description may nest deeper than
        // a recursive dump could take.
        std::string text = Eng::JsonExcerpt(value_, 41);
        if (text.size() > 40) text = Eng::Excerpt(text, 37);
        return text;
    }

    const Json& value_;
    std::string path_;
    const std::string& file_;
};

// `positive` says which half of the pair is read and so which operations are allowed;
// `tutorialArea` says whether tutorialDisabled may be true.
AreaSlot ReadSlot(const Member& member, bool positive, bool tutorialArea) {
    member.Object({"operation", "value", "tutorialDisabled"});
    AreaSlot slot;
    const Member operation = member.Get("operation");
    slot.operation = operation.Text();
    const bool isPositive = slot.operation == "Plus" || slot.operation == "Multiply";
    const bool isNegative = slot.operation == "Subtract" || slot.operation == "Divide";
    // Unknown names are refused first, so the two sign checks below see only the four known
    // operations. "Divide" in a positive slot passes here and fails there with the more exact
    // message.
    if (!isPositive && !isNegative) {
        operation.Fail("must be one of Plus, Multiply, Subtract, Divide, not \"" + slot.operation + "\"");
    }
    if (positive && !isPositive) operation.Fail("a positive slot takes Plus or Multiply, not " + slot.operation);
    if (!positive && !isNegative) operation.Fail("a negative slot takes Subtract or Divide, not " + slot.operation);
    slot.value = member.Get("value").WholeNumber();
    if (member.Has("tutorialDisabled")) {
        const Member flag = member.Get("tutorialDisabled");
        slot.tutorialDisabled = flag.Flag();
        // An explicit false is accepted in any area; only true needs the tutorial.
        if (slot.tutorialDisabled && !tutorialArea) flag.Fail("only the tutorial area (with \"tutorial\") has such slots");
    }
    return slot;
}

AreaBoosterPair ReadPair(const Member& member, bool tutorialArea) {
    member.Object({"positive", "negative"});
    // Braced initialisers are evaluated left to right, so a fault in the positive slot is reported
    // before one in the negative.
    return {ReadSlot(member.Get("positive"), true, tutorialArea), ReadSlot(member.Get("negative"), false, tutorialArea)};
}

AreaPoint ReadPoint(const Member& member, float afterZ) {
    member.Object({"x", "z"});
    AreaPoint point;
    point.x = member.Get("x").Number();
    point.z = member.Get("z").NumberAbove(afterZ, "the finish's z");
    return point;
}

}  // namespace

AreaDescription AreaDescription::Parse(std::string_view text, const std::string& file, std::string areaId) {
    Json json;
    try {
        json = Eng::ParseJsonText<Json>(text);
    } catch (const Json::exception& error) {
        // Not only syntax: a number too large for a double is reported as out of range.
        throw AreaDescriptionError(file + ": is not valid JSON: " + error.what());
    }
    return FromJson(json, file, std::move(areaId));
}

// Members are read in dependency order, as each position bounds the next, and the first fault ends
// the reading. The header's sample passes as 0 < 14 < 80 < 86 <= 96, with its stop line at 24 <
// 80.
AreaDescription AreaDescription::FromJson(const Json& json, const std::string& file, std::string areaId) {
    const Member root(json, "", file);
    root.Object({"trackLength", "gates", "finish", "endPoints", "tutorial"});
    AreaDescription area;
    area.areaId = std::move(areaId);
    area.trackLength = root.Get("trackLength").NumberAbove(0.0f, "0");
    // Settled before the gates are read, because every slot needs it to judge its tutorialDisabled
    // flag.
    const bool tutorialArea = root.Has("tutorial");

    const Member gates = root.Get("gates");
    const Json& list = gates.array();
    if (list.empty()) gates.Fail("must list at least one gate");
    // Starting from 0 puts the first gate strictly beyond the crowds' start. Each later gate must
    // pass the one before, so two gates at 14 fail at gates[1].z.
    float previousZ = 0.0f;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Member gate = gates.Element(i);
        gate.Object({"z", "player", "bot"});
        AreaGate made;
        made.z = gate.Get("z").NumberAbove(previousZ, i == 0 ? std::string("0") : "the previous gate's z");
        made.player = ReadPair(gate.Get("player"), tutorialArea);
        made.bot = ReadPair(gate.Get("bot"), tutorialArea);
        previousZ = made.z;
        area.gates.push_back(std::move(made));
    }

    const Member finish = root.Get("finish");
    finish.Object({"z"});
    // Kept as a Member so that the trackLength check below can also name finish.z.
    const Member finishZ = finish.Get("z");
    // The list is not empty, so previousZ now holds the last gate's z.
    area.finishZ = finishZ.NumberAbove(previousZ, "the last gate's z");
    if (area.finishZ >= area.trackLength) finishZ.Fail("must lie before the end of the track (trackLength)");

    const Member endPoints = root.Get("endPoints");
    endPoints.Object({"player", "bot"});
    area.playerEndPoint = ReadPoint(endPoints.Get("player"), area.finishZ);
    area.botEndPoint = ReadPoint(endPoints.Get("bot"), area.finishZ);
    // ReadPoint has checked the lower bound; this adds the upper one, where a point exactly at
    // trackLength is allowed. The first letter of the name selects the matching point.
    for (const char* side : {"player", "bot"}) {
        const AreaPoint& point = side[0] == 'p' ? area.playerEndPoint : area.botEndPoint;
        if (point.z > area.trackLength) endPoints.Get(side).Get("z").Fail("must lie on the track (at most trackLength)");
    }

    if (tutorialArea) {
        const Member tutorial = root.Get("tutorial");
        tutorial.Object({"stopLine"});
        const Member stopLine = tutorial.Get("stopLine");
        // Setting this is what makes IsTutorialArea() true; in other areas it stays empty. The
        // stop line is held between the start and the finish but is not compared with the gates.
        area.stopLineZ = stopLine.NumberAbove(0.0f, "0");
        if (*area.stopLineZ >= area.finishZ) stopLine.Fail("must lie before the finish");
    }
    return area;
}

}  // namespace Halvren::LevelBased
