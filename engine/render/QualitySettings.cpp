// The quality levels and the running engine's current one.
#include "engine/render/QualitySettings.h"

#include <stdexcept>

#include "engine/async/EngineLocal.h"

namespace Eng {

namespace {

// The running engine's choice.
struct QualityState {
    explicit QualityState(Engine&) {}
    int level = QualitySettings::defaultLevel();
    // Kept apart from level because SetQualityLevel can put off the scale: going from level 2 to
    // level 0 without expensive changes leaves level at 0 and this at 1.0.
    float appliedScale = QualitySettings::levels()[static_cast<std::size_t>(QualitySettings::defaultLevel())].resolutionScale;
};

const QualityLevel& DefaultLevel() { return QualitySettings::levels()[static_cast<std::size_t>(QualitySettings::defaultLevel())]; }

}  // namespace

const std::vector<QualityLevel>& QualitySettings::levels() {
    // Built on the first call and kept for the rest of the run, so references into it stay valid.
    // A level's index is its position here.
    static const std::vector<QualityLevel> table = {
        {"Low", 0.5f, 300},
        {"Medium", 0.75f, 1500},
        {"High", 1.0f, -1},
    };
    return table;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const QualityLevel& level : levels()) out.push_back(level.name);
    return out;
}

int QualitySettings::defaultLevel() { return 2; }

// Reading creates no state: without one, the default level answers.
int QualitySettings::GetQualityLevel() {
    const QualityState* state = EngineLocal<QualityState>::TryGet();
    return state ? state->level : defaultLevel();
}

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    // Checked before the state is fetched, so a rejected index leaves level and scale as they
    // were.
    if (index < 0 || static_cast<std::size_t>(index) >= levels().size())
        throw std::out_of_range("Quality level " + std::to_string(index) + " is not one of the " +
                                std::to_string(levels().size()) + " levels");
    QualityState& state = EngineLocal<QualityState>::Get();
    state.level = index;
    if (applyExpensiveChanges) state.appliedScale = levels()[static_cast<std::size_t>(index)].resolutionScale;
}

float QualitySettings::resolutionScale() {
    const QualityState* state = EngineLocal<QualityState>::TryGet();
    return state ? state->appliedScale : DefaultLevel().resolutionScale;
}

// Looked up from level on each call, so unlike the scale it follows a switch even when expensive
// changes are put off.
int QualitySettings::particleBudget() {
    const QualityState* state = EngineLocal<QualityState>::TryGet();
    return state ? levels()[static_cast<std::size_t>(state->level)].particleBudget : DefaultLevel().particleBudget;
}

}  // namespace Eng
