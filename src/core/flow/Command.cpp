// Cancelling a command.
#include "src/core/flow/Command.h"

namespace Vorn::Core {

void Command::Cancel() { throw CommandCanceled(); }

}  // namespace Vorn::Core
