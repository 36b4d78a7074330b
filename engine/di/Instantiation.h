// Making a template's tree with its components injected once, by the right container.
#pragma once

#include "engine/core/Template.h"
#include "engine/di/Container.h"

namespace Eng {

// Builds `tpl` under `parent` (null: a root of the active scene) and activates it, every
// component injected exactly once: by the engine's object hook when the engine has one (the
// application-wide container, which is then `container` itself in the running game), else by
// `container` (a scene tested on its own with its own container). What an injection throws
// passes on, and the new tree is destroyed. Main thread.
GameObject& InstantiateInjected(Container& container, const Template& tpl, Transform* parent = nullptr);

}  // namespace Eng
