// The tutorial: its level component with the stop line, its view and the hand pointer.
#include "content/gameplay/GameplayContent.h"
#include "content/gameplay/GameplayLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "src/core/physics/TriggerSource.h"
#include "src/gameplay/assembly/MobrushLevel.h"
#include "src/gameplay/panel/ChoicesPanelView.h"
#include "src/gameplay/tutorial/TutorialLevel.h"
#include "src/gameplay/tutorial/TutorialView.h"
#include "src/levels/AreaTemplate.h"
#include "src/sounds/Bump.h"

namespace Mobrush::Content::Gameplay {

using namespace Halvren::Mobrush;

namespace {

// Across both lanes, thin in z like the finish: the physics sweeps the crowds' moves against it.
constexpr Eng::Vec3 kStopLineSize{7.6f, 1.0f, 0.3f};
constexpr float kSlowTimeScale = 0.35f;
constexpr float kBeforeTutorialDelay = 1.0f;

// The glove drawn by Ui/Skins/make_skins.py (160 x 226 pixels, the fingertip at (78, 4) from
// its top left), a little larger on the canvas than in its picture.
constexpr const char* kHandSprite = "Ui/Skins/hand";
constexpr Eng::Vec2 kHandSize{176.0f, 249.0f};
constexpr Eng::Vec2 kFingertip{78.0f / 160.0f, 1.0f - 4.0f / 226.0f};

void BuildHand(Eng::GameObject& root) {
    auto& rect = root.AddComponent<Eng::RectTransform>();
    rect.SetSizeDelta({0.0f, 0.0f});
    // The picture hangs from its fingertip, so the pointer's position is what it touches and
    // its tapping pulse presses towards that point.
    Eng::GameObject& picture = root.CreateChild("Glove");
    auto& pictureRect = picture.AddComponent<Eng::RectTransform>();
    pictureRect.SetSizeDelta(kHandSize);
    pictureRect.SetPivot(kFingertip);
    pictureRect.SetAnchoredPosition({0.0f, 0.0f});
    auto& image = picture.AddComponent<Eng::Image>();
    if (auto sprite = Eng::Sprite::FromResource(kHandSprite))
        image.SetSprite(std::move(sprite));
    else
        Eng::Log::Warning(std::string("<color=yellow>UI sprite ") + kHandSprite + " is missing</color>");
    // The button under the fingertip must get the tap.
    image.SetRaycastTarget(false);
    auto& tap = picture.AddComponent<Vorn::Sound::Bump>();
    tap.scaleValue = 0.86f;
    tap.scaleTime = 0.45f;
}

}  // namespace

Tutorial::TutorialLevel& AddTutorialLevel(Eng::GameObject& areaRoot, Assembly::MobrushLevel& level, float stopLineZ) {
    Eng::GameObject* stopLine = nullptr;
    for (const auto& child : areaRoot.children())
        if (child->name() == Halvren::LevelBased::AreaLayout::kStopLine) stopLine = child.get();
    if (!stopLine) {
        stopLine = &areaRoot.CreateChild(Halvren::LevelBased::AreaLayout::kStopLine);
        stopLine->transform().SetLocalPosition({0.0f, 0.0f, stopLineZ});
    }
    auto& box = stopLine->AddComponent<Eng::BoxCollider>();
    box.SetSize(kStopLineSize);
    box.SetIsTrigger(true);
    auto& tutorial = areaRoot.AddComponent<Tutorial::TutorialLevel>();
    tutorial.level = level;
    tutorial.triggerSource = stopLine->AddComponent<Vorn::Core::TriggerSource>();
    tutorial.slowTimeScale = kSlowTimeScale;
    tutorial.beforeTutorialDelay = kBeforeTutorialDelay;
    return tutorial;
}

Tutorial::TutorialView& AddTutorialView(Eng::GameObject& place, Panel::ChoicesPanelView& panel) {
    if (!place.GetComponent<Eng::RectTransform>()) place.AddComponent<Eng::RectTransform>().Stretch();
    auto& view = place.AddComponent<Tutorial::TutorialView>();
    view.hand = kTutorialHand;
    view.choicesPanelView = panel;
    return view;
}

void RegisterTutorialTemplates() { Eng::Templates::Register(kTutorialHand, BuildHand); }

}  // namespace Mobrush::Content::Gameplay
