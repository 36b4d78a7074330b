// Instantiating a template with its components injected by a given container.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/di/Container.h"

namespace Eng {

// The engine's object hook injects every instantiated tree when one is set (the
// application-wide container does so in the game); without a hook (a scene tested on its
// own) `container` injects the new tree itself before it wakes. Either way the tree is
// injected once. An injection error destroys the new tree and passes on.
GameObject& InstantiateInjected(Container& container, const Template& tpl, Transform* parent);
// The same, placed at a world pose.
GameObject& InstantiateInjected(Container& container, const Template& tpl, Transform* parent,
                                const Vec3& position, const Quat& rotation);

}  // namespace Eng
