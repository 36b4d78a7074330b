// Feeding scripted taps.
#include "app/ScriptedTaps.h"

#include <charconv>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/InputHooks.h"
#include "engine/input/InputSystem.h"

namespace Mobrush::App {

namespace {

// Turns tap text into numbers and plays the taps back as touch events. Parsing is strict: a field
// counts only when it is not empty and is read to its last character, so "12px" is refused.
// ScheduleTaps moves the list into a hook that keeps it alive, and on every frame the hook
// compares the frame number with each tap's.
bool ParseNumber(const char* begin, const char* end, float& out) {
    const auto [at, error] = std::from_chars(begin, end, out);
    return error == std::errc() && at == end && begin != end;
}

}  // namespace

std::optional<ScriptedTap> ParseTap(const std::string& text) {
    const auto comma = text.find(',');
    const auto at = text.find('@');
    // The comma must come before the at sign, so "5@3,2" stops here and the pointer ranges below
    // never run backwards.
    if (comma == std::string::npos || at == std::string::npos || at < comma) return std::nullopt;
    ScriptedTap tap;
    const char* s = text.data();
    if (!ParseNumber(s, s + comma, tap.x) || !ParseNumber(s + comma + 1, s + at, tap.y)) return std::nullopt;
    const auto [end, error] = std::from_chars(s + at + 1, s + text.size(), tap.frame);
    if (error != std::errc() || end != s + text.size() || at + 1 == text.size() || tap.frame < 1) return std::nullopt;
    return tap;
}

void ScheduleTaps(Eng::Engine& engine, std::vector<ScriptedTap> taps) {
    if (taps.empty()) return;
    auto pending = std::make_shared<std::vector<ScriptedTap>>(std::move(taps));
    engine.AddHook(Eng::EnginePhase::EarlyUpdate, Eng::Input::kInputUpdateOrder - 1, [pending] {
        // The frame being run: its number is counted before its first phase.
        const std::int64_t frame = Eng::Time::frameCount();
        auto& touch = Eng::Input::Devices().touchscreen();
        for (std::size_t i = 0; i < pending->size(); ++i) {
            const ScriptedTap& tap = (*pending)[i];
            // Touch points count y from the bottom: on a screen 1920 high, a tap at y 100 is fed
            // at 1820.
            const Eng::Vec2 point{tap.x, static_cast<float>(Eng::Screen::Height()) - tap.y};
            const int id = 100 + static_cast<int>(i);
            if (frame == tap.frame) touch.FeedTouchBegan(id, point);
            if (frame == tap.frame + 1) touch.FeedTouchEnded(id, point);
        }
    });
}

}  // namespace Mobrush::App
