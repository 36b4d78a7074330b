// Decoding WAV and Ogg Vorbis, the clip cache and writing WAV files.
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/audio/WavWriter.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "tests/support/EngineHarness.h"

namespace Eng::Audio {
namespace {

// A WAV file in memory: the fmt chunk as given, then the data.
std::string Wav(std::uint16_t format, int channels, int rate, int bits, const std::string& data,
                bool extensible = false, const std::string& extraChunk = "") {
    // Writes the low `bytes` bytes of `v`, lowest first, as RIFF files store numbers: 22050 is
    // 0x5622 and becomes 0x22 0x56 in two bytes.
    auto le = [](std::uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
        return s;
    };
    // The 16 bytes common to both layouts: format tag, channels, rate, bytes per second, bytes per
    // frame and bits per sample. For 16-bit stereo at 22050 Hz that gives 88200 bytes per second
    // and 4 per frame.
    std::string fmt = le(extensible ? 0xFFFE : format, 2) + le(static_cast<std::uint32_t>(channels), 2) +
                      le(static_cast<std::uint32_t>(rate), 4) +
                      le(static_cast<std::uint32_t>(rate * channels * bits / 8), 4) +
                      le(static_cast<std::uint32_t>(channels * bits / 8), 2) + le(static_cast<std::uint32_t>(bits), 2);
    // The extensible layout puts 0xFFFE in the tag and moves the real format to the start of a
    // 16-byte identifier. The 22 counts the bytes after itself: 2 + 4 + 2 + 14. The chunk grows
    // from 16 to 40 bytes.
    if (extensible) fmt += le(22, 2) + le(static_cast<std::uint32_t>(bits), 2) + le(3, 4) + le(format, 2) + std::string(14, '\x01');
    // `extraChunk` goes in as given, so the caller supplies its header, size and any padding. The
    // sizes of the other chunks are computed from their contents.
    std::string body = "WAVE" + std::string("fmt ") + le(static_cast<std::uint32_t>(fmt.size()), 4) + fmt + extraChunk +
                       "data" + le(static_cast<std::uint32_t>(data.size()), 4) + data;
    return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

// Takes ints so that a test can write byte values above 127. In 16-bit PCM the pair 0, 0xC0 reads
// as 0xC000, which is -16384, or -0.5 after division by 32768.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// Copies each float's bytes in the order of the host, which matches the WAV layout on
// little-endian machines.
std::string Floats(std::initializer_list<float> values) {
    std::string s;
    for (float f : values) {
        char b[4];
        std::memcpy(b, &f, 4);
        s.append(b, 4);
    }
    return s;
}

struct FormatCase {
    const char* name;
    std::string file;
    int channels;
    std::vector<float> samples;
};

class WavFormats : public ::testing::TestWithParam<FormatCase> {};

// The size check is an ASSERT because the loop below indexes both vectors. The tolerance of 1e-4
// is wider than one 16-bit step, about 3e-5.
TEST_P(WavFormats, DecodeToFloatSamples) {
    const FormatCase& c = GetParam();
    auto clip = DecodeAudio("x", c.file);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), 22050);
    ASSERT_EQ(clip->samples().size(), c.samples.size());
    for (std::size_t i = 0; i < c.samples.size(); ++i) EXPECT_NEAR(clip->samples()[i], c.samples[i], 1e-4) << i;
}

// Each file holds values with a known result. Eight-bit samples are centred on 128, so 192 gives
// (192 - 128) / 128 = 0.5 and 0 gives -1. The cut-off case has 6 bytes with 4 to a frame, so one
// stereo frame remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, WavFormats,
    ::testing::Values(
        FormatCase{"Pcm16Mono", Wav(1, 1, 22050, 16, Bytes({0, 0, 0, 0x40, 0, 0xC0, 0xFF, 0x7F})), 1,
                   {0.0f, 0.5f, -0.5f, 32767 / 32768.0f}},
        FormatCase{"Pcm8IsUnsigned", Wav(1, 1, 22050, 8, Bytes({128, 192, 64, 0})), 1, {0.0f, 0.5f, -0.5f, -1.0f}},
        FormatCase{"Pcm24", Wav(1, 1, 22050, 24, Bytes({0, 0, 0x40, 0, 0, 0xC0})), 1, {0.5f, -0.5f}},
        FormatCase{"Pcm32", Wav(1, 1, 22050, 32, Bytes({0, 0, 0, 0x40, 0, 0, 0, 0xC0})), 1, {0.5f, -0.5f}},
        FormatCase{"Float32Stereo", Wav(3, 2, 22050, 32, Floats({0.25f, -0.75f, 1.0f, 0.0f})), 2,
                   {0.25f, -0.75f, 1.0f, 0.0f}},
        FormatCase{"Extensible16", Wav(1, 2, 22050, 16, Bytes({0, 0x40, 0, 0xC0}), true), 2, {0.5f, -0.5f}},
        // A chunk the reader does not know, of odd size with its pad byte, before the data.
        FormatCase{"SkipsUnknownChunks", Wav(1, 1, 22050, 16, Bytes({0, 0x40}), false, "LIST" + Bytes({3, 0, 0, 0}) + "abc" + Bytes({0})),
                   1, {0.5f}},
        // The last frame is cut off: the whole frames are read.
        FormatCase{"TruncatedData", Wav(1, 2, 22050, 16, Bytes({0, 0x40, 0, 0xC0, 0, 0x40})), 2, {0.5f, -0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

// `reason` is a part of the expected message, not the whole of it.
struct BadFile {
    const char* name;
    std::string file;
    const char* reason;
};

class WavRejects : public ::testing::TestWithParam<BadFile> {};

// Comparing the message keeps a file that is refused for some other reason from passing. Any
// exception other than AudioFormatError also fails the test.
TEST_P(WavRejects, AFileItCannotPlayWithTheReason) {
    try {
        DecodeAudio("bad", GetParam().file);
        FAIL() << "decoded";
    } catch (const AudioFormatError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
    }
}

// "NoWave" gives its length of 12 because the string contains zero bytes. "NoData" cuts the file
// at 36 = 12 + 8 + 16, just after the fmt chunk, so the data header is gone. The remaining WAV
// cases have a complete layout with one unsupported property each.
INSTANTIATE_TEST_SUITE_P(
    Cases, WavRejects,
    ::testing::Values(BadFile{"NoSound", "hello, world", "neither a WAV file nor an Ogg Vorbis stream"},
                      BadFile{"NoWave", std::string("RIFF\x04\0\0\0AVI ", 12), "no RIFF/WAVE header"},
                      BadFile{"NoData", Wav(1, 1, 22050, 16, "").substr(0, 36), "no data chunk"},
                      BadFile{"Adpcm", Wav(2, 1, 22050, 4, "xx"), "neither integer PCM nor IEEE float"},
                      BadFile{"ThreeChannels", Wav(1, 3, 22050, 16, "xxxxxx"), "3 channels"},
                      BadFile{"TwelveBits", Wav(1, 1, 22050, 12, "xx"), "12-bit"},
                      BadFile{"NoRate", Wav(1, 1, 0, 16, "xx"), "sample rate"},
                      BadFile{"DamagedOgg", "OggS" + std::string(100, '\x07'), "no readable Ogg Vorbis stream"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClips, TheShippedClipsLoadByResourcePathAndAreShared) {
    // Declared first so that it is destroyed last, after the clip handles below.
    Testing::EngineHarness harness;
    auto music = AudioClips::Load("Sounds/music_loop");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->channels(), 2);
    EXPECT_EQ(music->frequency(), 44100);
    EXPECT_NEAR(music->length(), 8.0, 1e-3);
    // A second load of the same path must give the same clip object, not an equal copy.
    EXPECT_EQ(AudioClips::Load("Sounds/music_loop"), music);

    auto tap = AudioClips::Load("Sounds/tap");
    ASSERT_TRUE(tap);
    EXPECT_EQ(tap->channels(), 1);
    EXPECT_NEAR(tap->length(), 0.09, 1e-4);
}

// The two ways in fail differently: Load answers null, while LoadFile throws and leaves the
// handling to its caller.
TEST(AudioClips, AMissingOrUnreadableClipIsNullAndLogged) {
    Testing::EngineHarness harness;
    EXPECT_FALSE(AudioClips::Load("Sounds/none"));
    EXPECT_TRUE(harness.capture().Contains("No audio clip at the resource path Sounds/none"));
    // A path that climbs out of the resource folder gets the same null answer as a missing clip.
    EXPECT_FALSE(AudioClips::Load("../secrets"));
    // Has the RIFF and WAVE marks but no chunk after them.
    Files::SafeWrite(harness.dataDir() / "broken.wav", "RIFF....WAVE");
    EXPECT_THROW(AudioClips::LoadFile(harness.dataDir() / "broken.wav"), AudioFormatError);
}

TEST(WavWriter, WritesWhatItIsGivenRoundedClippedAndWithItsSizes) {
    Testing::TempDir dir;
    // Nobody creates "sub" beforehand, so the writer has to make the missing folder itself.
    const auto file = dir.path() / "sub" / "out.wav";
    {
        WavWriter w(file, 44100, 2);
        w.Write(std::vector<float>{0.5f, -0.5f, 2.0f, -2.0f});
        // The second call continues where the first stopped. Six samples in two channels make 3
        // frames.
        w.Write(std::vector<float>{0.0f, 1.0f});
        EXPECT_EQ(w.framesWritten(), 3);
    }  // closed by the destructor
    // Reads the file back through the decoder, so the header and the samples are checked together.
    // This has to wait until the writer's scope has ended.
    auto clip = AudioClips::LoadFile(file);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 2);
    ASSERT_EQ(clip->frames(), 3);
    // Writing scales by 32767 and reading divides by 32768: 0.5 becomes 16383.5, rounded to 16384.
    // 2.0 is clipped to 1.0 and stored as 32767; -2.0 is stored as -32767, so the range is
    // symmetric.
    const std::vector<float> expected{16384 / 32768.0f, -16384 / 32768.0f, 32767 / 32768.0f,
                                      -32767 / 32768.0f, 0.0f, 32767 / 32768.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(clip->samples()[i], expected[i]);
    // A 44-byte header, then 6 samples of 2 bytes each.
    EXPECT_EQ(std::filesystem::file_size(file), 44u + 12u);
}

TEST(WavWriter, AFileThatCannotBeMadeFailsWithItsName) {
    Testing::TempDir dir;
    // "plain" is a file, so no folder of that name can exist and the path below it cannot be
    // opened, whatever rights the test runs with.
    Files::SafeWrite(dir.path() / "plain", "x");
    try {
        WavWriter w(dir.path() / "plain" / "out.wav", 44100, 2);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("out.wav"), std::string::npos);
    }
}

}  // namespace
}  // namespace Eng::Audio
