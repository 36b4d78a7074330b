// Building blocks of the content's UI templates: rectangles, labels and the standard widgets,
// each made as a child of a given object with a plain look.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextStyle.h"
#include "engine/ui/Toggle.h"

namespace Mobrush::Content::Widgets {

// Where a rectangle sits in its parent (see RectTransform): anchors, pivot, offset, size delta.
struct Placement {
    Eng::Vec2 anchorMin{0.5f, 0.5f};
    Eng::Vec2 anchorMax{0.5f, 0.5f};
    Eng::Vec2 pivot{0.5f, 0.5f};
    Eng::Vec2 position{0.0f, 0.0f};
    Eng::Vec2 size{100.0f, 100.0f};
};

// The whole parent.
Placement Fill();
// A band across the parent's width, `height` high, with its top `fromTop` below the parent's.
Placement TopBand(float fromTop, float height);
// Anchored at the normalized point `anchor`, its own point `anchor` there, moved by `offset`.
Placement At(Eng::Vec2 anchor, Eng::Vec2 offset, Eng::Vec2 size);
// A slice of the parent's width from `left` to `right` (normalized), the full height minus
// `inset` on every side.
Placement Columns(float left, float right, float inset = 0.0f);

namespace Palette {
inline constexpr Eng::Color kText{0.95f, 0.95f, 0.97f, 1.0f};
inline constexpr Eng::Color kMuted{0.62f, 0.64f, 0.70f, 1.0f};
inline constexpr Eng::Color kAccent{0.98f, 0.76f, 0.25f, 1.0f};
inline constexpr Eng::Color kControl{0.24f, 0.26f, 0.33f, 1.0f};
inline constexpr Eng::Color kButton{0.20f, 0.45f, 1.00f, 1.0f};
inline constexpr Eng::Color kDanger{0.86f, 0.28f, 0.28f, 1.0f};
inline constexpr Eng::Color kOn{0.25f, 0.72f, 0.38f, 1.0f};
}  // namespace Palette

Eng::RectTransform& Place(Eng::GameObject& object, const Placement& placement);
Eng::GameObject& Rect(Eng::GameObject& parent, const std::string& name, const Placement& placement);
Eng::Image& Panel(Eng::GameObject& parent, const std::string& name, const Placement& placement, Eng::Color color);
Eng::Text& Label(Eng::GameObject& parent, const std::string& name, const Placement& placement, const std::string& text,
                 float fontSize, Eng::TextAnchor alignment = Eng::TextAnchor::MiddleLeft,
                 Eng::Color color = Palette::kText);
// A coloured button with a centred bold caption (its child "Label").
Eng::Button& Button(Eng::GameObject& parent, const std::string& name, const Placement& placement,
                    const std::string& caption, Eng::Color color = Palette::kButton, float fontSize = 38.0f);
// A horizontal track with a fill and a handle.
Eng::Slider& Slider(Eng::GameObject& parent, const std::string& name, const Placement& placement);
// A track whose child "Fill" (the toggle's graphic) shows while it is on.
Eng::Toggle& Switch(Eng::GameObject& parent, const std::string& name, const Placement& placement);
// A field with its caption text.
Eng::Dropdown& Dropdown(Eng::GameObject& parent, const std::string& name, const Placement& placement);
// A single-line field with its text and placeholder.
Eng::InputField& InputField(Eng::GameObject& parent, const std::string& name, const Placement& placement,
                            Eng::InputContentType contentType, const std::string& placeholder);

}  // namespace Mobrush::Content::Widgets
