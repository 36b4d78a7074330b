// A scene's UI root: where windows and pop-ups are put, and their background template.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "src/ui/UiRootType.h"

namespace Vorn::Ui {

class UiBackground;

// Fields are set by the scene that places the root.
class UiRoot : public Eng::Component {
public:
    Eng::Ref<Eng::GameObject> windowsParent;
    Eng::Ref<Eng::GameObject> popUpsParent;
    UiRootType type = UiRootType::Local;
    // The template path of the background object (it carries a UiBackground).
    std::string back;

    UiRootType Type() const { return type; }
    // The parents' transforms, or null when the object is gone.
    Eng::Transform* WindowsParent() const;
    Eng::Transform* PopUpsParent() const;

    // Instantiates `back` under `parent`. Throws std::runtime_error when the template is not
    // registered or has no UiBackground.
    UiBackground& SpawnBackground(Eng::Transform* parent);
};

}  // namespace Vorn::Ui
