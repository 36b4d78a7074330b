// A tab's label, look and click.
#include "src/debug/DebugTab.h"

namespace Vorn::Debug {

// Applies a tab's text, colours and click action to its widgets, skipping a widget that is unset
// or gone. OnClick keeps its listener's id so that a later OnClick or OnDestroy can detach it.
void DebugTab::SetLabel(const std::string& text) {
    if (Eng::Text* t = label.Get()) t->SetText(text);
}

void DebugTab::ShowActive(bool active) {
    shownActive_ = active;
    if (Eng::Image* b = background.Get()) b->SetColor(active ? activeColor : disabledColor);
    if (Eng::Text* t = label.Get()) t->SetColor(active ? disabledColor : activeColor);
}

void DebugTab::OnClick(std::function<void()> action) {
    Eng::Button* b = button.Get();
    if (!b) return;
    // Without this removal one click would run the earlier action as well.
    if (click_) b->onClick().RemoveListener(click_);
    click_ = b->onClick().AddListener(std::move(action));
}

void DebugTab::OnDestroy() {
    if (Eng::Button* b = button.Get(); b && click_) b->onClick().RemoveListener(click_);
}

}  // namespace Vorn::Debug
