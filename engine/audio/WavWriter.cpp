// The WAV writer.
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"

namespace Eng::Audio {

namespace {

// Turns float samples into a 16-bit PCM WAV file whose final size is unknown until the end. The
// constructor writes a header with a data size of zero, Write appends samples and counts their
// bytes, and Close goes back to the start to write the header again with that count. Failed writes
// set a flag that Close turns into an exception, which the destructor logs instead of letting it
// escape.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

void Put16(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void Put32(unsigned char* p, std::uint32_t v) {
    // Put16 keeps just the low 16 bits, so the value needs no mask; the low half goes first, as
    // WAV is little-endian.
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

// The 44-byte header of a plain PCM file.
void Header(unsigned char* h, int frequency, int channels, std::uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);
    Put16(h + 22, static_cast<std::uint32_t>(channels));
    Put32(h + 24, static_cast<std::uint32_t>(frequency));
    // Bytes per second: stereo at 44100 Hz gives 44100 * 2 * 2 = 176400.
    Put32(h + 28, static_cast<std::uint32_t>(frequency * channels * 2));
    Put16(h + 32, static_cast<std::uint32_t>(channels * 2));
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& file, int frequency, int channels)
    : path_(file), frequency_(frequency), channels_(channels) {
    if (channels < 1 || channels > 2 || frequency < 1000)
        throw std::invalid_argument("a WAV file of " + std::to_string(channels) + " channels at " +
                                    std::to_string(frequency) + " Hz is not written here");
    std::error_code ec;
    // An error here is not reported by itself: without the folder, the fopen below fails and
    // throws.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    file_ = std::fopen(file.c_str(), "wb");
    if (!file_) throw std::runtime_error("cannot create " + file.string() + ": " + std::strerror(errno));
    unsigned char header[44];
    Header(header, frequency, channels, 0);
    if (std::fwrite(header, 1, sizeof header, file_) != sizeof header) failed_ = true;
}

WavWriter::~WavWriter() {
    try {
        Close();
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

void WavWriter::Write(std::span<const float> interleaved) {
    if (!file_ || full_) return;
    // Rounds down to whole frames: 7 stereo samples give 3 frames, and the last sample is left
    // out.
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels_);
    std::size_t bytes = frames * static_cast<std::size_t>(channels_) * 2;
    if (dataBytes_ + bytes > kMaxDataBytes) {
        full_ = true;
        Log::Warning("The WAV file " + path_.string() + " is full (4 GiB); later sound is not written");
        // Keeps the whole frames that still fit, so 36 + dataBytes_ stays within 32 bits. An empty
        // stereo file takes at most 4294967256 of the 4294967259 bytes.
        bytes = static_cast<std::size_t>((kMaxDataBytes - dataBytes_) / (channels_ * 2)) * (channels_ * 2);
    }
    std::vector<unsigned char> out(bytes);
    for (std::size_t i = 0; i < bytes / 2; ++i) {
        const float clamped = std::clamp(interleaved[i], -1.0f, 1.0f);
        // Scaling by 32767 maps -1 and 1 to -32767 and 32767, both within 16 bits; 0.5 gives
        // 16383.5, rounded to 16384.
        const long v = std::lround(clamped * 32767.0f);
        Put16(&out[i * 2], static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
    }
    if (std::fwrite(out.data(), 1, out.size(), file_) != out.size()) failed_ = true;
    dataBytes_ += bytes;
    frames_ += static_cast<std::int64_t>(bytes / (static_cast<std::size_t>(channels_) * 2));
}

void WavWriter::Close() {
    if (!file_) return;
    std::FILE* f = file_;
    // Cleared before anything can throw, so a second Close, or the destructor after a failed one,
    // returns at once.
    file_ = nullptr;
    unsigned char header[44];
    Header(header, frequency_, channels_, static_cast<std::uint32_t>(dataBytes_));
    bool ok = !failed_ && std::fseek(f, 0, SEEK_SET) == 0 &&
              std::fwrite(header, 1, sizeof header, f) == sizeof header;
    // fclose comes first in the condition so that the file is closed even after an earlier
    // failure; it also reports errors from flushing buffered data.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) throw std::runtime_error("cannot finish the WAV file " + path_.string() + ": " + std::strerror(errno));
}

}  // namespace Eng::Audio
