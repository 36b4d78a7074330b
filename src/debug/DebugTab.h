// One tab button of the debug panel and the section templates it shows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vorn::Debug {

// Fields are set by the panel template. Main thread.
class DebugTab : public Eng::Component {
public:
    Eng::Ref<Eng::Button> button;
    Eng::Ref<Eng::Text> label;
    Eng::Ref<Eng::Image> background;
    Eng::Color activeColor{0.95f, 0.75f, 0.25f, 1.0f};
    Eng::Color disabledColor{0.18f, 0.18f, 0.24f, 1.0f};
    // The resource paths of the section templates the tab shows, in showing order.
    std::vector<std::string> components;

    void SetLabel(const std::string& text);
    // Active: background in activeColor, label in disabledColor; inactive the other way round.
    void ShowActive(bool active);
    bool shownActive() const { return shownActive_; }
    // Replaces what a click on the tab's button does.
    void OnClick(std::function<void()> action);

    void OnDestroy() override;

private:
    Eng::ListenerId click_;
    bool shownActive_ = false;
};

}  // namespace Vorn::Debug
