// Showing and hiding a group of objects from a button.
#include "src/sounds/EnableSwitcher.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Button.h"

namespace Vorn::Sound {

// Flips a group of objects on a button click and stores the new state as text. Start connects the
// click, OnClick works out the new state, and SwitchTo applies and stores it.
void EnableSwitcher::Start() {
    if (!Eng::Application::IsDebugFlavour() && onlyInDebug) {
        SwitchTo(false);
        gameObject().SetActive(false);
        return;
    }
    if (listToSwitch.empty()) return;
    auto* button = GetComponent<Eng::Button>();
    if (!button) {
        Eng::Log::Error("EnableSwitcher on '" + gameObject().name() + "' has no button to listen to");
        return;
    }
    Eng::Ref<EnableSwitcher> self(this);
    // The callback goes through the Ref, so a click does nothing once Get() yields null.
    listener_ = button->onClick().AddListener([self] {
        if (EnableSwitcher* s = self.Get()) s->OnClick();
    });
}

void EnableSwitcher::OnDestroy() {
    if (!listener_) return;
    if (auto* button = GetComponent<Eng::Button>()) button->onClick().RemoveListener(listener_);
}

void EnableSwitcher::OnClick() {
    Eng::GameObject* first = listToSwitch.empty() ? nullptr : listToSwitch.front().Get();
    // The first object decides for the whole group: if it is active, all go inactive, whatever
    // their own states.
    SwitchTo(first ? !first->activeSelf() : true);
}

void EnableSwitcher::SwitchTo(bool value) {
    for (const auto& ref : listToSwitch)
        if (Eng::GameObject* go = ref.Get()) go->SetActive(value);
    Eng::Preferences::SetString(PreferenceKey(), value ? "True" : "False");
}

}  // namespace Vorn::Sound
