// The pop of a tapped choice button and its choice's flight to the gate.
#include "content/gameplay/ChoiceFeel.h"

#include <algorithm>

#include "content/ui/UiSkin.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/gameplay/gates/BoosterPair.h"
#include "src/gameplay/gates/GateView.h"
#include "src/gameplay/gates/TutorialDisabledBooster.h"

namespace Mobrush::Content::Gameplay {

using namespace Halvren::Mobrush;

namespace {
// The flying copy, in canvas units: about the size of the caption on its button.
constexpr Eng::Vec2 kFlightSize{190.0f, 96.0f};
constexpr float kFlightCaption = 60.0f;
// How far (in screen heights) the arc rises above the straight line at its middle.
constexpr float kArcRise = 0.12f;
}  // namespace

// The provider is optional: without it gates_ stays null and a tap only pops the button.
void ChoiceFeel::Inject(Eng::Injector& injector) { gates_ = injector.TryResolve<Gates::IGateProvider>(); }

void ChoiceFeel::Awake() {
    if (auto* view = choiceView.Get()) {
        if (auto* button = view->choiceButton.Get())
            clickListener_ = button->onClick().AddListener([self = Eng::Ref<ChoiceFeel>(this)] {
                if (auto* feel = self.Get()) feel->OnTap();
            });
    }
}

// The id is empty if Awake found no button, so there is nothing to remove then. Clearing it keeps
// a second call harmless.
void ChoiceFeel::OnDestroy() {
    if (auto* view = choiceView.Get()) {
        if (auto* button = view->choiceButton.Get(); button && clickListener_) button->onClick().RemoveListener(clickListener_);
    }
    clickListener_ = {};
}

// The pop comes first, so it plays even when one of the later checks ends the method without a
// flight.
void ChoiceFeel::OnTap() {
    if (auto* p = pop.Get()) p->FlashAndPop();
    auto* view = choiceView.Get();
    if (!view || !view->choice() || !gates_) return;

    // Where the player's maker will put it: a copy aimed as the maker aims it.
    Choices::Choice probe(view->choice()->Operation(), view->choice()->Number());
    // Set on the copy, before the provider sees it, so the view's own choice keeps its state.
    probe.SetChooser(CharacterType::Player);
    Eng::Ref<Gates::GateView> gate;
    if (!gates_->TryGetAvailableGateView(probe, gate) || !gate) return;
    // A probe that targets the bot and is not positive, for example, ends at the negative slot of
    // botBoosterPair. A missing link on the way leaves ui null.
    Gates::BoosterPair* pair = probe.TargetCharacterType() == CharacterType::Bot ? gate->botBoosterPair.Get()
                                                                                 : gate->playerBoosterPair.Get();
    Gates::BoosterView* slot = pair ? (probe.IsPositive() ? pair->positiveBooster.Get() : pair->negativeBooster.Get()) : nullptr;
    Gates::BoosterUI* ui = slot ? slot->boosterUI.Get() : nullptr;
    if (!ui) return;
    // A tutorial slot keeps its content and shows nothing when the choice is written.
    const bool landsVisibly = dynamic_cast<Gates::TutorialDisabledBooster*>(slot) == nullptr;
    // Holds the slot's pulse for as long as the flight takes. A tutorial slot is left alone, since
    // it shows no hit that could use up the hold.
    if (auto* pulse = ui->scaleAnimation.Get(); pulse && landsVisibly) pulse->HoldNextHit(flightSeconds);

    auto* rect = Eng::GetRectTransform(gameObject());
    Eng::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    // A child of the canvas, not of the button, so the button's changing scale does not carry over
    // to the copy.
    Eng::GameObject& flying = canvas->gameObject().CreateChild("ChoiceFlight");
    auto& flyingRect = flying.AddComponent<Eng::RectTransform>();
    flyingRect.SetSizeDelta(kFlightSize);
    flying.transform().SetAsLastSibling();
    auto& face = flying.AddComponent<Eng::Image>();
    face.SetSprite(Skin::PillSprite());
    face.SetType(Eng::ImageType::Sliced);
    face.SetColor(flightColour);
    // The copy crosses other controls on its way and must not catch their taps.
    face.SetRaycastTarget(false);
    Eng::GameObject& captionObject = flying.CreateChild("Text");
    captionObject.AddComponent<Eng::RectTransform>().Stretch();
    auto& caption = captionObject.AddComponent<Eng::Text>();
    Skin::StyleLabel(caption, kFlightCaption);
    caption.SetAlignment(Eng::TextAnchor::MiddleCenter);
    caption.SetRaycastTarget(false);
    if (const auto* text = view->choiceText.Get()) caption.SetText(text->text());
    auto& flight = flying.AddComponent<ChoiceFlight>();
    // The world point is used as screen pixels, which fits a canvas laid out in screen space;
    // ChoiceFlight mixes it with the camera's screen points.
    const Eng::Vec3 start = rect->WorldPointAt({0.5f, 0.5f});
    flight.from = {start.x, start.y};
    flight.target = ui->value ? Eng::Ref<Eng::Transform>(ui->value->transform()) : Eng::Ref<Eng::Transform>(slot->transform());
    flight.seconds = flightSeconds;
    // Puts the copy on the button at once, without waiting for its first Update.
    flying.transform().SetPosition({start.x, start.y, 0.0f});
}

// A quadratic Bezier curve. Its control point has a weight of one half at t = 0.5, so it is lifted
// by twice the wanted rise: on a screen 1000 high it sits 240 above the middle of the line and the
// curve passes 120 above it.
Eng::Vec2 ChoiceFlight::PathPoint(const Eng::Vec2& from, const Eng::Vec2& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const Eng::Vec2 lift{0.0f, kArcRise * static_cast<float>(Eng::Screen::Height())};
    const Eng::Vec2 control = (from + to) * 0.5f + lift * 2.0f;
    const float u = 1.0f - t;
    return from * (u * u) + control * (2.0f * u * t) + to * (t * t);
}

void ChoiceFlight::Update() {
    elapsed_ += static_cast<float>(Eng::Time::unscaledDeltaTime());
    const Eng::Camera* camera = Eng::Camera::main();
    if (const auto* t = target.Get(); t && camera) {
        const Eng::Vec3 s = camera->WorldToScreenPoint(t->position() + targetOffset);
        // A point behind the camera projects to a misleading place, so the last good one is kept,
        // as it is when the target or the camera is gone.
        if (s.z > 0.0f) {
            lastTarget_ = {s.x, s.y};
            hasTarget_ = true;
        }
    }
    const float t = seconds > 0.0f ? elapsed_ / seconds : 1.0f;
    // Without a single good target point the copy goes at once, as it would otherwise fly to the
    // screen's origin. A duration of 0 or less also ends here on the first update.
    if (t >= 1.0f || !hasTarget_) {
        Eng::Destroy(gameObject());
        return;
    }
    // Eased in: it leaves the button briskly and slows a little as it lands.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    const Eng::Vec2 p = PathPoint(from, lastTarget_, eased);
    transform().SetPosition({p.x, p.y, 0.0f});
    // Shrinks from 1 to 0.55. Halfway in time eased is 0.75, so the scale is already about 0.66.
    transform().SetLocalScale(Eng::Vec3(1.0f - 0.45f * eased));
}

}  // namespace Mobrush::Content::Gameplay
