// Drop-down value, caption and the generated option list.
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace Eng {

// Keeps the options, the chosen index and the caption in step, and builds the pop-up list anew
// each time it opens. Changes to the options, the value or the caption targets end in
// RefreshShownValue; the two setters share Apply, which clamps and may notify. Show puts a blocker
// and a list panel under the root canvas, and their click listeners call back into SetValue and
// Hide. Hide also runs on disable and destroy, because those objects live under the canvas, not
// under the drop-down.
void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options_.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<DropdownOption>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    // The index returns to 0 without onValueChanged, even when another option was chosen.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::SetValue(int value) { Apply(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Apply(value, false); }

void Dropdown::Apply(int value, bool notify) {
    const int last = static_cast<int>(options_.size()) - 1;
    // std::clamp needs low <= high, so an empty list (last is -1) is handled apart and gives 0.
    // With three options, 7 becomes 2 and -4 becomes 0.
    const int clamped = last < 0 ? 0 : std::clamp(value, 0, last);
    const bool changed = clamped != value_;
    value_ = clamped;
    RefreshShownValue();
    // Value and caption are already updated here, so listeners read the new state.
    if (changed && notify) onValueChanged_.Invoke(value_);
}

void Dropdown::SetCaptionText(Text* text) {
    caption_ = text;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image) {
    captionImage_ = image;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // With no options even index 0 is out of range, which empties the caption and disables its
    // image.
    const bool has = value_ >= 0 && value_ < static_cast<int>(options_.size());
    if (Text* t = caption_.Get()) t->SetText(has ? options_[value_].text : std::string());
    if (Image* i = captionImage_.Get()) {
        i->SetSprite(has ? options_[value_].image : nullptr);
        i->SetEnabled(has && options_[value_].image != nullptr);
    }
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Show();
}

void Dropdown::Show() {
    if (isExpanded() || !IsInteractable()) return;
    Canvas* root = Canvas::RootCanvasOf(gameObject());
    if (!root) return;
    // The corners read below must come from an up-to-date layout.
    root->UpdateLayout();
    GameObject& canvasObject = root->gameObject();
    Ref<Dropdown> self(this);

    GameObject& blocker = GameObject::Create("Blocker", canvasObject);
    EnsureRectTransform(blocker).Stretch();
    auto& shade = blocker.AddComponent<Image>();
    shade.SetColor(Color::Clear());
    blocker.AddComponent<Button>().onClick().AddListener([self] {
        if (Dropdown* d = self.Get()) d->Hide();
    });
    blocker_ = &blocker;

    // The list sits under the drop-down's rectangle, in root canvas coordinates.
    RectTransform& own = EnsureRectTransform(gameObject());
    RectTransform& canvasRect = root->rectTransform();
    const auto corners = own.GetWorldCorners();
    const Vec3 lowerLeft = canvasRect.InverseTransformPoint(corners[0]);
    const Vec3 upperRight = canvasRect.InverseTransformPoint(corners[2]);
    const float width = upperRight.x - lowerLeft.x;
    const float height = itemHeight_ * static_cast<float>(options_.size());
    const Rect canvasArea = canvasRect.rect();
    // Below wins if the list fits there, or if it fits on neither side. With five items of 80
    // (height 400), a canvas from -540 to 540 and a drop-down from -300 to -220, below would reach
    // -700; above reaches 180, so top is 180 and the list ends at -220.
    const bool below = lowerLeft.y - height >= canvasArea.y || upperRight.y + height > canvasArea.yMax();
    const float top = below ? lowerLeft.y : upperRight.y + height;

    GameObject& list = GameObject::Create("Dropdown List", canvasObject);
    RectTransform& listRect = EnsureRectTransform(list);
    listRect.SetPivot({0.0f, 1.0f});
    listRect.SetSizeDelta({width, height});
    listRect.SetAnchoredPosition({lowerLeft.x, top});
    list.AddComponent<Image>().SetColor(listColor_);
    list_ = &list;

    for (std::size_t i = 0; i < options_.size(); ++i) {
        GameObject& item = GameObject::Create("Item " + std::to_string(i) + ": " + options_[i].text, list);
        RectTransform& itemRect = EnsureRectTransform(item);
        itemRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        itemRect.SetPivot({0.5f, 1.0f});
        itemRect.SetSizeDelta({0.0f, itemHeight_});
        // Items hang from the list's top edge: at height 80, item 2 sits at -160.
        itemRect.SetAnchoredPosition({0.0f, -itemHeight_ * static_cast<float>(i)});
        auto& background = item.AddComponent<Image>();
        background.SetColor(static_cast<int>(i) == value_ ? Color{0.85f, 0.9f, 1.0f, 1.0f}
                                                         : listColor_);
        // Captured by value. Changing the options does not rebuild an open list, so an old index
        // may be too large by then; Apply clamps it.
        const int index = static_cast<int>(i);
        item.AddComponent<Button>().onClick().AddListener([self, index] {
            if (Dropdown* d = self.Get()) {
                d->SetValue(index);
                d->Hide();
            }
        });
        GameObject& label = GameObject::Create("Label", item);
        EnsureRectTransform(label).Stretch();
        auto& text = label.AddComponent<Text>();
        text.SetText(options_[i].text);
        text.SetFontSize(itemFontSize_);
        text.SetColor(itemTextColor_);
    }
}

void Dropdown::Hide() {
    // Called from the list's own buttons: switch off now, free at the end of the frame.
    for (Ref<GameObject>* part : {&list_, &blocker_}) {
        if (GameObject* go = part->Get(); go && !go->destroyed()) {
            go->SetActive(false);
            Destroy(*go);
        }
        // Makes isExpanded false at once, although the object itself is freed later.
        part->Reset();
    }
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() { Hide(); }

}  // namespace Eng
