// A drop-down list widget: one option of a list is chosen.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace Eng {

struct DropdownOption {
    std::string text;
    SpritePtr image;
};

// A click opens the list (Show): a transparent blocker over the whole canvas and a panel with
// one item per option, both placed last under the root canvas so that they lie on top. The
// list opens below the drop-down, or above it when there is no room below. Clicking an item
// selects it and closes the list; clicking the blocker closes it. `value` is an index into
// the options (0 when there are none); `onValueChanged` runs after each change of it. The
// caption text and image show the chosen option.
class Dropdown : public Selectable, public PointerClickHandler {
public:
    const std::vector<DropdownOption>& options() const { return options_; }
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<DropdownOption>& options);
    void ClearOptions();

    int value() const { return value_; }
    void SetValue(int value);
    void SetValueWithoutNotify(int value);

    Text* captionText() const { return caption_.Get(); }
    void SetCaptionText(Text* text);
    Image* captionImage() const { return captionImage_.Get(); }
    void SetCaptionImage(Image* image);
    void RefreshShownValue();

    // Look of the generated list, in canvas units.
    float itemHeight() const { return itemHeight_; }
    void SetItemHeight(float value) { itemHeight_ = value; }
    float itemFontSize() const { return itemFontSize_; }
    void SetItemFontSize(float value) { itemFontSize_ = value; }
    Color listColor() const { return listColor_; }
    void SetListColor(const Color& value) { listColor_ = value; }
    Color itemTextColor() const { return itemTextColor_; }
    void SetItemTextColor(const Color& value) { itemTextColor_ = value; }

    bool isExpanded() const { return list_.IsAlive(); }
    void Show();
    void Hide();
    // The open list's panel (its children are the items, in option order), or null.
    GameObject* list() const { return list_.Get(); }

    UiEvent<int>& onValueChanged() { return onValueChanged_; }

    void OnPointerClick(PointerEventData& event) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Apply(int value, bool notify);

    std::vector<DropdownOption> options_;
    int value_ = 0;
    Ref<Text> caption_;
    Ref<Image> captionImage_;
    float itemHeight_ = 80.0f;
    float itemFontSize_ = 36.0f;
    Color listColor_{1.0f, 1.0f, 1.0f, 1.0f};
    Color itemTextColor_{0.1f, 0.1f, 0.1f, 1.0f};
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
    UiEvent<int> onValueChanged_;
};

}  // namespace Eng
