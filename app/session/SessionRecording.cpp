// Reading and writing recordings.
#include "app/session/SessionRecording.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/input/Key.h"

namespace Mobrush::Session {

namespace {

using Json = nlohmann::ordered_json;
using Eng::Input::DeviceEvent;

// Far above any real session (an hour of a window session is a few megabytes), low enough
// that a foreign file cannot make the reader take all memory.
constexpr std::uintmax_t kMaxRecordingBytes = 512ull << 20;
// Applies to the decoded bytes of one data file, 33554432 at most; its base64 text is a third
// longer.
constexpr std::size_t kMaxDataFileBytes = 32u << 20;
// Bounds both the header's step and a frame's "dt"; zero is in range, a negative step is not.
constexpr double kMaxFrameSeconds = 3600.0;
constexpr double kMaxCoordinate = 1e7;
constexpr std::int64_t kMaxFrame = std::int64_t{1} << 40;
// Counted in the bytes of the UTF-8 string, not in characters.
constexpr std::size_t kMaxTypedBytes = 4096;

// --- base64 (RFC 4648, with padding) --------------------------------------------------------

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Data files may hold any bytes, while a JSON string must be valid UTF-8, hence the encoding.
// Three bytes become four characters of six bits each. "Hi" is 0x48 0x69, so v is 0x486900, its
// first three sextets are 18, 6 and 36, and the result is "SGk=".
std::string EncodeBase64(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Adding to i rather than subtracting from size() keeps an input of zero or one byte from
    // wrapping the unsigned size round.
    for (; i + 2 < bytes.size(); i += 3) {
        // Where char is signed, a byte of 0x80 or above would widen to a negative int and set the
        // higher bits too; the casts prevent that.
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes are left over and the missing ones count as zero bits: one byte gives two
    // characters and "==", two bytes give three and "=".
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// nullopt unless `text` is canonical padded base64.
std::optional<std::string> DecodeBase64(const std::string& text) {
    // An empty text passes and decodes to no bytes, which is how an empty data file comes back.
    if (text.size() % 4 != 0) return std::nullopt;
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding counts only in the last group; an '=' in an earlier one gets -1 from value and
        // is refused.
        const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        // Catches an '=' with a character after it: "SG=k" counts one pad, but it stands in the
        // third place.
        if (pad == 1 && text[i + 2] == '=') return std::nullopt;
        unsigned v = 0;
        for (int k = 0; k < 4 - pad; ++k) {
            const int d = value(text[i + k]);
            if (d < 0) return std::nullopt;
            // Puts each sextet back where EncodeBase64 took it from. For "SGk=" three are read, v
            // is 0x486900, and with a pad of 1 the bytes 0x48 and 0x69 come out.
            v |= static_cast<unsigned>(d) << (18 - 6 * k);
        }
        out += static_cast<char>((v >> 16) & 0xff);
        if (pad < 2) out += static_cast<char>((v >> 8) & 0xff);
        if (pad < 1) out += static_cast<char>(v & 0xff);
    }
    return out;
}

// --- writing ----------------------------------------------------------------------------------

const char* PhaseName(Eng::Input::TouchPhase phase) {
    switch (phase) {
        case Eng::Input::TouchPhase::Began: return "began";
        case Eng::Input::TouchPhase::Moved: return "moved";
        case Eng::Input::TouchPhase::Ended: return "ended";
        case Eng::Input::TouchPhase::Canceled: return "canceled";
    }
    // Reached only by a value outside the enumerators; EventFromJson refuses this name.
    return "?";
}

// EventFromJson matches these same words, so the two must change together.
const char* ButtonName(Eng::Input::MouseButton button) {
    switch (button) {
        case Eng::Input::MouseButton::Left: return "left";
        case Eng::Input::MouseButton::Right: return "right";
        case Eng::Input::MouseButton::Middle: return "middle";
    }
    return "?";
}

// An event becomes a flat array with its kind first: a touch of id 2 that begins at (10.5, 20) is
// ["touch",2,"began",10.5,20.0]. EventFromJson reads the values by position and checks their
// number, so a value added or moved here must change there as well.
Json EventToJson(const DeviceEvent& event) {
    switch (event.type) {
        case DeviceEvent::Type::Touch:
            return Json::array({"touch", event.touchId, PhaseName(event.touchPhase), event.vector.x, event.vector.y});
        case DeviceEvent::Type::MousePosition: return Json::array({"mouse", event.vector.x, event.vector.y});
        case DeviceEvent::Type::MouseButton: return Json::array({"button", ButtonName(event.button), event.down});
        case DeviceEvent::Type::MouseScroll: return Json::array({"scroll", event.vector.x, event.vector.y});
        case DeviceEvent::Type::Key:
            // Stored by control name, not by enum number, so reordering Key does not change what a
            // file means.
            return Json::array({"key", std::string(Eng::Input::KeyControlName(event.key)), event.down});
        case DeviceEvent::Type::Text: return Json::array({"text", event.text});
    }
    // An unknown type gives an empty array, which EventFromJson refuses.
    return Json::array();
}

Json ScreenToJson(const ScreenSize& screen) { return Json::array({screen.width, screen.height, screen.dpi}); }

// The indent of -1 keeps the JSON on one line, and dump escapes line breaks inside strings, so
// ParseRecording can split the file at newlines. The strict handler throws on a string that is not
// valid UTF-8 instead of altering it.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::strict); }

// --- reading ----------------------------------------------------------------------------------

// Where a reading failure is: "FILE line N".
struct Place {
    // Held by reference, so a Place must not outlive the name it was made with.
    const std::string& name;
    std::size_t line;
    [[noreturn]] void Fail(const std::string& what) const {
        throw RecordingError(name + " line " + std::to_string(line) + ": " + what);
    }
};

// The result refers into `object` and lives only as long as it does. On a value that is not an
// object, find gives end(), so that case ends in Fail too.
const Json& Member(const Json& object, const char* key, const Place& at) {
    auto it = object.find(key);
    if (it == object.end()) at.Fail(std::string("no \"") + key + "\"");
    return *it;
}

// Takes only what the parser stored as an integer: 3.0 is refused, and so is a number too large
// for 64 bits, which is stored as a double. Both bounds are inclusive, and `max` must not be
// negative, since the unsigned check casts it.
std::int64_t Integer(const Json& value, const char* what, std::int64_t min, std::int64_t max, const Place& at) {
    if (!value.is_number_integer()) at.Fail(std::string(what) + " is not a whole number");
    // Has to come before the signed read: 18446744073709551615 would turn into -1 there and pass
    // as a touch id, whose range includes negative numbers.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(max))
        at.Fail(std::string(what) + " is out of range");
    const std::int64_t n = value.get<std::int64_t>();
    if (n < min || n > max) at.Fail(std::string(what) + " is out of range");
    return n;
}

// Whole numbers are taken as well, so 1 does for 1.0. Both bounds are inclusive.
double Number(const Json& value, const char* what, double min, double max, const Place& at) {
    if (!value.is_number()) at.Fail(std::string(what) + " is not a number");
    const double x = value.get<double>();
    if (!std::isfinite(x) || x < min || x > max) at.Fail(std::string(what) + " is out of range");
    return x;
}

// Returns a reference into `value`, usable only while that JSON is alive.
const std::string& Text(const Json& value, const char* what, const Place& at) {
    if (!value.is_string()) at.Fail(std::string(what) + " is not a text");
    return value.get_ref<const std::string&>();
}

bool Flag(const Json& value, const char* what, const Place& at) {
    if (!value.is_boolean()) at.Fail(std::string(what) + " is not true or false");
    return value.get<bool>();
}

// The range is checked on the double, before narrowing. A float that was widened and printed by
// dump comes back as the same float.
float Coordinate(const Json& value, const Place& at) {
    const double x = Number(value, "a position", -kMaxCoordinate, kMaxCoordinate, at);
    return static_cast<float>(x);
}

// Reads the order ScreenToJson writes; the lower bounds keep a zero or negative size out.
ScreenSize ScreenFromJson(const Json& json, const Place& at) {
    if (!json.is_array() || json.size() != 3) at.Fail("a screen is not [width, height, dpi]");
    ScreenSize screen;
    screen.width = static_cast<int>(Integer(json[0], "the screen width", 1, 16384, at));
    screen.height = static_cast<int>(Integer(json[1], "the screen height", 1, 16384, at));
    screen.dpi = static_cast<float>(Number(json[2], "the screen dpi", 1.0, 10000.0, at));
    return screen;
}

Eng::ScreenInsets InsetsFromJson(const Json& json, const Place& at) {
    if (!json.is_array() || json.size() != 4) at.Fail("\"safe_area\" is not [left, bottom, right, top]");
    // As the game's --safe-area accepts them: some of the screen stays free across and along.
    Eng::ScreenInsets insets;
    insets.left = static_cast<float>(Number(json[0], "a safe area inset", 0.0, 1.0, at));
    insets.bottom = static_cast<float>(Number(json[1], "a safe area inset", 0.0, 1.0, at));
    insets.right = static_cast<float>(Number(json[2], "a safe area inset", 0.0, 1.0, at));
    insets.top = static_cast<float>(Number(json[3], "a safe area inset", 0.0, 1.0, at));
    // Each inset may be valid alone, so the sums need their own check: left 0.5 with right 0.5
    // makes 1 and is refused, 0.5 with 0.25 passes.
    if (insets.left + insets.right >= 1.0f || insets.bottom + insets.top >= 1.0f)
        at.Fail("\"safe_area\" leaves nothing of the screen");
    return insets;
}

// Turns one array back into the event EventToJson wrote. The kind picks the branch, and each
// branch calls expectSize before it reads values, because indexing a const array past its end is
// undefined behaviour in the JSON library, not an exception. Fields a kind does not use keep their
// defaults.
DeviceEvent EventFromJson(const Json& json, const Place& at) {
    if (!json.is_array() || json.empty() || !json[0].is_string()) at.Fail("an input event is not [kind, ...]");
    const std::string& kind = json[0].get_ref<const std::string&>();
    // The message leaves the kind out of both counts: a touch array of 4 elements is reported as
    // having 3 values, not 4.
    auto expectSize = [&](std::size_t size) {
        if (json.size() != size) at.Fail("a \"" + kind + "\" event has " + std::to_string(json.size() - 1) +
                                         " values, not " + std::to_string(size - 1));
    };
    DeviceEvent event;
    if (kind == "touch") {
        expectSize(5);
        event.type = DeviceEvent::Type::Touch;
        // Negative ids are valid; the only limits are those of the int it is cast to.
        event.touchId = static_cast<int>(Integer(json[1], "a touch id", std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max(), at));
        const std::string& phase = Text(json[2], "a touch phase", at);
        if (phase == "began") event.touchPhase = Eng::Input::TouchPhase::Began;
        else if (phase == "moved") event.touchPhase = Eng::Input::TouchPhase::Moved;
        else if (phase == "ended") event.touchPhase = Eng::Input::TouchPhase::Ended;
        else if (phase == "canceled") event.touchPhase = Eng::Input::TouchPhase::Canceled;
        else at.Fail("unknown touch phase \"" + phase + "\"");
        event.vector = {Coordinate(json[3], at), Coordinate(json[4], at)};
    } else if (kind == "mouse" || kind == "scroll") {
        expectSize(3);
        event.type = kind == "mouse" ? DeviceEvent::Type::MousePosition : DeviceEvent::Type::MouseScroll;
        event.vector = {Coordinate(json[1], at), Coordinate(json[2], at)};
    } else if (kind == "button") {
        expectSize(3);
        event.type = DeviceEvent::Type::MouseButton;
        const std::string& button = Text(json[1], "a mouse button", at);
        if (button == "left") event.button = Eng::Input::MouseButton::Left;
        else if (button == "right") event.button = Eng::Input::MouseButton::Right;
        else if (button == "middle") event.button = Eng::Input::MouseButton::Middle;
        else at.Fail("unknown mouse button \"" + button + "\"");
        event.down = Flag(json[2], "a button state", at);
    } else if (kind == "key") {
        expectSize(3);
        event.type = DeviceEvent::Type::Key;
        const std::string& name = Text(json[1], "a key", at);
        const auto key = Eng::Input::KeyFromControlName(name);
        // None and Count are enumerators too, so a name that mapped to one of them would otherwise
        // become an event.
        if (!key || *key == Eng::Input::Key::None || *key == Eng::Input::Key::Count)
            at.Fail("unknown key \"" + name + "\"");
        event.key = *key;
        event.down = Flag(json[2], "a key state", at);
    } else if (kind == "text") {
        expectSize(2);
        event.type = DeviceEvent::Type::Text;
        event.text = Text(json[1], "a typed text", at);
        // Typing gives a few characters a frame; more is no keyboard's.
        if (event.text.size() > kMaxTypedBytes) at.Fail("a typed text is too long");
    } else {
        at.Fail("unknown input event \"" + kind + "\"");
    }
    return event;
}

RemoteCapture RemoteFromJson(const Json& json, const Place& at) {
    if (!json.is_object()) at.Fail("\"remote\" is not an object");
    RemoteCapture remote;
    const std::string& kind = Text(Member(json, "kind", at), "\"remote\".\"kind\"", at);
    // Returns before "source" is asked for, as HeaderLine writes none for this kind.
    if (kind == "none") return remote;
    remote.source = Text(Member(json, "source", at), "\"remote\".\"source\"", at);
    if (kind == "document") {
        remote.kind = RemoteCapture::Kind::Document;
        const Json& entries = Member(json, "entries", at);
        if (!entries.is_object()) at.Fail("\"remote\".\"entries\" is not an object");
        // ordered_json keeps members in file order, so the entries come back in the order they
        // were written.
        for (auto it = entries.begin(); it != entries.end(); ++it)
            remote.entries.emplace_back(it.key(), Text(it.value(), "a remote entry", at));
    } else if (kind == "failure") {
        remote.kind = RemoteCapture::Kind::Failure;
        remote.failure = Text(Member(json, "failure", at), "\"remote\".\"failure\"", at);
        if (remote.failure.empty()) at.Fail("\"remote\".\"failure\" is empty");
    } else {
        at.Fail("unknown \"remote\".\"kind\" \"" + kind + "\"");
    }
    return remote;
}

RecordingHeader HeaderFromJson(const Json& json, const Place& at) {
    // The order of the tests matters: operator[] on a const object needs the member to exist, so
    // contains goes first.
    if (!json.is_object() || !json.contains("format") || json["format"] != kRecordingFormat)
        at.Fail("not a session recording (no \"format\": \"" + std::string(kRecordingFormat) + "\")");
    // Settled before the remaining members are read, so a file of another version is reported as
    // such and not as lacking some member. The match is exact: an older version is refused like a
    // newer one.
    const std::int64_t version = Integer(Member(json, "version", at), "\"version\"", 1, 1 << 20, at);
    if (version != kRecordingVersion)
        at.Fail("format version " + std::to_string(version) + "; this build reads version " +
                std::to_string(kRecordingVersion));
    RecordingHeader header;
    const Json& build = Member(json, "build", at);
    if (!build.is_object()) at.Fail("\"build\" is not an object");
    header.build.version = Text(Member(build, "version", at), "\"build\".\"version\"", at);
    header.build.flavour = Text(Member(build, "flavour", at), "\"build\".\"flavour\"", at);
    header.build.id = Text(Member(build, "id", at), "\"build\".\"id\"", at);
    header.seed = static_cast<std::uint32_t>(Integer(Member(json, "seed", at), "\"seed\"", 0, 0xffffffffLL, at));
    // Any signed 64-bit value is accepted, negative ones included.
    header.utcStartNs = Integer(Member(json, "utc_start_ns", at), "\"utc_start_ns\"",
                                std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), at);
    header.frameSeconds = Number(Member(json, "frame_seconds", at), "\"frame_seconds\"", 0.0, kMaxFrameSeconds, at);
    header.screen = ScreenFromJson(Member(json, "screen", at), at);
    header.safeArea = InsetsFromJson(Member(json, "safe_area", at), at);
    header.remote = RemoteFromJson(Member(json, "remote", at), at);
    const Json& data = Member(json, "data", at);
    if (!data.is_object()) at.Fail("\"data\" is not an object");
    const auto& allowed = StartStateFiles();
    for (auto it = data.begin(); it != data.end(); ++it) {
        // Only the known names: a recording never makes a replay write anywhere else.
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            at.Fail("\"data\" names \"" + it.key() + "\", which is no file a session starts from");
        auto bytes = DecodeBase64(Text(it.value(), "a data file", at));
        if (!bytes) at.Fail("\"data\".\"" + it.key() + "\" is not base64");
        if (bytes->size() > kMaxDataFileBytes) at.Fail("\"data\".\"" + it.key() + "\" is too large");
        header.data.emplace(it.key(), std::move(*bytes));
    }
    return header;
}

// Needs an object, which ParseRecording has checked. Only "f" is required; an absent "dt" or
// "screen" leaves its optional empty, meaning no change since the frame before. {"f":7,"dt":0.02}
// gives frame 7 with a new step, no screen and no events.
FrameRecord FrameFromJson(const Json& json, const Place& at) {
    FrameRecord record;
    record.frame = Integer(Member(json, "f", at), "the frame number", 1, kMaxFrame, at);
    if (auto it = json.find("dt"); it != json.end())
        record.frameSeconds = Number(*it, "\"dt\"", 0.0, kMaxFrameSeconds, at);
    if (auto it = json.find("screen"); it != json.end()) record.screen = ScreenFromJson(*it, at);
    if (auto it = json.find("in"); it != json.end()) {
        if (!it->is_array()) at.Fail("\"in\" is not a list of events");
        for (const Json& event : *it) record.events.push_back(EventFromJson(event, at));
    }
    // An unknown member is an error rather than skipped, so a frame is not replayed with part of
    // its content silently dropped.
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() != "f" && it.key() != "dt" && it.key() != "screen" && it.key() != "in")
            at.Fail("unknown frame member \"" + it.key() + "\"");
    }
    return record;
}

}  // namespace

// Twelve digits are enough for a message; CheckBuild compares the identities themselves. The id
// may come from a recording and be shorter, in which case substr takes what there is.
std::string BuildIdentity::Describe() const {
    return "mobrush " + version + " (" + flavour + ", " + id.substr(0, 12) + ")";
}

// Frames in which nothing changed have no line, so the last line may come well before the
// session's end. With a last line for frame 812 and an end of 900 this gives 900; without an end
// line, as after a crash, it gives 812.
std::int64_t Recording::FramesToReplay() const {
    if (endFrame) return *endFrame;
    return frames.empty() ? 0 : frames.back().frame;
}

// HeaderFromJson requires the members written here, so a renamed or dropped one must change in
// both.
std::string HeaderLine(const RecordingHeader& header) {
    Json json = Json::object();
    // Must stay the first member: RecordingWriter knows an earlier recording by its opening bytes,
    // and ordered_json writes members in the order they are added.
    json["format"] = kRecordingFormat;
    json["version"] = kRecordingVersion;
    json["build"] = {{"version", header.build.version}, {"flavour", header.build.flavour}, {"id", header.build.id}};
    json["seed"] = header.seed;
    json["utc_start_ns"] = header.utcStartNs;
    json["frame_seconds"] = header.frameSeconds;
    json["screen"] = ScreenToJson(header.screen);
    json["safe_area"] = Json::array({header.safeArea.left, header.safeArea.bottom, header.safeArea.right, header.safeArea.top});
    Json remote = Json::object();
    switch (header.remote.kind) {
        case RemoteCapture::Kind::None: remote["kind"] = "none"; break;
        case RemoteCapture::Kind::Document: {
            remote["kind"] = "document";
            remote["source"] = header.remote.source;
            Json entries = Json::object();
            // A key that occurs twice leaves one member, with the later text.
            for (const auto& [key, text] : header.remote.entries) entries[key] = text;
            remote["entries"] = std::move(entries);
            break;
        }
        case RemoteCapture::Kind::Failure:
            remote["kind"] = "failure";
            remote["source"] = header.remote.source;
            remote["failure"] = header.remote.failure;
            break;
    }
    json["remote"] = std::move(remote);
    Json data = Json::object();
    for (const auto& [name, bytes] : header.data) data[name] = EncodeBase64(bytes);
    json["data"] = std::move(data);
    return Dump(json);
}

// Absent parts are left out altogether, not written as null, which FrameFromJson would refuse.
std::string FrameLine(const FrameRecord& record) {
    Json json = Json::object();
    json["f"] = record.frame;
    if (record.frameSeconds) json["dt"] = *record.frameSeconds;
    if (record.screen) json["screen"] = ScreenToJson(*record.screen);
    if (!record.events.empty()) {
        Json events = Json::array();
        for (const DeviceEvent& event : record.events) events.push_back(EventToJson(event));
        json["in"] = std::move(events);
    }
    return Dump(json);
}

// For 900 this is {"end":{"frames":900}}; the "end" member is what tells it from a frame line.
std::string EndLine(std::int64_t frames) { return Dump(Json{{"end", {{"frames", frames}}}}); }

// Expects a header line, then frame lines with rising numbers, then at most one end line. A breach
// throws RecordingError with its line number. The one exception is a broken last line without a
// newline after a header: it is dropped, and endFrame stays empty.
Recording ParseRecording(const std::string& text, const std::string& name) {
    Recording recording;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    bool headerRead = false;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool lastLine = end == std::string::npos;
        if (lastLine) end = text.size();
        const std::string line = text.substr(start, end - start);
        // After an unterminated last line this is size() + 1, which ends the loop. After a closing
        // newline it is size(), so no empty line is seen behind it.
        start = end + 1;
        ++lineNumber;
        const Place at{name, lineNumber};
        if (line.empty()) at.Fail("empty line");
        Json json;
        try {
            json = Json::parse(line);
        } catch (const Json::exception&) {
            // A session that crashed while writing leaves at most its last line cut short.
            if (lastLine && headerRead && !recording.endFrame) break;
            // A header that was cut short also ends here, since nothing can be replayed without
            // it.
            at.Fail("not JSON");
        }
        if (!headerRead) {
            recording.header = HeaderFromJson(json, at);
            headerRead = true;
            continue;
        }
        if (!json.is_object()) at.Fail("not a JSON object");
        // Catches a second end line as well as a late frame.
        if (recording.endFrame) at.Fail("a line after the end");
        if (auto it = json.find("end"); it != json.end()) {
            if (json.size() != 1 || !it->is_object()) at.Fail("the end is not {\"end\": {\"frames\": N}}");
            const std::int64_t frames = Integer(Member(*it, "frames", at), "the frame count", 0, kMaxFrame, at);
            // An equal count is fine, as the last frame may have a line of its own: after a line
            // for frame 812, an end of 812 or 900 passes and 811 fails.
            if (!recording.frames.empty() && frames < recording.frames.back().frame)
                at.Fail("the session ended at frame " + std::to_string(frames) + ", before its last frame line");
            recording.endFrame = frames;
            continue;
        }
        FrameRecord record = FrameFromJson(json, at);
        // Strictly rising numbers give a frame one record at most and keep the highest number at
        // the back, where the end check and FramesToReplay look for it.
        if (!recording.frames.empty() && record.frame <= recording.frames.back().frame)
            at.Fail("frame " + std::to_string(record.frame) + " does not come after frame " +
                    std::to_string(recording.frames.back().frame));
        recording.frames.push_back(std::move(record));
    }
    // Only an empty text gets here, as the first line either yields a header or throws.
    if (!headerRead) throw RecordingError(name + ": empty, not a session recording");
    return recording;
}

Recording ReadRecording(const std::filesystem::path& file) {
    std::error_code ec;
    // Asked for first, so that an oversized file is turned away before it is loaded.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) throw RecordingError(file.string() + ": cannot be read (" + ec.message() + ")");
    if (size > kMaxRecordingBytes) throw RecordingError(file.string() + ": too large for a session recording");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A stream that could not be opened has failed without being at its end, so it is caught here.
    // An empty file passes and is refused by ParseRecording.
    if (!in.good() && !in.eof()) throw RecordingError(file.string() + ": cannot be read");
    return ParseRecording(text.str(), file.string());
}

// ParseRecording does not make this check, so a recording from another build can still be read;
// whoever replays it has to call this first.
void CheckBuild(const BuildIdentity& recorded, const BuildIdentity& running) {
    if (recorded == running) return;
    throw RecordingError("recorded by " + recorded.Describe() + ", but this is " + running.Describe() +
                         ": a recording replays only on the build that made it");
}

// The order is check, open, write the header: opening with O_TRUNC empties the file, so what it
// holds must be judged before that.
RecordingWriter::RecordingWriter(const std::filesystem::path& file, const RecordingHeader& header) : file_(file) {
    // An earlier recording may be replaced (recording a bug again under its name); any other
    // file is the user's (the save, a document) and a slip of the path must not cost it.
    std::error_code ec;
    // A missing path is no regular file and is simply created, and an empty file has nothing to
    // lose. If the size cannot be had, file_size returns the largest value, so the content is
    // still checked.
    if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) > 0) {
        // Has to match the start of HeaderLine byte for byte, which has no spaces because Dump
        // writes none.
        const std::string prefix = std::string("{\"format\":\"") + kRecordingFormat + "\"";
        std::ifstream existing(file, std::ios::binary);
        std::string start(prefix.size(), '\0');
        existing.read(start.data(), static_cast<std::streamsize>(start.size()));
        // A file shorter than the prefix, or one that cannot be opened for reading, leaves the
        // stream failed and counts as no recording.
        if (!existing || start != prefix)
            throw std::runtime_error(file.string() + " is not a session recording; it is left as it is (name another file)");
    }
    // The recording carries the data folder's save, cache and preferences, which the game keeps
    // readable by their owner only.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Once fdopen succeeds, out_ owns the descriptor and the destructor's fclose closes both.
    if (fd >= 0) out_ = ::fdopen(fd, "wb");
    if (out_ == nullptr) {
        // Taken before close, which may overwrite errno. The descriptor needs closing here only
        // when open worked and fdopen did not.
        const std::string reason = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("cannot create the recording " + file.string() + ": " + reason);
    }
    WriteLine(HeaderLine(header));
}

RecordingWriter::~RecordingWriter() {
    if (out_ != nullptr) std::fclose(out_);
}

// A frame with no new step, screen or input costs no line; the reader accepts the gap in the
// numbers.
void RecordingWriter::WriteFrame(const FrameRecord& record) {
    if (!record.frameSeconds && !record.screen && record.events.empty()) return;
    WriteLine(FrameLine(record));
}

// `frames` must not be below the last written frame's number, or ParseRecording refuses the file.
void RecordingWriter::WriteEnd(std::int64_t frames) { WriteLine(EndLine(frames)); }

// Flushing each line means that a crash of the game leaves at most the last line cut short, which
// ParseRecording tolerates. fputs would stop at a NUL, but dump escapes control characters, so a
// line holds none.
void RecordingWriter::WriteLine(const std::string& line) {
    if (std::fputs(line.c_str(), out_) < 0 || std::fputc('\n', out_) == EOF || std::fflush(out_) != 0)
        throw std::runtime_error("cannot write the recording " + file_.string());
}

}  // namespace Mobrush::Session
