// Reads the level off the game's own objects, as a player would see it.
#include "app/web/PlayInspection.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/di/ProjectContext.h"
#include "engine/ui/RectTransform.h"
#include "src/gameplay/assembly/GateProvider.h"
#include "src/gameplay/characters/IUnitCountProvider.h"
#include "src/gameplay/gates/BoosterPair.h"
#include "src/gameplay/gates/BoosterView.h"
#include "src/gameplay/gates/GateView.h"
#include "src/gameplay/panel/ChoiceView.h"
#include "src/levels/LevelState.h"

namespace Mobrush::Web {
namespace {

using namespace Halvren::Mobrush;

// The switch has no default; a value outside the named states falls through to "?".
const char* StateName(Halvren::LevelBased::LevelState state) {
    using Halvren::LevelBased::LevelState;
    switch (state) {
        case LevelState::None: return "None";
        case LevelState::Preparing: return "Preparing";
        case LevelState::Prepared: return "Prepared";
        case LevelState::Started: return "Started";
        case LevelState::Completing: return "Completing";
        case LevelState::Failing: return "Failing";
        case LevelState::Completed: return "Completed";
        case LevelState::Failed: return "Failed";
    }
    return "?";
}

// Operation and value come from the view, while `set` is passed in from the gate's state, so an
// unfilled slot still reports what its view holds. A missing view gives null, and an operation
// without a name gives "?".
nlohmann::json Slot(const Gates::BoosterView* view, bool set) {
    if (!view) return nullptr;
    return {{"set", set}, {"operation", Eng::EnumToName(view->Operation()).value_or("?")}, {"value", view->Value()}};
}

// A missing pair makes the whole lane null; a pair lacking one booster has null for that side
// only.
nlohmann::json Lane(const Gates::BoosterPair* pair, const Gates::BoosterState& state) {
    if (!pair) return nullptr;
    return {{"positive", Slot(pair->positiveBooster.Get(), state.IsPositiveSet)},
            {"negative", Slot(pair->negativeBooster.Get(), state.IsNegativeSet)}};
}

}  // namespace

// The caller puts the result under "play" as it is, so null there means no container yet. Once it
// is built, "choices" and "gates" are present even when empty, while "state" and "counts" are left
// out if their provider cannot be resolved.
nlohmann::json InspectPlay() {
    if (!Eng::ProjectContext::IsBuilt()) return nullptr;
    auto& container = Eng::ProjectContext::Get();
    nlohmann::json play;
    if (auto state = container.TryResolve<Halvren::LevelBased::ILevelStateProvider>())
        play["state"] = StateName(state->CurrentState());
    if (auto counts = container.TryResolve<Characters::IUnitCountProvider>())
        play["counts"] = {{"player", counts->GetByType(CharacterType::Player)}, {"bot", counts->GetByType(CharacterType::Bot)}};

    // The buttons a finger could press now, with their centres.
    nlohmann::json choices = nlohmann::json::array();
    auto& scenes = Eng::Engine::Current().scenes();
    // Goes through the open scenes by index; the scene kept across loads, which the page's text
    // list adds separately, is not searched.
    for (std::size_t i = 0; i < scenes.sceneCount(); ++i) {
        for (const Panel::ChoiceView* view : scenes.GetSceneAt(i).FindComponents<Panel::ChoiceView>()) {
            const Eng::Button* button = view->choiceButton.Get();
            const Eng::RectTransform* rect = button ? Eng::GetRectTransform(button->gameObject()) : nullptr;
            // A view without a choice, a button or a rectangle is skipped, which is what makes the
            // dereferences below valid. Used or disabled buttons do stay in the list, so a check
            // has to look at "used" and "usable" before pressing.
            if (!view->choice() || !rect) continue;
            // Half the width and half the height of the rectangle: the point to touch.
            const Eng::Vec3 centre = rect->WorldPointAt({0.5f, 0.5f});
            choices.push_back({{"text", view->choiceText ? view->choiceText->text() : ""},
                               {"operation", Eng::EnumToName(view->choice()->Operation()).value_or("?")},
                               {"number", view->choice()->Number()},
                               {"used", view->IsUsed()},
                               {"usable", button->isActiveAndEnabled() && button->IsInteractable()},
                               {"centre", {centre.x, centre.y}}});
        }
    }
    play["choices"] = std::move(choices);

    nlohmann::json gates = nlohmann::json::array();
    if (auto provider = container.TryResolve<Assembly::GateProvider>()) {
        for (const auto& ref : provider->GateViews()) {
            // Skipped views leave no placeholder, so a position in "gates" need not match the
            // position in GateViews(): if the first of three has no gate, the second is reported
            // at 0.
            const Gates::GateView* view = ref.Get();
            if (!view || !view->gate()) continue;
            // The view supplies each side's pair of boosters and its gate supplies which of them
            // are filled; Lane joins the two.
            gates.push_back({{"player", Lane(view->playerBoosterPair.Get(), view->gate()->PlayerBoosterState())},
                             {"bot", Lane(view->botBoosterPair.Get(), view->gate()->BotBoosterState())}});
        }
    }
    play["gates"] = std::move(gates);
    return play;
}

}  // namespace Mobrush::Web
