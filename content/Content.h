// Everything an editor would have made, registered at once: scenes and templates.
#pragma once

namespace Mobrush::Content {

// Registers (process-wide) the scenes and every template of the content. Registering again
// replaces the builders with the same ones.
void RegisterContent();

}  // namespace Mobrush::Content
