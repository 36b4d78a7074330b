// The scene's cloud transition: an animator switched by one boolean parameter.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Animator.h"

namespace Vorn::Ui {

// Show sets the animator's boolean `key` to true, Hide to false; the renderer and the
// animator's states turn that into clouds covering the screen. The animator is the one on
// this object (taken when it wakes).
class CloudsTransition : public Eng::Component {
public:
    std::string key = "CloudTransitionFX";

    void Show();
    void Hide();
    bool IsShown() const;

    void Awake() override;

private:
    Eng::Ref<Eng::Animator> animator_;
};

}  // namespace Vorn::Ui
