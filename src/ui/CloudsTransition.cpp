// Switching the cloud transition.
#include "src/ui/CloudsTransition.h"

#include "engine/core/GameObject.h"

namespace Vorn::Ui {

// Switches the cloud animation through one boolean of the object's animator. Without an animator,
// Show and Hide do nothing and IsShown is false; otherwise IsShown reports the parameter, not the
// animation's progress.
void CloudsTransition::Awake() {
    if (auto* a = GetComponent<Eng::Animator>()) animator_ = a;
}

void CloudsTransition::Show() {
    if (Eng::Animator* a = animator_.Get()) a->SetBool(key, true);
}

void CloudsTransition::Hide() {
    if (Eng::Animator* a = animator_.Get()) a->SetBool(key, false);
}

bool CloudsTransition::IsShown() const {
    const Eng::Animator* a = animator_.Get();
    return a && a->GetBool(key);
}

}  // namespace Vorn::Ui
