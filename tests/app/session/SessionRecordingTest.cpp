// The recording format: what is written reads back bit for bit, and what is not a recording
// of this build is refused with the line at fault.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/session/SessionRecording.h"
#include "engine/core/Files.h"
#include "tests/support/EngineHarness.h"

namespace Mobrush::Session {
namespace {

using Eng::Input::DeviceEvent;

// Checks the session recording format by building sample data, writing and parsing it, and
// damaging its text. SampleHeader and SampleText supply the valid recording that the round trip
// compares against. The refusal cases edit that header or append faulty lines, then look for a
// fragment of the error message. Further tests cover interrupted sessions, the build check and
// which files a writer may replace.
RecordingHeader SampleHeader() {
    RecordingHeader header;
    header.build = {"0.1.0", "Release", std::string(64, 'a')};
    // The largest 32-bit unsigned value; the SeedOutOfRange case raises it by one.
    header.seed = 4294967295u;
    // Not representable as a double, so a reader that passed it through floating point would
    // change it and fail the header comparison.
    header.utcStartNs = 1798151560457372838;
    header.frameSeconds = 1.0 / 60.0;
    header.screen = {540, 960, 96.5f};
    // As a float, 0.035 widens to the 0.03500000014901161 that the safe area case searches for in
    // the header text.
    header.safeArea = {0.0f, 0.035f, 0.0f, 0.065f};
    header.remote.kind = RemoteCapture::Kind::Document;
    header.remote.source = "document variant.json";
    header.remote.entries = {{"level_main_a", "[{\"LevelId\":\"a\"}]"}, {"levels_order", "{}"}};
    // The explicit length keeps the leading zero byte, at which a plain C string would end. Bytes
    // that are not valid text show that file contents survive the base64 form.
    header.data = {{"save.dat", std::string("\x00\x01\xfe\xff iv and cipher", 19)}, {"prefs.json", "{}"}};
    return header;
}

DeviceEvent Touch(int id, Eng::Input::TouchPhase phase, float x, float y) {
    DeviceEvent event;
    event.type = DeviceEvent::Type::Touch;
    event.touchId = id;
    event.touchPhase = phase;
    event.vector = {x, y};
    return event;
}

// Two frames holding touch, mouse, button, scroll, key and text events. The jump from frame 1 to 7
// shows that frame numbers may have gaps. Without the end line, the text stands for a session that
// broke off.
std::string SampleText(bool withEnd = true) {
    FrameRecord first;
    first.frame = 1;
    // Seventeen significant digits are enough to identify a double exactly, so losing even the
    // last bits would show.
    first.frameSeconds = 0.016712345678901234;
    first.events.push_back(Touch(3, Eng::Input::TouchPhase::Began, 0.1f, 1919.99f));
    FrameRecord second;
    second.frame = 7;
    second.screen = ScreenSize{1080, 1920, 160.0f};
    DeviceEvent mouse;
    mouse.type = DeviceEvent::Type::MousePosition;
    mouse.vector = {-3.25f, 1e-7f};
    DeviceEvent button;
    button.type = DeviceEvent::Type::MouseButton;
    button.button = Eng::Input::MouseButton::Right;
    button.down = true;
    DeviceEvent scroll;
    scroll.type = DeviceEvent::Type::MouseScroll;
    scroll.vector = {0.0f, -2.0f};
    DeviceEvent key;
    key.type = DeviceEvent::Type::Key;
    key.key = Eng::Input::Key::LeftCtrl;
    key.down = false;
    DeviceEvent typed;
    typed.type = DeviceEvent::Type::Text;
    // A two-byte UTF-8 character and a quotation mark, which JSON has to escape, test both
    // encoding and escaping.
    typed.text = "7\xC3\xB7\"";
    second.events = {mouse, button, scroll, key, Touch(3, Eng::Input::TouchPhase::Canceled, 5.0f, 6.0f), typed};
    std::string text = HeaderLine(SampleHeader()) + "\n" + FrameLine(first) + "\n" + FrameLine(second) + "\n";
    if (withEnd) text += EndLine(9) + "\n";
    return text;
}

TEST(SessionRecording, WrittenRecordingReadsBackBitForBit) {
    Eng::Testing::TempDir dir;
    const auto file = dir.path() / "session.rec";
    {
        // The inner scope destroys the writer before the file is read back.
        RecordingWriter writer(file, SampleHeader());
        // Parsed without an end line because WriteEnd adds it below; the final comparison with
        // SampleText() then covers the end line too.
        const Recording source = ParseRecording(SampleText(false), "sample");
        for (const FrameRecord& record : source.frames) writer.WriteFrame(record);
        writer.WriteFrame(FrameRecord{8, {}, {}, {}});  // nothing in it: not written
        writer.WriteEnd(9);
    }
    const Recording recording = ReadRecording(file);
    EXPECT_EQ(recording.header, SampleHeader());
    // An assertion rather than an expectation, because the code below indexes both frames.
    ASSERT_EQ(recording.frames.size(), 2u);
    EXPECT_EQ(recording.endFrame, 9);
    // The count comes from the end line, not from the last frame record, which is number 7.
    EXPECT_EQ(recording.FramesToReplay(), 9);
    const FrameRecord& first = recording.frames[0];
    EXPECT_EQ(first.frame, 1);
    EXPECT_EQ(*first.frameSeconds, 0.016712345678901234);  // the same double, not a near one
    ASSERT_EQ(first.events.size(), 1u);
    EXPECT_EQ(first.events[0].touchId, 3);
    EXPECT_EQ(first.events[0].vector.x, 0.1f);
    EXPECT_EQ(first.events[0].vector.y, 1919.99f);
    const FrameRecord& second = recording.frames[1];
    EXPECT_EQ(second.screen, (ScreenSize{1080, 1920, 160.0f}));
    ASSERT_EQ(second.events.size(), 6u);
    EXPECT_EQ(second.events[0].type, DeviceEvent::Type::MousePosition);
    EXPECT_EQ(second.events[0].vector.y, 1e-7f);
    EXPECT_EQ(second.events[1].button, Eng::Input::MouseButton::Right);
    EXPECT_TRUE(second.events[1].down);
    EXPECT_EQ(second.events[2].type, DeviceEvent::Type::MouseScroll);
    EXPECT_EQ(second.events[3].key, Eng::Input::Key::LeftCtrl);
    EXPECT_FALSE(second.events[3].down);
    EXPECT_EQ(second.events[4].touchPhase, Eng::Input::TouchPhase::Canceled);
    EXPECT_EQ(second.events[5].type, DeviceEvent::Type::Text);
    EXPECT_EQ(second.events[5].text, "7\xC3\xB7\"");
    // A file that was read and written again is the same file.
    EXPECT_EQ(*Eng::Files::ReadAll(file), SampleText());
}

TEST(SessionRecording, SessionThatDidNotEndReplaysToItsLastFrameEvenWithItsLastLineCut) {
    std::string text = SampleText(false);
    Recording recording = ParseRecording(text, "crashed");
    // No end line was read, so endFrame is empty and the replay length falls back to the last
    // frame record.
    EXPECT_FALSE(recording.endFrame);
    EXPECT_EQ(recording.FramesToReplay(), 7);
    // The crash came while the next line was being written.
    recording = ParseRecording(text + "{\"f\":8,\"in\":[[\"tou", "crashed");
    // The unfinished line for frame 8 is dropped and the length stays 7. The
    // DamagedLineInTheMiddle case differs: another line follows the broken one, and the recording
    // is refused.
    EXPECT_EQ(recording.FramesToReplay(), 7);
}

// One refusal case. The name becomes part of the test's name, so it must consist of letters,
// digits or underscores and be unique in the list; the message is a fragment that the error must
// contain.
struct Damage {
    const char* name;
    std::string text;
    const char* message;
};

std::string Header() { return HeaderLine(SampleHeader()); }
// Puts a valid frame and end line after the given header, so a refusal can come from the header
// alone. The header brings no line break of its own.
std::string WithHeader(const std::string& header) {
    return header + "\n{\"f\":1,\"in\":[[\"touch\",0,\"began\",1,2]]}\n{\"end\":{\"frames\":3}}\n";
}
// Changes the first occurrence of the searched text. If it is absent, find returns npos and
// replace throws std::out_of_range, so a case that no longer matches the header's written form
// cannot pass unnoticed.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

class SessionRecordingRefuses : public ::testing::TestWithParam<Damage> {};

TEST_P(SessionRecordingRefuses, WithTheLineAndWhatIsWrong) {
    try {
        ParseRecording(GetParam().text, "bad.rec");
        FAIL() << "read a damaged recording";
    } catch (const RecordingError& error) {
        // A substring search lets a case leave out the file name or line number; streaming the
        // full message shows what was actually reported.
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damages, SessionRecordingRefuses,
    ::testing::Values(
        Damage{"Empty", "", "empty, not a session recording"},
        Damage{"NotJson", "PK\x03\x04 zip bytes\n", "bad.rec line 1: not JSON"},
        Damage{"OtherJson", "{\"entries\":{}}\n", "line 1: not a session recording"},
        Damage{"NewerFormat", WithHeader(Replace(Header(), "\"version\":1", "\"version\":2")),
               "format version 2; this build reads version 1"},
        Damage{"SeedOutOfRange", WithHeader(Replace(Header(), "\"seed\":4294967295", "\"seed\":4294967296")),
               "\"seed\" is out of range"},
        Damage{"NoScreen", WithHeader(Replace(Header(), "\"screen\":[540,960,96.5],", "")), "no \"screen\""},
        Damage{"SafeAreaCoveringTheScreen",
               WithHeader(Replace(Header(), "\"safe_area\":[0.0,0.03500000014901161,0.0,",
                                  "\"safe_area\":[0.0,0.95,0.0,")),
               "\"safe_area\" leaves nothing of the screen"},
        Damage{"DataFileOutsideTheList", WithHeader(Replace(Header(), "\"prefs.json\"", "\"../../.bashrc\"")),
               "names \"../../.bashrc\", which is no file a session starts from"},
        Damage{"DataNotBase64", WithHeader(Replace(Header(), "\"prefs.json\":\"e30=\"", "\"prefs.json\":\"e3!=\"")),
               "\"data\".\"prefs.json\" is not base64"},
        Damage{"UnknownRemote", WithHeader(Replace(Header(), "\"kind\":\"document\"", "\"kind\":\"ftp\"")),
               "unknown \"remote\".\"kind\" \"ftp\""},
        Damage{"FramesNotRising", Header() + "\n{\"f\":5}\n{\"f\":5}\n", "line 3: frame 5 does not come after frame 5"},
        Damage{"FrameZero", Header() + "\n{\"f\":0}\n", "the frame number is out of range"},
        Damage{"NegativeStep", Header() + "\n{\"f\":1,\"dt\":-0.1}\n", "\"dt\" is out of range"},
        Damage{"UnknownEvent", Header() + "\n{\"f\":1,\"in\":[[\"gamepad\",1]]}\n", "unknown input event \"gamepad\""},
        Damage{"UnknownKey", Header() + "\n{\"f\":1,\"in\":[[\"key\",\"hyper\",true]]}\n", "unknown key \"hyper\""},
        Damage{"UnknownPhase", Header() + "\n{\"f\":1,\"in\":[[\"touch\",1,\"hover\",0,0]]}\n",
               "unknown touch phase \"hover\""},
        Damage{"ShortEvent", Header() + "\n{\"f\":1,\"in\":[[\"touch\",1,\"began\",0]]}\n",
               "a \"touch\" event has 3 values, not 4"},
        Damage{"PositionNotFinite", Header() + "\n{\"f\":1,\"in\":[[\"mouse\",1e300,0]]}\n", "a position is out of range"},
        Damage{"TextNotAText", Header() + "\n{\"f\":1,\"in\":[[\"text\",7]]}\n", "a typed text is not a text"},
        Damage{"UnknownMember", Header() + "\n{\"f\":1,\"warp\":true}\n", "unknown frame member \"warp\""},
        Damage{"LineAfterEnd", Header() + "\n{\"end\":{\"frames\":2}}\n{\"f\":3}\n", "line 3: a line after the end"},
        Damage{"EndBeforeLastFrame", Header() + "\n{\"f\":4}\n{\"end\":{\"frames\":2}}\n", "before its last frame line"},
        Damage{"DamagedLineInTheMiddle", Header() + "\n{\"f\":1,\"in\":[[\"tou\n{\"f\":2}\n", "line 2: not JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SessionRecording, ReplaysOnlyOnTheBuildThatRecorded) {
    const BuildIdentity recorded{"0.1.0", "Release", std::string(64, 'a')};
    EXPECT_NO_THROW(CheckBuild(recorded, recorded));
    BuildIdentity other = recorded;
    // Only the id differs here, so the version and flavour in the message are equal on both sides.
    other.id = std::string(64, 'b');
    try {
        CheckBuild(recorded, other);
        FAIL() << "replayed on another build";
    } catch (const RecordingError& error) {
        // The whole wording is compared, including the cut of each 64-character id to its first 12
        // characters.
        EXPECT_STREQ(error.what(),
                     "recorded by mobrush 0.1.0 (Release, aaaaaaaaaaaa), but this is mobrush 0.1.0 (Release, "
                     "bbbbbbbbbbbb): a recording replays only on the build that made it");
    }
    other = recorded;
    // With version and id equal again, a different flavour alone must be enough for a refusal.
    other.flavour = "Debug";
    EXPECT_THROW(CheckBuild(recorded, other), RecordingError);
}

// --record takes any path a user types; a slip (the save, a document) must not cost the file,
// and what is written carries the data folder's files, which the game keeps to its owner.
TEST(SessionRecording, WriterReplacesOnlyEarlierRecordingsAndKeepsTheNewFileToItsOwner) {
    Eng::Testing::TempDir dir;
    const auto notes = dir.path() / "notes.txt";
    Eng::Files::SafeWrite(notes, "my notes\n");
    try {
        // The constructor itself must refuse, before any frame is written.
        RecordingWriter writer(notes, SampleHeader());
        FAIL() << "wrote a recording over a file that is none";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("is not a session recording"), std::string::npos) << error.what();
    }
    // The refusal must also leave the old contents whole, which rules out truncating the file
    // before checking it.
    EXPECT_EQ(Eng::Files::ReadAll(notes).value_or(""), "my notes\n");

    const auto file = dir.path() / "bug.rec";
    { RecordingWriter writer(file, SampleHeader()); }
    // No permission bit for group or others may be set, whether for reading, writing or executing.
    const auto permissions = std::filesystem::status(file).permissions();
    EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    RecordingHeader again = SampleHeader();
    // A seed different from the sample's tells the second recording from the first.
    again.seed = 5;
    {
        RecordingWriter writer(file, again);
        // Zero frames is a valid end for a session that recorded none.
        writer.WriteEnd(0);
    }
    // Reading 5 rather than 4294967295 proves that the earlier recording was replaced.
    EXPECT_EQ(ReadRecording(file).header.seed, 5u);
}

}  // namespace
}  // namespace Mobrush::Session
