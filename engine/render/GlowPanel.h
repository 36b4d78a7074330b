// A translucent panel with a bright rim: the look of a gate's slot.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/core/Math.h"
#include "engine/render/RenderFrame.h"

namespace Eng {

// A flat panel of `size` (world units) in its object's XY plane, centred on the object and
// seen from both sides: a face of `fill` (its alpha makes it see-through) that lightens
// towards its edges, and a rim `rimWidth` wide in `rim`. Two values animate it, and
// PanelPulse drives both for the usual cases:
//   glow   0..1, lifts the face's brightness and opacity (a pulse);
//   flash  0..1, washes face and rim towards white (a hit).
// The object's transform places, turns and scales it (a scale pop grows the rim with it).
// Panels are drawn after the translucent meshes, farthest first, without writing depth, in
// one instanced call; their fill's alpha is the only thing that decides they are translucent.
class GlowPanel : public Component {
public:
    ~GlowPanel() override;

    Vec2 size() const { return size_; }
    void SetSize(const Vec2& value) { size_ = value; }
    Color fill() const { return fill_; }
    void SetFill(const Color& value) { fill_ = value; }
    Color rim() const { return rim_; }
    void SetRim(const Color& value) { rim_ = value; }
    float rimWidth() const { return rimWidth_; }
    void SetRimWidth(float value) { rimWidth_ = value; }
    float glow() const { return glow_; }
    void SetGlow(float value);
    float flash() const { return flash_; }
    void SetFlash(float value);

    // The drawing record of this frame.
    PanelInstance Instance() const;

    // Every active and enabled panel, in no particular order; valid until the next enabling,
    // disabling or destruction of one.
    static const std::vector<GlowPanel*>& live();

    void OnEnable() override;
    void OnDisable() override;

private:
    LiveList<GlowPanel> liveEntry_;
    Vec2 size_{1.0f, 1.0f};
    Color fill_{1.0f, 1.0f, 1.0f, 0.45f};
    Color rim_{1.0f, 1.0f, 1.0f, 1.0f};
    float rimWidth_ = 0.08f;
    float glow_ = 0.0f;
    float flash_ = 0.0f;
};

}  // namespace Eng
