// UI roots and their backgrounds.
#include "src/ui/UiRoot.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "src/ui/UiBackground.h"

namespace Vorn::Ui {

Eng::Transform* UiRoot::WindowsParent() const {
    // The Ref yields null once the object is gone, so callers get a null parent instead of a
    // dangling transform.
    Eng::GameObject* go = windowsParent.Get();
    return go ? &go->transform() : nullptr;
}

Eng::Transform* UiRoot::PopUpsParent() const {
    Eng::GameObject* go = popUpsParent.Get();
    return go ? &go->transform() : nullptr;
}

UiBackground& UiRoot::SpawnBackground(Eng::Transform* parent) {
    // Looked up by path on every call, so a template registered again under the same path is
    // picked up by the next background.
    const Eng::Template* tpl = Eng::Templates::Find(back);
    if (!tpl) throw std::runtime_error("UiRoot " + gameObject().name() + ": no background template '" + back + "'");
    Eng::GameObject& made = Eng::Instantiate(*tpl, parent);
    auto* background = made.GetComponent<UiBackground>();
    if (!background) {
        // The object already exists under the parent here, so it is destroyed before the throw;
        // otherwise each failed attempt would leave a stray object there.
        Eng::Destroy(made);
        throw std::runtime_error("UiRoot " + gameObject().name() + ": the background template '" + back +
                                 "' has no UiBackground");
    }
    return *background;
}

}  // namespace Vorn::Ui
