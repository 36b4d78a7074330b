// The content's UI building blocks.
#include "content/ui/Widgets.h"

namespace Mobrush::Content::Widgets {

// Builds UI children in layers: a Placement says where a rectangle sits, Rect creates the child
// and applies it, Panel and Label add an image or a text, and the widgets combine those. Each
// widget puts its component on the same object as its background Panel and its parts on children
// of that object. Apart from Button, the widgets then hand those parts to the component. No state
// is kept here; callers get references to the new components and can style them further.
Placement Fill() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }

// Both anchors and the pivot lie on the parent's top edge and y grows upwards, hence the negative
// offset. In a parent 600 high, TopBand(20, 80) reaches from y 580 down to 500.
Placement TopBand(float fromTop, float height) { return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -fromTop}, {0, height}}; }

// One point serves as both anchors and the pivot, so nothing stretches and `size` is the real
// size. At({1, 0}, {-10, 10}, {200, 50}) puts the lower right corner 10 units inside the parent's.
Placement At(Eng::Vec2 anchor, Eng::Vec2 offset, Eng::Vec2 size) { return {anchor, anchor, anchor, offset, size}; }

Placement Columns(float left, float right, float inset) {
    // The size delta is added to the span between the anchors, so the inset counts twice. In a
    // parent 500 wide, Columns(0.1, 0.9, 10) spans 400, loses 20 and runs from 60 to 440.
    return {{left, 0}, {right, 1}, {0.5f, 0.5f}, {0, 0}, {-2.0f * inset, -2.0f * inset}};
}

Eng::RectTransform& Place(Eng::GameObject& object, const Placement& p) {
    Eng::RectTransform& rt = Eng::EnsureRectTransform(object);
    rt.SetAnchors(p.anchorMin, p.anchorMax);
    rt.SetPivot(p.pivot);
    rt.SetSizeDelta(p.size);
    rt.SetAnchoredPosition(p.position);
    return rt;
}

Eng::GameObject& Rect(Eng::GameObject& parent, const std::string& name, const Placement& placement) {
    Eng::GameObject& object = parent.CreateChild(name);
    Place(object, placement);
    return object;
}

Eng::Image& Panel(Eng::GameObject& parent, const std::string& name, const Placement& placement, Eng::Color color) {
    Eng::Image& image = Rect(parent, name, placement).AddComponent<Eng::Image>();
    image.SetColor(color);
    return image;
}

Eng::Text& Label(Eng::GameObject& parent, const std::string& name, const Placement& placement, const std::string& text,
                 float fontSize, Eng::TextAnchor alignment, Eng::Color color) {
    Eng::Text& label = Rect(parent, name, placement).AddComponent<Eng::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetColor(color);
    return label;
}

Eng::Button& Button(Eng::GameObject& parent, const std::string& name, const Placement& placement,
                    const std::string& caption, Eng::Color color, float fontSize) {
    Eng::Image& background = Panel(parent, name, placement, color);
    Eng::Button& button = background.gameObject().AddComponent<Eng::Button>();
    Label(background.gameObject(), "Label", Fill(), caption, fontSize, Eng::TextAnchor::MiddleCenter)
        .SetFontStyle(Eng::FontStyle::Bold);
    return button;
}

Eng::Slider& Slider(Eng::GameObject& parent, const std::string& name, const Placement& placement) {
    Eng::Image& track = Panel(parent, name, placement, Palette::kControl);
    Eng::Slider& slider = track.gameObject().AddComponent<Eng::Slider>();
    Eng::Image& fill = Panel(track.gameObject(), "Fill", Fill(), Palette::kAccent);
    // The x anchors coincide, so the handle is 36 wide; the y anchors stretch, so 24 is added to
    // the track's height. On a track 40 high it is 64 high, 12 beyond each edge.
    Eng::Image& handle = Panel(track.gameObject(), "Handle", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {36, 24}},
                               Palette::kText);
    slider.SetFillRect(&fill.rectTransform());
    slider.SetHandleRect(&handle.rectTransform());
    return slider;
}

Eng::Toggle& Switch(Eng::GameObject& parent, const std::string& name, const Placement& placement) {
    Eng::Image& track = Panel(parent, name, placement, Palette::kControl);
    Eng::Toggle& toggle = track.gameObject().AddComponent<Eng::Toggle>();
    Eng::Image& fill = Panel(track.gameObject(), "Fill", Fill(), Palette::kOn);
    // The toggle gets the fill alone, so the track stays visible when it is off.
    toggle.SetGraphic(&fill);
    return toggle;
}

Eng::Dropdown& Dropdown(Eng::GameObject& parent, const std::string& name, const Placement& placement) {
    Eng::Image& field = Panel(parent, name, placement, Palette::kControl);
    Eng::Dropdown& dropdown = field.gameObject().AddComponent<Eng::Dropdown>();
    Eng::Text& caption = Label(field.gameObject(), "Caption", Columns(0.04f, 0.96f), "", 36.0f);
    dropdown.SetCaptionText(&caption);
    dropdown.SetListColor(Palette::kControl);
    dropdown.SetItemTextColor(Palette::kText);
    return dropdown;
}

Eng::InputField& InputField(Eng::GameObject& parent, const std::string& name, const Placement& placement,
                            Eng::InputContentType contentType, const std::string& placeholder) {
    Eng::Image& field = Panel(parent, name, placement, Palette::kControl);
    Eng::InputField& input = field.gameObject().AddComponent<Eng::InputField>();
    input.SetContentType(contentType);
    // Text and placeholder share columns and font size, so the hint stands where typed text will.
    // In a field 400 wide both run from 20 to 380.
    Eng::Text& text = Label(field.gameObject(), "Text", Columns(0.05f, 0.95f), "", 36.0f);
    Eng::Text& hint = Label(field.gameObject(), "Placeholder", Columns(0.05f, 0.95f), placeholder, 36.0f,
                            Eng::TextAnchor::MiddleLeft, Palette::kMuted);
    input.SetTextComponent(&text);
    input.SetPlaceholder(&hint);
    return input;
}

}  // namespace Mobrush::Content::Widgets
