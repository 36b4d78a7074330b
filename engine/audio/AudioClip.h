// Decoded sound: an immutable block of samples, and loading clips from the resources.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Eng::Audio {

// A file that is no sound this engine can read (or is damaged), with the reason.
class AudioFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Ownership: a clip never changes after it is made, so it is shared freely between threads.
// Whoever holds a std::shared_ptr to it keeps it alive: the clip cache (while anyone uses the
// clip), the audio sources that have it set, and the mixer for every voice still playing it,
// so a clip released by the game stays valid until its last voice has ended.
class AudioClip {
public:
    // `samples` are interleaved by channel, in [-1, 1]. Throws std::invalid_argument for a
    // channel count other than 1 or 2, a sample rate outside 1 kHz to 384 kHz, or a sample
    // count that is not a whole number of frames.
    AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);

    const std::string& name() const { return name_; }
    // Samples per second of one channel.
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Samples per channel.
    std::int64_t frames() const { return frames_; }
    // Seconds at pitch 1.
    double length() const { return static_cast<double>(frames_) / frequency_; }
    // Interleaved samples.
    const std::vector<float>& samples() const { return samples_; }

private:
    std::string name_;
    int frequency_;
    int channels_;
    std::int64_t frames_;
    std::vector<float> samples_;
};

// Decodes a whole file held in memory; the format is told by its first bytes: RIFF/WAVE
// (integer PCM of 8, 16, 24 or 32 bits, IEEE float of 32 or 64 bits, plain or extensible
// header) or Ogg Vorbis. Throws AudioFormatError saying what is wrong.
std::shared_ptr<const AudioClip> DecodeAudio(std::string name, std::string_view bytes);
std::shared_ptr<const AudioClip> DecodeWav(std::string name, std::string_view bytes);
std::shared_ptr<const AudioClip> DecodeOggVorbis(std::string name, std::string_view bytes);

// Clips loaded by resource path ("Sounds/tap": assets/Resources/Sounds/tap.wav or .ogg).
// Process-wide and thread-safe. A clip is decoded once and shared while anyone holds it.
class AudioClips {
public:
    // The clip, or null when no file stands at `path` or it cannot be decoded; both are
    // logged as errors naming the path.
    static std::shared_ptr<const AudioClip> Load(const std::string& path);
    // Loads from a file outside the resources (tools, tests); throws AudioFormatError or
    // std::runtime_error when the file is missing.
    static std::shared_ptr<const AudioClip> LoadFile(const std::filesystem::path& file);
};

}  // namespace Eng::Audio
