// Forwards collision calls to listener slots.
#include "src/core/physics/CollisionSource.h"

namespace Vorn::Core {

void CollisionSource::OnCollisionEnter(Eng::Collision& collision) { onEnter_(collision); }
void CollisionSource::OnCollisionStay(Eng::Collision& collision) { onStay_(collision); }
void CollisionSource::OnCollisionExit(Eng::Collision& collision) { onExit_(collision); }

}  // namespace Vorn::Core
