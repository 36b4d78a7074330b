// The debug tester that switches the renderer's quality level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Dropdown.h"

namespace Halvren::Shared::Debug {

// On a drop-down (its own object's, unless the template sets one). When created it lists the
// quality level names, selects the current level and listens; a selection logs the switch and
// makes the chosen level current with its expensive changes. Main thread.
class QualitySettingsDropdownSelector : public Eng::Component {
public:
    Eng::Ref<Eng::Dropdown> dropdown;

    void Awake() override;
    void OnDestroy() override;

    // The level this selector switched to last (the current one when it was created).
    int selectedLevel() const { return current_; }

private:
    void OnSelected(int index);

    Eng::ListenerId listener_;
    int current_ = 0;
};

}  // namespace Halvren::Shared::Debug
