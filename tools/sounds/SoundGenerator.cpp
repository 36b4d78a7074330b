// Makes the game's sound assets from nothing but arithmetic, so that their origin is this
// file: the tap ("tap.wav", mono) and the music loop ("music_loop.ogg", stereo Ogg Vorbis).
//
//   mobrush_sound_generator <folder>      (scripts/generate-sounds runs it)
//
// The output is the same on every run: no clock, no unseeded randomness, a fixed Ogg stream
// serial number.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include <vorbis/vorbisenc.h>

#include "engine/audio/WavWriter.h"

namespace {

constexpr int kRate = 44100;
constexpr double kPi = std::numbers::pi;

// --- the tap --------------------------------------------------------------------------------

// A short, bright "tick": a 1320 Hz tone with one overtone, a 2 ms attack and a fast decay,
// 90 ms long. Its steady pitch lets a listener (or a test) tell the pitch it was played at.
std::vector<float> Tap() {
    constexpr double kSeconds = 0.09;
    constexpr double kFrequency = 1320.0;
    const int n = static_cast<int>(kSeconds * kRate);
    std::vector<float> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = std::min(1.0, t / 0.002);
        const double decay = std::exp(-t / 0.018);
        // The last 5 ms fade to zero, so the clip ends without a click.
        const double tail = std::min(1.0, (kSeconds - t) / 0.005);
        const double tone = std::sin(2 * kPi * kFrequency * t) + 0.25 * std::sin(2 * kPi * 2 * kFrequency * t);
        out[static_cast<std::size_t>(i)] = static_cast<float>(0.7 * attack * decay * tail * tone / 1.25);
    }
    return out;
}

// --- the music loop -------------------------------------------------------------------------

constexpr double kBpm = 120.0;
constexpr double kBeat = 60.0 / kBpm;
constexpr int kBars = 4;
constexpr double kLoopSeconds = kBars * 4 * kBeat;  // 8 s

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Adds a plucked note to a stereo loop; what rings past the loop's end wraps to its start,
// so the loop joins without a seam.
void Pluck(std::vector<float>& loop, double start, double seconds, int note, double gain, double pan,
           double brightness) {
    const std::size_t frames = loop.size() / 2;
    const double f = Midi(note);
    const auto first = static_cast<std::size_t>(std::llround(start * kRate));
    const auto count = static_cast<std::size_t>(seconds * kRate);
    const double left = gain * std::cos((pan + 1) * kPi / 4);
    const double right = gain * std::sin((pan + 1) * kPi / 4);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = std::min(1.0, t / 0.004) * std::exp(-t * (2.0 + 4.0 * brightness)) *
                           std::min(1.0, (seconds - t) / 0.02);
        double v = 0.0;
        // Odd and even harmonics fading with their number: a soft plucked string.
        for (int h = 1; h <= 5; ++h) v += std::pow(brightness, h - 1) / h * std::sin(2 * kPi * f * h * t);
        const std::size_t at = (first + i) % frames;
        loop[at * 2] += static_cast<float>(left * env * v);
        loop[at * 2 + 1] += static_cast<float>(right * env * v);
    }
}

std::vector<float> MusicLoop() {
    const auto frames = static_cast<std::size_t>(std::llround(kLoopSeconds * kRate));
    std::vector<float> loop(frames * 2, 0.0f);
    // C major, A minor, F major, G major: one bar each. Notes as MIDI numbers.
    const int chords[kBars][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    // The order the chord's tones are picked in over eight eighth notes (3: the root an
    // octave up).
    const int arpeggio[8] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int bar = 0; bar < kBars; ++bar) {
        const double barStart = bar * 4 * kBeat;
        const int* chord = chords[bar];
        // The bass: the root two octaves down on beats one and three, the fifth on beat four.
        Pluck(loop, barStart, 1.9 * kBeat, chord[0] - 24, 0.34, 0.0, 0.35);
        Pluck(loop, barStart + 2 * kBeat, 0.95 * kBeat, chord[0] - 24, 0.30, 0.0, 0.35);
        Pluck(loop, barStart + 3 * kBeat, 0.95 * kBeat, chord[2] - 24, 0.28, 0.0, 0.35);
        // The arpeggio, an octave up, moving from left to right and back.
        for (int step = 0; step < 8; ++step) {
            const int which = arpeggio[step];
            const int note = which == 3 ? chord[0] + 12 : chord[which];
            const double pan = (step < 4 ? step : 7 - step) / 3.0 * 0.8 - 0.4;
            Pluck(loop, barStart + step * kBeat / 2, 0.9 * kBeat, note + 12, 0.16, pan, 0.5);
        }
        // A soft chord on the bar's first beat, held.
        for (int tone = 0; tone < 3; ++tone) Pluck(loop, barStart, 3.5 * kBeat, chord[tone], 0.07, 0.0, 0.2);
    }
    float peak = 0.0f;
    for (float v : loop) peak = std::max(peak, std::abs(v));
    for (float& v : loop) v *= 0.6f / peak;
    return loop;
}

// --- Ogg Vorbis -----------------------------------------------------------------------------

void WriteOggVorbis(const std::filesystem::path& file, const std::vector<float>& stereo, float quality) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) throw std::runtime_error("cannot create " + file.string());
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, kRate, quality) != 0) throw std::runtime_error("the Vorbis encoder refused the setup");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", "Mobrush music loop");
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4d6f6272);  // fixed, so every run writes the same bytes

    auto writePage = [&](const ogg_page& page) {
        std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out);
        std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) writePage(page);

    const std::size_t frames = stereo.size() / 2;
    constexpr std::size_t kChunk = 1024;
    bool eos = false;
    for (std::size_t at = 0; !eos;) {
        const std::size_t n = std::min(kChunk, frames - at);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);  // the end of the stream
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) {
                buffer[0][i] = stereo[(at + i) * 2];
                buffer[1][i] = stereo[(at + i) * 2 + 1];
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    writePage(page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        if (n == 0 && !eos) {
            // Everything was handed over; the last page may still be held back.
            while (ogg_stream_flush(&os, &page) != 0) writePage(page);
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    if (std::fclose(out) != 0) throw std::runtime_error("cannot finish " + file.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        const auto tap = Tap();
        Eng::Audio::WavWriter wav(folder / "tap.wav", kRate, 1);
        wav.Write(tap);
        wav.Close();
        WriteOggVorbis(folder / "music_loop.ogg", MusicLoop(), 0.3f);
        std::printf("wrote %s and %s\n", (folder / "tap.wav").c_str(), (folder / "music_loop.ogg").c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mobrush_sound_generator: %s\n", e.what());
        return 1;
    }
}
