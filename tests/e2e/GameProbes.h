// What end-to-end tests read off the running game: its open windows, the home window's title,
// the level number in the save file, and whether its log holds errors.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/Files.h"
#include "engine/di/ProjectContext.h"
#include "src/levels/HomeWindow.h"
#include "src/saves/SavePacker.h"
#include "src/ui/UiBuilder.h"
#include "tests/e2e/StartupReports.h"
#include "tests/support/EngineHarness.h"

namespace Mobrush::Testing {

// The open window of type W, or null.
template <class W>
W* OpenWindow() {
    for (const auto& window : Eng::ProjectContext::Get().Resolve<Vorn::Ui::UiBuilder>()->CurrentWindows())
        if (auto* w = dynamic_cast<W*>(window.Get())) return w;
    return nullptr;
}

// The home window's title once it shows its level (it writes the number when it starts).
inline std::string HomeTitle() {
    auto* home = OpenWindow<Halvren::LevelBased::HomeWindow>();
    return home && home->started() && home->levelNumber ? home->levelNumber->text() : "";
}

// The level number in save.dat once the game has written `expected` (-1 without a save, or
// the last number seen when `expected` never came).
inline int SavedLevelWhenWritten(Eng::Testing::EngineHarness& harness, int expected) {
    // Packing runs on a worker thread, which a loaded machine may hold back for a while.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const auto file = harness.dataDir() / "save.dat";
    int saved = -1;
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::filesystem::exists(file)) {
            auto document = Vorn::Saves::SavePacker().Unpack(Eng::Files::ReadAll(file));
            if (document && document->contains("LevelSave")) saved = (*document)["LevelSave"]["Level"].get<int>();
            if (saved == expected) break;
        }
        harness.RunFrames(1);
        std::this_thread::yield();
    }
    return saved;
}

// Every line logged so far is info or a warning, but the error reports a sound start-up makes.
inline void ExpectNoErrors(Eng::Testing::EngineHarness& harness) {
    for (const auto& line : harness.capture().lines()) {
        if (IsExpectedStartupReport(line.text)) continue;
        EXPECT_TRUE(line.level == Eng::LogLevel::Info || line.level == Eng::LogLevel::Warning) << line.text;
    }
}

}  // namespace Mobrush::Testing
