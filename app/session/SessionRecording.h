// A recorded session: what a replay needs to play the session again and reach its state.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/input/DeviceEvent.h"

namespace Mobrush::Session {

// THE RECORDING FORMAT (version 1). This comment is its one description; a change of the
// format raises kRecordingVersion, and a reader refuses versions it does not know.
//
// A recording is UTF-8 text, one JSON object per line ("\n"), written as the session runs
// and flushed line by line, so a session that crashed keeps everything up to its last frame.
//
// Line 1, the header:
//   {"format": "mobrush-session", "version": 1,
//    "build": {"version": "0.1.0", "flavour": "Release", "id": "<64 hex digits>"},
//    "seed": S,                        the global random source's seed (0 to 4294967295)
//    "utc_start_ns": T,                the clock's UTC instant at its zero, ns since 1970
//    "frame_seconds": dt,              the clock's step of frame 1
//    "screen": [width, height, dpi],   the screen before frame 1
//    "safe_area": [left, bottom, right, top],  a simulated device's cut-outs (--safe-area) as
//                                      fractions of the screen's width and height; zeros
//                                      for none. The UI lays out inside them, so a tap
//                                      lands on the same control only with the same insets
//    "remote": {"kind": "none"}                      no remote configuration service
//            | {"kind": "document", "source": "...", "entries": {"key": "text", ...}}
//            | {"kind": "failure", "source": "...", "failure": "why the fetch failed"},
//    "data": {"save.dat": "<base64>", ...}}  the data folder's files as the session found
//                                            them (only the names of kStartStateFiles)
// "build"."id" is the SHA-256 of the executable that recorded: a replay needs that build,
// as another one may play the same input differently.
//
// Then one line per frame that has something to replay, frames rising:
//   {"f": N,                          the frame number (1 is the first frame)
//    "dt": seconds,                    the clock's step from this frame on (when it changed)
//    "screen": [width, height, dpi],   the screen from this frame on (when it changed)
//    "in": [event, ...]}               input events taken by this frame's input update
// with these events, applied in the order given:
//   ["touch", id, "began"|"moved"|"ended"|"canceled", x, y]
//   ["mouse", x, y]                    the cursor moved to (x, y)
//   ["button", "left"|"right"|"middle", down]
//   ["scroll", dx, dy]
//   ["key", "<control name>", down]    names as in binding paths ("a", "leftCtrl", "f5")
//   ["text", "<UTF-8>"]                what typing produced (into an input field)
// Positions are screen pixels (origin bottom-left); numbers are written so that they read
// back to the same bits.
//
// The last line, written when the session ended normally:
//   {"end": {"frames": N}}            the number of frames the session ran
// A recording without it comes from a session that did not end normally; a replay plays it
// up to its last frame line and says so.
inline constexpr const char* kRecordingFormat = "mobrush-session";
inline constexpr int kRecordingVersion = 1;

// The data folder's files a session starts from, and so a replay restores.
inline const std::vector<std::string>& StartStateFiles() {
    static const std::vector<std::string> names{"save.dat", "save.dat.bak", "cache.dat",
                                                "cache.dat.bak", "prefs.json", "prefs.json.bak"};
    return names;
}

// A recording that cannot be replayed: damaged, foreign, or from another build. The message
// says which and where.
class RecordingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BuildIdentity {
    std::string version;
    std::string flavour;
    std::string id;

    bool operator==(const BuildIdentity&) const = default;
    // "mobrush 0.1.0 (Release, 1a2b3c4d5e6f)"
    std::string Describe() const;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
    float dpi = 0.0f;

    bool operator==(const ScreenSize&) const = default;
};

// The remote configuration a session ran with.
struct RemoteCapture {
    enum class Kind { None, Document, Failure };
    Kind kind = Kind::None;
    std::string source;
    std::vector<std::pair<std::string, std::string>> entries;
    std::string failure;

    bool operator==(const RemoteCapture&) const = default;
};

struct RecordingHeader {
    BuildIdentity build;
    std::uint32_t seed = 0;
    std::int64_t utcStartNs = 0;
    double frameSeconds = 1.0 / 60.0;
    ScreenSize screen;
    Eng::ScreenInsets safeArea;
    RemoteCapture remote;
    // File name (one of StartStateFiles) to its bytes.
    std::map<std::string, std::string> data;

    bool operator==(const RecordingHeader&) const = default;
};

struct FrameRecord {
    std::int64_t frame = 0;
    std::optional<double> frameSeconds;
    std::optional<ScreenSize> screen;
    std::vector<Eng::Input::DeviceEvent> events;
};

struct Recording {
    RecordingHeader header;
    std::vector<FrameRecord> frames;
    // The frames the session ran; none when it did not end normally.
    std::optional<std::int64_t> endFrame;

    // The frames a replay runs: the end, else the last frame line (0 without any).
    std::int64_t FramesToReplay() const;
};

// Reads a whole recording. Throws RecordingError naming the file and line at fault for
// anything that is not a recording of this format version: bad JSON, missing or mistyped
// members, frames not rising, unknown events, keys or touch phases, values out of range,
// lines after the end. The build is not checked here (see CheckBuild).
Recording ReadRecording(const std::filesystem::path& file);
// As ReadRecording, over text already read; `name` is what the messages call it.
Recording ParseRecording(const std::string& text, const std::string& name);
// Throws RecordingError unless `recorded` is `running`.
void CheckBuild(const BuildIdentity& recorded, const BuildIdentity& running);

// Writes a recording line by line, flushing each. Throws std::runtime_error naming the file
// when it cannot be created or written.
class RecordingWriter {
public:
    RecordingWriter(const std::filesystem::path& file, const RecordingHeader& header);
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // A record with nothing in it is not written.
    void WriteFrame(const FrameRecord& record);
    void WriteEnd(std::int64_t frames);

private:
    void WriteLine(const std::string& line);

    std::filesystem::path file_;
    std::FILE* out_ = nullptr;
};

// The text of one line, as the writer writes it (tests and tools build recordings with it).
std::string HeaderLine(const RecordingHeader& header);
std::string FrameLine(const FrameRecord& record);
std::string EndLine(std::int64_t frames);

}  // namespace Mobrush::Session
