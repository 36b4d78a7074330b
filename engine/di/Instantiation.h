// Instantiating a template with its components injected by a given container.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/di/Container.h"

namespace Eng {

// Builds `tpl` under `parent` (null: a root of the active scene) and activates it, every
// component injected exactly once: by the engine's object hook when the engine has one (the
// application-wide container, which is then `container` itself in the running game), else by
// `container` (a scene tested on its own with its own container). What an injection throws
// passes on, and the new tree is destroyed. Main thread.
GameObject& InstantiateInjected(Container& container, const Template& tpl, Transform* parent = nullptr);
// The same, placed at a world pose.
GameObject& InstantiateInjected(Container& container, const Template& tpl, Transform* parent,
                                const Vec3& position, const Quat& rotation);

}  // namespace Eng
