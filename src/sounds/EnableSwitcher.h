// A button that shows or hides a group of objects.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiEvent.h"

namespace Vorn::Sound {

// Needs a Button on its object. A click switches the group to the opposite of its first
// object's current state. In a release build a switcher marked `onlyInDebug` switches its
// group off and hides itself when it starts; in a debug build it works like any other.
// The last state is stored under "Switcher" + id ("True" / "False") but not read back.
class EnableSwitcher : public Eng::Component {
public:
    std::vector<Eng::Ref<Eng::GameObject>> listToSwitch;
    bool onlyInDebug = false;
    std::string id;

    // Sets every object of the group active or inactive, then stores the value.
    void SwitchTo(bool value);
    std::string PreferenceKey() const { return "Switcher" + id; }

    void Start() override;
    void OnDestroy() override;

private:
    void OnClick();

    Eng::ListenerId listener_;
};

}  // namespace Vorn::Sound
