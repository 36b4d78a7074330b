// Sliding a switch's knob.
#include "content/debug/SwitchKnob.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Mobrush::Content {

// Slides the knob by moving its x anchors and pivot together, towards 1 in the "On" state and 0 in
// any other, so its edge meets the track's edge at both ends. Without an animator it stays put.
void SwitchKnob::Update() {
    const Eng::Animator* a = animator.Get();
    if (!a) return;
    Eng::RectTransform& rt = Eng::EnsureRectTransform(gameObject());
    const Eng::Vec2 current = rt.anchorMin();
    const float target = a->IsInState("On") ? 1.0f : 0.0f;
    if (current.x == target) return;
    // At 0.12 seconds, a frame of 0.03 moves it by 0.25. A slideSeconds of 0 or less jumps there
    // at once.
    const float step = slideSeconds > 0.0f ? static_cast<float>(Eng::Time::unscaledDeltaTime()) / slideSeconds : 1.0f;
    const float x = current.x < target ? std::min(target, current.x + step) : std::max(target, current.x - step);
    rt.SetAnchors({x, current.y}, {x, rt.anchorMax().y});
    rt.SetPivot({x, 0.5f});
}

}  // namespace Mobrush::Content
