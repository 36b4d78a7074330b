// Forwards trigger calls to listener slots.
#include "src/core/physics/TriggerSource.h"

namespace Vorn::Core {

void TriggerSource::OnTriggerEnter(Eng::Collider& other) { onEnter_(other); }
void TriggerSource::OnTriggerStay(Eng::Collider& other) { onStay_(other); }
void TriggerSource::OnTriggerExit(Eng::Collider& other) { onExit_(other); }

}  // namespace Vorn::Core
