// Writing 16-bit PCM WAV files as their samples arrive.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace Eng::Audio {

// Writes a 16-bit integer PCM WAV file of a fixed rate and channel count. The header is
// written first with sizes of zero and mended by Close (or the destructor), so a file whose
// writer was never closed still holds its samples for readers that trust the file's length.
// Samples are floats in [-1, 1]: louder ones are clipped, every one is rounded to the nearest
// 16-bit step. One thread at a time.
class WavWriter {
public:
    // Creates (or truncates) the file, creating its folder. Throws std::runtime_error naming
    // the file and the system's reason.
    WavWriter(const std::filesystem::path& file, int frequency, int channels);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Appends interleaved samples (a whole number of frames). A WAV file cannot hold more
    // than 4 GiB of samples: past that the rest is dropped and a warning logged once.
    void Write(std::span<const float> interleaved);
    // Mends the header and closes the file; throws std::runtime_error when the data could not
    // be written in full. Later calls do nothing.
    void Close();

    std::int64_t framesWritten() const { return frames_; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    int frequency_;
    int channels_;
    std::int64_t frames_ = 0;
    std::uint64_t dataBytes_ = 0;
    bool failed_ = false;
    bool full_ = false;
};

}  // namespace Eng::Audio
