// Runs the game: the engine and its frame loop.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

#include <stdlib.h>

#include "app/AppOptions.h"
#include "app/GameAudio.h"
#include "app/GameDisplay.h"
#include "app/ScriptedTaps.h"
#include "app/session/BuildIdentity.h"
#include "app/session/SessionRecorder.h"
#include "app/session/SessionReplayer.h"
#include "app/session/SessionStart.h"
#include "app/SeededRun.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/QuitSignals.h"
#include "engine/platform/PlatformError.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "src/autoplay/AutoPlayer.h"
#include "src/startup/GameStartup.h"

namespace Mobrush::App {

// Splits at the first "x" and checks each side alone. "540x960" gives (540, 960); in "540x960x2"
// the second part is "960x2", whose letter makes it fail.
std::optional<std::pair<int, int>> ParseScreenSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto whole = [](const std::string& part) -> std::optional<int> {
        // At most five digits reach std::stoi, so it can neither overflow nor meet a sign or a
        // space. The range is checked afterwards: "99999" converts and is then refused for being
        // over 8192.
        if (part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        const int value = std::stoi(part);
        if (value < 16 || value > 8192) return std::nullopt;
        return value;
    };
    const auto width = whole(text.substr(0, x));
    const auto height = whole(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return std::pair{*width, *height};
}

namespace {

namespace fs = std::filesystem;
using Mobrush::Session::Recording;

// Code 2 means the run was turned away before its first frame. RunGame returns 1 for other
// exceptions and for outputs that could not be written.
int Refuse(const std::string& message) {
    std::fprintf(stderr, "mobrush: %s\n", message.c_str());
    return 2;
}

// The data folder of a replay: the one asked for, which must hold nothing yet (a replay never
// writes over a folder in use), or a new temporary one.
fs::path ReplayFolder(const std::string& asked) {
    if (asked.empty()) {
        std::string pattern = (fs::temp_directory_path() / "mobrush-replay-XXXXXX").string();
        // mkdtemp creates the folder and overwrites the six X characters in place, so the pattern
        // holds the real path afterwards and has to be a writable string.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a data folder for the replay: " + std::string(std::strerror(errno)));
        return pattern;
    }
    std::error_code ec;
    if (fs::exists(asked, ec) && !fs::is_empty(asked, ec))
        throw std::runtime_error("the data folder " + asked +
                                 " is not empty: a replay starts from the recorded files and never writes over a "
                                 "data folder in use");
    return asked;
}

}  // namespace

std::optional<std::array<float, 4>> ParseSafeArea(const std::string& text, int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    // Fractions in the order left, bottom, right, top. On a screen 1920 pixels high they come to
    // about 67 pixels at the bottom and 125 at the top.
    if (text == "notch") return std::array<float, 4>{0.0f, 0.035f, 0.0f, 0.065f};
    std::array<float, 4> px{};
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        const auto comma = text.find(',', at);
        const std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        px[static_cast<std::size_t>(i)] = static_cast<float>(std::stoi(part));
        // A comma must follow each of the first three numbers and none the fourth. "1,2,3" fails
        // at its third number, which has no comma, and "1,2,3,4,5" at its fourth, which has one.
        if ((i < 3) != (comma != std::string::npos)) return std::nullopt;
        // After the fourth number comma is npos and this wraps to 0, which does no harm because
        // the loop ends there.
        at = comma + 1;
    }
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Opposite insets must leave some of the screen between them: on a width of 540, "270,0,270,0"
    // is refused because 270 + 270 reaches the edge.
    if (px[0] + px[2] >= w || px[1] + px[3] >= h) return std::nullopt;
    return std::array<float, 4>{px[0] / w, px[1] / h, px[2] / w, px[3] / h};
}

int RunGame(const GameOptions& options) {
    // The recording and the --config document are read before the engine exists, so a bad one ends
    // the run with code 2 before any data folder is opened.
    std::optional<Recording> replay;
    if (!options.replay.empty()) {
        try {
            replay = Session::ReadRecording(options.replay);
            Session::CheckBuild(replay->header.build, Session::RunningBuild());
        } catch (const std::exception& e) {
            return Refuse("cannot replay " + options.replay + ": " + e.what());
        }
        // A missing end is only a warning: the run goes on with the number of frames the recording
        // itself gives.
        if (!replay->endFrame) {
            std::fprintf(stderr, "mobrush: %s has no end: the session did not end normally; replaying its %lld recorded frames\n",
                         options.replay.c_str(), static_cast<long long>(replay->FramesToReplay()));
        }
    }
    std::optional<Session::RemoteCapture> document;
    if (!options.config.empty()) {
        try {
            document = Session::ReadConfigDocument(options.config);
        } catch (const std::exception& e) {
            return Refuse(std::string("--config: ") + e.what());
        }
    }
    const bool recording = !options.record.empty();
    try {
        // Tests whether the option was given, not whether it has text, since an empty URL is a
        // valid choice that names no source. It is set before the engine and the game start.
        if (options.remoteConfigUrl) Sdk::RemoteConfig::SetUrlOverride(*options.remoteConfigUrl);
        Eng::EngineOptions engineOptions;
        engineOptions.dataDir = options.dataDir;
        auto frames = GameDisplay::FramesToRun(options);
        const bool autoplay = !options.autoplay.empty();
        if (replay) {
            try {
                // The recorded files go into the folder before the engine is built on it, so the
                // game starts from the recorded state.
                engineOptions.dataDir = ReplayFolder(options.dataDir);
                Session::RestoreStartState(engineOptions.dataDir, replay->header.data);
            } catch (const std::exception& e) {
                return Refuse(std::string("cannot replay: ") + e.what());
            }
            // The recording decides the length and the screen of a replay; the count from the
            // options is replaced here, and --screen does not reach the engine.
            frames = replay->FramesToReplay();
            engineOptions.screenWidth = replay->header.screen.width;
            engineOptions.screenHeight = replay->header.screen.height;
            engineOptions.screenDpi = replay->header.screen.dpi;
        } else if (options.screen) {
            engineOptions.screenWidth = options.screen->first;
            engineOptions.screenHeight = options.screen->second;
        }
        // Headless runs with a frame count, and scripted headless runs, are simulations: the
        // virtual clock makes them repeatable and as fast as the machine allows. So are
        // replays; a recorded session runs on it too, stepped by real time unless it is such a
        // run.
        const bool fixedSteps = options.headless && (frames.has_value() || autoplay);
        // A headless run of 600 frames gets the virtual clock without real-time steps. Recording
        // in a window gets both. Recording that same headless run keeps the fixed steps, because
        // fixedSteps switches the real-time ones off.
        engineOptions.virtualClock = fixedSteps || replay.has_value() || recording;
        engineOptions.virtualStepsInRealTime = recording && !fixedSteps;
        Eng::Engine engine(engineOptions);
        // The engine has said why; a game that cannot keep its progress must not seem to run.
        if (!engine.dataDirProblem().empty()) return 2;
        // Every random draw of the game comes from the engine's source; a scripted or recorded
        // run without a seed draws one (and reports or records it), so that it can be run again.
        std::uint32_t seed = options.seed ? *options.seed : 0u;
        // The clock and the seed are settled here, before the display, the recorder and the game
        // are made, so nothing those do can draw from an unseeded source or read another start
        // time.
        if (replay) {
            seed = replay->header.seed;
            engine.virtualClock()->SetUtcNow(Eng::UtcTime(std::chrono::duration_cast<Eng::UtcTime::duration>(
                std::chrono::nanoseconds(replay->header.utcStartNs))));
            engine.virtualClock()->SetPaced(!options.headless);
            if (replay->header.safeArea.any()) Eng::Screen::SimulateInsets(replay->header.safeArea);
        } else if (options.seed || autoplay || recording) {
            // Asks whether a seed was given, not whether it is zero, so an explicit seed of 0 is
            // kept.
            if (!options.seed) seed = std::random_device{}();
            // A recording keeps its own clock's start instead.
            if (auto* clock = engine.virtualClock(); clock != nullptr && !recording) clock->SetUtcNow(Eng::UtcTime(kSeededRunEpoch));
        }
        // A plain run without a seed skips this and leaves the engine's random source as it is.
        if (replay || options.seed || autoplay || recording) Eng::Random::InitState(seed);

        if (!options.safeArea.empty()) {
            // Pixels are read against the screen the run starts with; the insets then scale
            // with the screen.
            const int w = options.screen ? options.screen->first : (options.headless ? 1080 : 540);
            // These defaults must agree with the screen the run really gets. Headless at 1080 x
            // 1920, "0,96,0,192" becomes 0.05 at the bottom and 0.1 at the top.
            const int h = options.screen ? options.screen->second : (options.headless ? 1920 : 960);
            if (const auto insets = ParseSafeArea(options.safeArea, w, h))
                Eng::Screen::SimulateInsets({(*insets)[0], (*insets)[1], (*insets)[2], (*insets)[3]});
        }
        // Declared after the engine, so it is destroyed before it on every way out, as GameDisplay
        // requires. The recorder, the replayer and the audio below rely on the same order.
        std::unique_ptr<GameDisplay> display;
        try {
            display = std::make_unique<GameDisplay>(engine, options);
        } catch (const Eng::NoDisplayError& e) {
            std::fprintf(stderr, "mobrush: %s\n", e.what());
            return 2;
        }

        std::unique_ptr<Session::SessionRecorder> recorder;
        std::unique_ptr<Session::SessionReplayer> replayer;
        if (replay) {
            // A replay uses the remote configuration stored in its header; a document from
            // --config is not applied.
            Session::ApplyRemote(replay->header.remote);
            replayer = std::make_unique<Session::SessionReplayer>(engine, *replay);
        } else if (recording) {
            // The header is filled before StartGame, so it describes the state the session starts
            // from and not one the game has already changed.
            Session::RecordingHeader header;
            header.build = Session::RunningBuild();
            header.seed = seed;
            header.utcStartNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    engine.clock().UtcNow().time_since_epoch()).count();
            header.frameSeconds = engine.virtualClock()->frameSeconds();
            header.screen = Session::CurrentScreen();
            header.safeArea = Eng::Screen::SimulatedInsets();
            header.data = Session::CaptureStartState(engine.dataDir());
            // The given document takes the place of a fetch. Whichever is used is both stored in
            // the header and applied to this run, so the session plays with exactly what its
            // recording holds.
            header.remote = document ? *document : Session::FetchRemoteForRecording(engine.dataDir());
            Session::ApplyRemote(header.remote);
            try {
                recorder = std::make_unique<Session::SessionRecorder>(engine, options.record, header);
            } catch (const std::exception& e) {
                return Refuse(e.what());
            }
        } else if (document) {
            Session::ApplyRemote(*document);
        }

        Eng::Log::Info("mobrush " + std::string(MOBRUSH_VERSION) + " started" +
                       (options.headless ? " headless" : ""));
        GameAudio audio(options);
        Mobrush::Content::RegisterScenes();
        // The clock, the seed, the insets and any remote document must be in place by now, because
        // the game starts from them.
        Vorn::Core::StartGame(engine);
        std::vector<ScriptedTap> taps;
        for (const std::string& text : options.taps)
            if (auto tap = ParseTap(text)) taps.push_back(*tap);
        ScheduleTaps(engine, std::move(taps));
        // Ctrl-C or a kill from the system ends the run through the engine's own shutdown.
        Eng::QuitSignals::Install();
        std::unique_ptr<Halvren::Mobrush::Autoplay::AutoPlayer> player;
        if (autoplay) {
            Halvren::Mobrush::Autoplay::AutoPlayOptions play;
            play.strategy = *Halvren::Mobrush::Autoplay::ParseStrategy(options.autoplay);
            // The player gets the same seed as the game's random source, so one number is enough
            // to repeat both.
            play.seed = seed;
            play.runReport = options.runReport;
            play.levels = options.autoplayLevels;
            // Headless, a scripted run without an end of its own plays one level.
            if (!play.levels && options.headless && !options.frames) play.levels = 1;
            player = std::make_unique<Halvren::Mobrush::Autoplay::AutoPlayer>(engine, std::move(play));
        }
        engine.Run(frames);
        // A player that has not finished by itself has its report written here with the reason the
        // run ended: "frames" when the frame limit was reached, otherwise "quit".
        if (player && !player->Finished()) player->WriteReport(frames && Eng::Time::frameCount() >= *frames ? "frames" : "quit");
        // The player works on the engine, so it is let go while the engine still exists and before
        // the outputs are finished.
        player.reset();
        Eng::Log::Info("mobrush stopped after " + std::to_string(Eng::Time::frameCount()) +
                       " frames");
        int sessionExit = 0;
        if (recorder && !recorder->Finish()) sessionExit = 1;
        if (replayer) {
            std::fprintf(stderr, "mobrush: replayed %lld frames and %zu input events of %s; the data folder is %s\n",
                         static_cast<long long>(Eng::Time::frameCount()), replayer->eventsFed(),
                         options.replay.c_str(), engine.dataDir().c_str());
        }
        // Both outputs are finished before an exit code is chosen, so a failed sound file does not
        // cost the screenshot. When several fail, the display's code comes first, then the
        // audio's, then the recorder's.
        const int audioExit = audio.Finish();
        const int displayExit = display->Finish();
        return displayExit != 0 ? displayExit : audioExit != 0 ? audioExit : sessionExit;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mobrush: %s\n", e.what());
        return 1;
    }
}

}  // namespace Mobrush::App
