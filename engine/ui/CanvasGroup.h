// Opacity, interactivity and pointer blocking for a whole UI subtree.
#pragma once

#include <algorithm>

#include "engine/core/Component.h"

namespace Eng {

class GameObject;

// Enabled groups on an object and its parents combine: alphas multiply, and the subtree is
// interactable (or blocks pointers) only when every group says so. A group with
// `ignoreParentGroups` stops the walk up.
class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float value) { alpha_ = std::clamp(value, 0.0f, 1.0f); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// The combined effect of the groups on an object and its parents.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState EffectiveGroupState(const GameObject& object);

}  // namespace Eng
