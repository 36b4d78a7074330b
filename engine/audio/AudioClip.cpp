// Clips, their decoders and the clip cache.
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include <vorbis/vorbisfile.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Eng::Audio {

// Turns WAV or Ogg Vorbis bytes into interleaved float samples and shares loaded clips by path.
// DecodeAudio picks a decoder by the first four bytes; the decoder checks the stream and hands its
// samples to the AudioClip constructor, which checks channels, rate and whole frames once more.
// AudioClips::Load answers a missing or undecodable resource with a log entry and null, while
// LoadFile and the decoders throw. Load alone uses the cache, and it reads and decodes with the
// cache mutex released.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : name_(std::move(name)), frequency_(frequency), channels_(channels), samples_(std::move(samples)) {
    // The parameter name has been moved from by now, so the messages use name_.
    if (channels_ != 1 && channels_ != 2)
        throw std::invalid_argument("clip '" + name_ + "': " + std::to_string(channels_) +
                                    " channels; only mono and stereo clips are supported");
    if (frequency_ < 1000 || frequency_ > 384000)
        throw std::invalid_argument("clip '" + name_ + "': sample rate " + std::to_string(frequency_) +
                                    " Hz is outside 1 kHz to 384 kHz");
    // The channel check above has ruled out zero, so the remainder is defined. Seven samples in
    // stereo leave one over and are refused.
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0)
        throw std::invalid_argument("clip '" + name_ + "': the samples are no whole number of frames");
    frames_ = static_cast<std::int64_t>(samples_.size() / static_cast<std::size_t>(channels_));
}

// --- WAV ------------------------------------------------------------------------------------

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Puts the value together byte by byte, so neither the host's byte order nor the alignment of p
// matters: 44 AC 00 00 gives 44100.
std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

[[noreturn]] void Bad(const std::string& name, const std::string& why) {
    throw AudioFormatError("'" + name + "' is no readable WAV file: " + why);
}

// Integer samples are divided by the size of their negative range, so the lowest value gives
// exactly -1. The caller must have checked format and bits: any other float width would be read as
// 64 bits, any other integer width as 32.
float ReadSample(const unsigned char* p, std::uint16_t format, int bits) {
    if (format == kFormatFloat) {
        if (bits == 32) {
            float f;
            std::uint32_t u = Le32(p);
            // Copying the bits reinterprets them as a float without breaking the aliasing rules,
            // as a pointer cast would.
            std::memcpy(&f, &u, sizeof f);
            return f;
        }
        double d;
        std::uint64_t u = static_cast<std::uint64_t>(Le32(p)) | static_cast<std::uint64_t>(Le32(p + 4)) << 32;
        std::memcpy(&d, &u, sizeof d);
        return static_cast<float>(d);
    }
    switch (bits) {
        // 0 gives -1, 128 gives 0 and 255 gives 127 / 128.
        case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit WAV is unsigned
        case 16: return static_cast<std::int16_t>(Le16(p)) / 32768.0f;
        case 24: {
            std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) |
                                                       static_cast<std::uint32_t>(p[1]) << 8 |
                                                       static_cast<std::uint32_t>(p[2]) << 16);
            // The three bytes fill only the low 24 bits, so the sign has to be extended by hand:
            // FF FF FF reads as 16777215 and becomes -1.
            if (v & 0x800000) v -= 0x1000000;  // sign of the third byte
            return static_cast<float>(v) / 8388608.0f;
        }
        // Divided as a double, which holds every 32-bit integer exactly, so rounding happens only
        // in the final cast.
        default: return static_cast<float>(static_cast<std::int32_t>(Le32(p)) / 2147483648.0);
    }
}

}  // namespace

// Collects the chunks first and interprets the samples only afterwards, so the data chunk may come
// before the format chunk. If either kind appears twice, the last one read counts.
std::shared_ptr<const AudioClip> DecodeWav(std::string name, std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    // The size is tested first, so the comparisons never read past a short input.
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        Bad(name, "no RIFF/WAVE header");

    bool haveFormat = false;
    std::uint16_t format = 0;
    int channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    const unsigned char* samples = nullptr;
    std::size_t sampleBytes = 0;

    // Chunks follow the 12-byte header; each is padded to an even size. A writer that stopped
    // early may give a data size past the end: what is there is read.
    std::size_t at = 12;
    // This condition keeps bodyAt at or below size, so size - bodyAt cannot wrap around. A tail of
    // fewer than 8 bytes is ignored.
    while (at + 8 <= size) {
        const unsigned char* chunk = data + at;
        const std::uint32_t chunkSize = Le32(chunk + 4);
        const std::size_t bodyAt = at + 8;
        // A data chunk that claims 1000 bytes with 600 left yields 600.
        const std::size_t available = std::min<std::size_t>(chunkSize, size - bodyAt);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (available < 16) Bad(name, "the format chunk is too short");
            const unsigned char* f = data + bodyAt;
            format = Le16(f);
            channels = Le16(f + 2);
            rate = Le32(f + 4);
            blockAlign = Le16(f + 12);
            bits = Le16(f + 14);
            if (format == kFormatExtensible) {
                if (available < 40) Bad(name, "the extensible format chunk is too short");
                format = Le16(f + 24);  // the sub-format GUID starts with the plain format tag
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = data + bodyAt;
            sampleBytes = available;
        }
        // Compared with what is left before anything is added, so a huge chunkSize cannot wrap at
        // around where size_t has 32 bits.
        if (chunkSize > size - bodyAt) break;
        // A 5-byte body at 20 puts the next chunk at 20 + 5 + 1 = 26.
        at = bodyAt + chunkSize + (chunkSize & 1u);
    }
    if (!haveFormat) Bad(name, "no format chunk");
    if (!samples) Bad(name, "no data chunk");
    if (format != kFormatPcm && format != kFormatFloat)
        Bad(name, "format " + std::to_string(format) + " is neither integer PCM nor IEEE float");
    const bool bitsOk = format == kFormatPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                                             : (bits == 32 || bits == 64);
    if (!bitsOk) Bad(name, std::to_string(bits) + "-bit samples are not supported in this format");
    if (channels < 1 || channels > 2) Bad(name, std::to_string(channels) + " channels (only mono and stereo)");
    const int sampleSize = bits / 8;
    // 16-bit stereo needs 2 * 2 = 4. As both factors are at least 1 here, this also rules out a
    // zero blockAlign before the division below.
    if (blockAlign != sampleSize * channels) Bad(name, "the block size does not match the sample format");
    if (rate < 1000 || rate > 384000) Bad(name, "sample rate " + std::to_string(rate) + " Hz");

    // Rounds down, dropping an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames, so
    // 4 samples are read and 2 bytes are left over.
    const std::size_t frames = sampleBytes / blockAlign;
    std::vector<float> out(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = ReadSample(samples + i * sampleSize, format, bits);
    return std::make_shared<const AudioClip>(std::move(name), static_cast<int>(rate), channels, std::move(out));
}

// --- Ogg Vorbis -----------------------------------------------------------------------------

namespace {

// Only views the bytes, which must outlive the decoding. at stays between 0 and bytes.size(); the
// subtraction in ReadMemory relies on that.
struct MemoryReader {
    std::string_view bytes;
    std::size_t at = 0;
};

// Follows fread: it answers in whole items, not bytes. At the end n is 0, and that zero tells the
// library that the stream is over.
std::size_t ReadMemory(void* dst, std::size_t size, std::size_t count, void* source) {
    auto* r = static_cast<MemoryReader*>(source);
    const std::size_t want = size * count;
    const std::size_t n = std::min(want, r->bytes.size() - r->at);
    std::memcpy(dst, r->bytes.data() + r->at, n);
    r->at += n;
    return size ? n / size : 0;
}

// A target outside the bytes gives -1 and leaves at where it was. The end itself is allowed:
// offset 0 from SEEK_END moves at to the size, which TellMemory then reports.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->at)
                                                                   : static_cast<ogg_int64_t>(r->bytes.size());
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(r->bytes.size())) return -1;
    r->at = static_cast<std::size_t>(to);
    return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->at); }

}  // namespace

std::shared_ptr<const AudioClip> DecodeOggVorbis(std::string name, std::string_view bytes) {
    MemoryReader reader{bytes};
    OggVorbis_File file;
    // No close callback is given: the reader is a local and the bytes belong to the caller, so
    // there is nothing to close.
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0)
        throw AudioFormatError("'" + name + "' is no readable Ogg Vorbis stream");
    // Clears the decoder on every way out, the throws below included. It is made only once the
    // open has succeeded.
    struct Closer {
        OggVorbis_File* f;
        ~Closer() { ov_clear(f); }
    } closer{&file};

    const vorbis_info* info = ov_info(&file, -1);
    if (!info) throw AudioFormatError("'" + name + "' has no Vorbis stream header");
    const int channels = info->channels;
    const int rate = static_cast<int>(info->rate);
    if (channels < 1 || channels > 2)
        throw AudioFormatError("'" + name + "': " + std::to_string(channels) + " channels (only mono and stereo)");
    std::vector<float> out;
    // Used only to reserve memory: a negative answer means an error and is skipped, and the vector
    // grows as needed anyway.
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    if (total > 0) out.reserve(static_cast<std::size_t>(total) * static_cast<std::size_t>(channels));
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // Gives the number of frames decoded, at most 4096, or 0 at the end. pcm then points into
        // the library's own buffers, so the samples are copied out before the next call.
        const long got = ov_read_float(&file, &pcm, 4096, &section);
        if (got == 0) break;
        // Tested before the general error case, because OV_HOLE is itself negative.
        if (got == OV_HOLE) continue;  // a gap in the stream: decoding goes on after it
        if (got < 0) throw AudioFormatError("'" + name + "': the Vorbis stream is damaged");
        // A chained stream may change its layout; this engine keeps the first one.
        const vorbis_info* now = ov_info(&file, section);
        if (!now || now->channels != channels || now->rate != info->rate)
            throw AudioFormatError("'" + name + "': a chained stream changes its channels or sample rate");
        // pcm holds one array per channel; with frames in the outer loop, stereo comes out as left
        // 0, right 0, left 1, right 1.
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < channels; ++c) out.push_back(pcm[c][i]);
    }
    return std::make_shared<const AudioClip>(std::move(name), rate, channels, std::move(out));
}

std::shared_ptr<const AudioClip> DecodeAudio(std::string name, std::string_view bytes) {
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "RIFF") return DecodeWav(std::move(name), bytes);
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return DecodeOggVorbis(std::move(name), bytes);
    throw AudioFormatError("'" + name + "' is neither a WAV file nor an Ogg Vorbis stream");
}

// --- cache ----------------------------------------------------------------------------------

namespace {

// A function-local static is made on first use, and only once even when threads race, so loading
// works during static initialisation too.
std::mutex& CacheMutex() {
    static std::mutex mutex;
    return mutex;
}
// Weak: the cache shares a clip while it is used and lets it go with its last user.
std::map<std::string, std::weak_ptr<const AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::weak_ptr<const AudioClip>, std::less<>> cache;
    return cache;
}

}  // namespace

// Looks in the cache, decodes without the lock so that a slow file does not hold up other loads,
// then looks again before storing. Failures are not stored, so the next call tries afresh.
std::shared_ptr<const AudioClip> AudioClips::Load(const std::string& path) {
    // The root is part of the key, so the same path under another root is a separate clip. The
    // line break keeps the two parts apart: "a" + "bc" and "ab" + "c" would otherwise collide.
    const std::string key = Resources::root().string() + '\n' + path;
    {
        std::lock_guard lock(CacheMutex());
        // An entry can outlast its clip; lock then gives null and the clip is loaded again.
        if (auto it = Cache().find(key); it != Cache().end())
            if (auto clip = it->second.lock()) return clip;
    }
    const auto file = Resources::Locate(path);
    if (!file) {
        Log::Error("No audio clip at the resource path " + path);
        return nullptr;
    }
    std::shared_ptr<const AudioClip> clip;
    try {
        const auto bytes = Files::ReadAll(*file);
        if (!bytes) throw AudioFormatError("'" + path + "' cannot be read");
        clip = DecodeAudio(path, *bytes);
    } catch (const std::exception& e) {
        Log::Error(std::string("Cannot load the audio clip ") + path + ": " + e.what());
        return nullptr;
    }
    std::lock_guard lock(CacheMutex());
    // Two threads may have decoded it at once: the first one stored wins, so both share it.
    if (auto it = Cache().find(key); it != Cache().end())
        if (auto existing = it->second.lock()) return existing;
    // Adds a missing key or overwrites an expired pointer.
    Cache()[key] = clip;
    return clip;
}

// Goes past both the cache and the resource lookup: each call decodes anew, and the clip is named
// after the last part of the path.
std::shared_ptr<const AudioClip> AudioClips::LoadFile(const std::filesystem::path& file) {
    const auto bytes = Files::ReadAll(file);
    if (!bytes) throw std::runtime_error("cannot read the audio file " + file.string());
    return DecodeAudio(file.filename().string(), *bytes);
}

}  // namespace Eng::Audio
