// A choice button's answer to a tap: it pops, and its choice flies to the gate slot it takes.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/render/PanelPulse.h"
#include "engine/ui/RectTransform.h"
#include "src/gameplay/gates/IGateProvider.h"
#include "src/gameplay/panel/ChoiceView.h"

namespace Mobrush::Content::Gameplay {

// On a choice button of the pair card. It adds its click listener when it wakes, before the
// choice view's own (added by Init), so at a tap it still sees the gates as they were: it asks
// the gate provider where the player's maker is about to put the choice, without changing
// anything. Then it pops the button and sends a copy of its caption flying from the button to
// that slot on screen (ChoiceFlight); the slot's own flash and pop (BoosterUI.ShowHit) wait for
// the flight to land. A choice with no free gate only pops its button. It never touches the
// choice, the gates or the game's random source.
class ChoiceFeel : public Eng::Component, public Eng::IInjectable {
public:
    // Set in the template.
    Eng::Ref<Halvren::Mobrush::Panel::ChoiceView> choiceView;
    Eng::Ref<Eng::PanelPulse> pop;
    Eng::Color flightColour = Eng::Color::White();
    float flightSeconds = 0.35f;

    void Inject(Eng::Injector& injector) override;
    void Awake() override;
    void OnDestroy() override;

    void OnTap();

private:
    std::shared_ptr<Halvren::Mobrush::Gates::IGateProvider> gates_;
    Eng::ListenerId clickListener_;
};

// The copy of a caption on its way to a slot: an arc from where it starts to the slot's place
// on screen (followed as the camera moves), shrinking as it goes, gone when it lands. It runs
// on unscaled time, so a tap during a pause still lands.
class ChoiceFlight : public Eng::Component {
public:
    // Set by ChoiceFeel: screen pixels of the start, the slot's world point and the flight.
    Eng::Vec2 from{0.0f};
    Eng::Ref<Eng::Transform> target;
    Eng::Vec3 targetOffset{0.0f};
    float seconds = 0.35f;

    // The point on the way at t in [0, 1]: a curve that rises above the straight line first.
    static Eng::Vec2 PathPoint(const Eng::Vec2& from, const Eng::Vec2& to, float t);

    void Update() override;

private:
    float elapsed_ = 0.0f;
    Eng::Vec2 lastTarget_{0.0f};
    bool hasTarget_ = false;
};

}  // namespace Mobrush::Content::Gameplay
