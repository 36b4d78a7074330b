// Choosing a level from the debug panel and jumping to it.
#include "src/levels/debug/ChooseLevelDebug.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "src/debug/DebugPanel.h"
#include "src/levels/LevelSignals.h"

namespace Halvren::LevelBased::Debug {

// Keeps a chosen level number in step between the input field, currentLevel_ and the stored
// preference, and jumps to it on request. Start loads the number and hooks the field; each
// finished edit then runs through ParseLevel, SetCurrentLevel and Show. MoveTo works from
// currentLevel_ alone, not from the field's text, and needs Inject to have run first.
void ChooseLevelDebug::Inject(Eng::Injector& injector) {
    bus_ = injector.Resolve<Eng::SignalBus>();
    levelProvider_ = injector.Resolve<ILevelProvider>();
}

void ChooseLevelDebug::Start() {
    currentLevel_ = Eng::Preferences::GetInt(LevelKey, 1);
    Show();
    Eng::InputField* input = field.Get();
    // The endEdit_ test keeps a repeated Start from adding a second listener.
    if (!input || endEdit_) return;
    // The listener looks the component up through the Ref at each call, so an edit that ends after
    // the component is gone does nothing.
    Eng::Ref<ChooseLevelDebug> self(this);
    endEdit_ = input->onEndEdit().AddListener([self](const std::string& text) {
        if (ChooseLevelDebug* chooser = self.Get()) chooser->OnEndEdit(text);
    });
}

void ChooseLevelDebug::OnDestroy() {
    if (Eng::InputField* input = field.Get(); input && endEdit_) input->onEndEdit().RemoveListener(endEdit_);
}

void ChooseLevelDebug::SetCurrentLevel(std::int32_t level) {
    currentLevel_ = level;
    Eng::Preferences::SetInt(LevelKey, level);
}

std::int32_t ChooseLevelDebug::ParseLevel(const std::string& text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && blank(*begin)) ++begin;
    while (end > begin && blank(end[-1])) --end;
    // from_chars takes a minus but no plus.
    const bool plus = begin < end && *begin == '+';
    if (plus) ++begin;
    // With the plus skipped, from_chars would still take a minus and read "+-5" as -5.
    const bool twoSigns = plus && begin < end && *begin == '-';
    std::int32_t value = 0;
    const auto [at, error] = std::from_chars(begin, end, value);
    // at != end refuses trailing characters: "12a" stops at the a. "2147483648" fails through
    // error as out of range.
    if (begin == end || twoSigns || error != std::errc() || at != end)
        throw std::invalid_argument("The level \"" + text + "\" is not a whole number of 32 bits");
    return value;
}

void ChooseLevelDebug::OnEndEdit(const std::string& text) {
    // NOTE: caught here: the field's event runs inside the frame's input update, which a
    // thrown error would leave.
    try {
        // "0" and "-4" parse well but are stored as 1.
        SetCurrentLevel(std::max(ParseLevel(text), 1));
    } catch (const std::exception& error) {
        Eng::Log::Exception(error);
        // Leaving before Show keeps the refused text in the field, while currentLevel_ holds the
        // last accepted number.
        return;
    }
    Show();
}

void ChooseLevelDebug::Show() {
    if (Eng::InputField* input = field.Get()) input->SetTextWithoutNotify(std::to_string(currentLevel_));
}

void ChooseLevelDebug::MoveTo() {
    try {
        levelProvider_->MoveTo(currentLevel_);
    } catch (const std::exception& error) {
        Eng::Log::Error("<color=red>Level " + std::to_string(currentLevel_) + " can not be moved to</color>");
        Eng::Log::Exception(error);
        return;
    }
    bus_->Fire<LevelRestarting>();
    if (auto* panel = Eng::Engine::Current().scenes().FindObjectOfType<Vorn::Debug::DebugPanel>()) panel->Close();
}

}  // namespace Halvren::LevelBased::Debug
