// Entry point of mobrush: parses the command line and runs the game or one of its tools.
#include <cstdio>
#include <exception>
#include <string>
#include <iterator>

#include <CLI/CLI.hpp>

#include "app/AnalyticsTool.h"
#include "app/AppOptions.h"
#include "app/ConfigTool.h"
#include "app/LevelsTool.h"
#include "app/SaveTool.h"
#include "app/ScriptedTaps.h"
#include "app/SimTool.h"
#include "src/autoplay/Strategies.h"

namespace Mobrush::App {

// Command-line tools, in the order `--help` lists them. To add one, write its `Add...`
// function in its own file of app/ and list it here.
static const Tool kTools[] = {
    {"config", AddConfigTool},
    {"save", AddSaveTool},
    {"analytics", AddAnalyticsTool},
    {"levels", AddLevelsTool},
    {"sim", AddSimTool},
    {nullptr, nullptr},  // keeps the table valid while it has no tools
};

}  // namespace Mobrush::App

// Describes the whole command line to CLI11 first, then parses once. A tool does its work inside
// that parse, through its callback, and leaves its exit code in toolExit; the game starts after
// the parse, and only when no tool was named. A command line that cannot be parsed ends with 2.
int main(int argc, char** argv) {
    using namespace Mobrush::App;
    CLI::App app{"mobrush: two crowds, arithmetic gates and a fight at the finish"};
    app.set_version_flag("--version", std::string("mobrush ") + MOBRUSH_VERSION);

    GameOptions game;
    CLI::Option* headless = app.add_flag("--headless", game.headless, "Run without a window");
    app.add_option("--frames", game.frames, "Run this many frames, then exit")
        ->check(CLI::Validator(
            [](std::string& text) {
                // A CLI11 check returns an empty string for success and the error text otherwise.
                // "10x" converts to 10 but uses 2 of its 3 characters, so it is refused; text that
                // is no number or overflows throws and falls through to the same message.
                try {
                    std::size_t used = 0;
                    if (std::stoll(text, &used) > 0 && used == text.size()) return std::string();
                } catch (const std::exception&) {
                }
                return "must be a positive whole number, not '" + text + "'";
            },
            "N"));
    // An empty name would write nothing and still end the run with success.
    const CLI::Validator fileName(
        [](std::string& text) { return text.empty() ? std::string("needs a file name") : std::string(); }, "FILE");
    app.add_option("--screenshot", game.screenshot,
                   "Write the frame drawn after --frames N frames (default 1) into this PNG file")
        ->check(fileName);
    app.add_option("--audio-out", game.audioOut,
                   "Write the sound mixed during the run to this WAV file (44.1 kHz stereo, 16-bit)")
        ->needs(headless)
        ->check(fileName);
    app.add_option("--tap", game.taps,
                   "Tap the screen at pixel X,Y (from the top left, as the screenshot shows it) in frame "
                   "FRAME; repeatable")
        ->check(CLI::Validator(
            [](std::string& text) {
                // The parsed tap is dropped, since just the form matters here: "540,960@30" passes
                // and "540,960@0" does not, as frames count from 1.
                return ParseTap(text) ? std::string() : "must be X,Y@FRAME with FRAME a positive whole number, not '" + text + "'";
            },
            "X,Y@FRAME"));
    app.add_option("--data-dir", game.dataDir,
                   "Persistent data folder (default $XDG_DATA_HOME/mobrush)");
    // Takes a function because the text has to be converted before it is stored. CLI11 runs the
    // check first, so the conversion sees text that has already parsed once.
    app.add_option_function<std::string>(
           "--screen", [&game](const std::string& text) { game.screen = ParseScreenSize(text); },
           "Screen size in pixels, WxH (default 1080x1920 headless, a 540x960 window)")
        ->check(CLI::Validator(
            [](std::string& text) {
                return ParseScreenSize(text) ? std::string() : "must be WxH in pixels, not '" + text + "'";
            },
            "WxH"));
    AddRemoteConfigUrlOption(app, game.remoteConfigUrl);

    // The pointer is kept so that later options can require or exclude this one.
    CLI::Option* autoplay =
        app.add_option("--autoplay", game.autoplay,
                       "Play through the UI with a scripted player: idle, random, greedy or expert (headless, "
                       "one level unless --frames or --autoplay-levels say otherwise)")
            ->check(CLI::Validator(
                [](std::string& text) {
                    return Halvren::Mobrush::Autoplay::ParseStrategy(text)
                               ? std::string()
                               : "must be idle, random, greedy or expert, not '" + text + "'";
                },
                "STRATEGY"));
    app.add_option("--seed", game.seed, "Seed every random source, for a repeatable run");
    app.add_option("--autoplay-levels", game.autoplayLevels,
                   "Stop once the scripted player has ended this many levels and answered their window")
        ->check(CLI::PositiveNumber)
        ->needs(autoplay);
    app.add_option("--run-report", game.runReport,
                   "Write what the scripted run did, level by level, to this JSON file")
        ->needs(autoplay);
    app.add_option("--config", game.config,
                   "Apply this remote-config document ({\"entries\": {...}}) as if the service had sent it")
        ->check(CLI::ExistingFile);
    CLI::Option* record = app.add_option(
        "--record", game.record, "Record the session (its seed, configuration and every input event) into FILE");
    // Kept as a pointer because its exclusions are set further down. CLI11 looks up an excluded
    // name among the options added so far, so each exclusion has to stand after the option it
    // names; moving it up would throw at start-up.
    CLI::Option* replay =
        app.add_option("--replay", game.replay, "Play the session recorded in FILE back to the same state")
            ->check(CLI::ExistingFile);
    // A replay's input is the recorded one, the scripted player's taps included.
    replay->excludes(record)->excludes(autoplay)->excludes("--seed")->excludes("--config")->excludes("--screen")
        ->excludes("--frames")->excludes("--tap");

    app.add_option("--msaa", game.msaa,
                   "Samples per pixel of anti-aliasing, 1 or 0 for none (default: 4 headless; in a window 4 on a "
                   "GPU, none on a software rasteriser)")
        ->check(CLI::Range(0, 16));
    app.add_option("--safe-area", game.safeArea,
                   "Simulate a device's cut-outs: 'notch', or insets in pixels 'L,B,R,T'")
        ->check(CLI::Validator(
            [](std::string& text) {
                // The size given here serves the check alone, and the parsed insets are dropped.
                return ParseSafeArea(text, 1080, 1920) ? std::string()
                                                       : "must be 'notch' or L,B,R,T in pixels, not '" + text + "'";
            },
            "notch|L,B,R,T"));
    // A replay lays its UI out inside the recorded insets, as the session did.
    replay->excludes("--safe-area");

    // Tool callbacks write here during the parse, so it is declared before them and stays 0 if
    // none sets it.
    int toolExit = 0;
    for (const Tool& tool : kTools)
        if (tool.add) tool.add(app, toolExit);

    // Help and version requests reach this point as exceptions derived from ParseError. They have
    // to be caught before it, or --help would print its text and still end with 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Prints the error; CLI11's own code is dropped in favour of 2, the code the sim tool also
        // gives for bad input.
        app.exit(e);
        return 2;
    }
    // The tool has already finished by now, so its code is returned and the game is not started.
    for (const CLI::App* sub : app.get_subcommands())
        if (sub->parsed()) return toolExit;
    return RunGame(game);
}
