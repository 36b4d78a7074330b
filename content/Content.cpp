// Registering the content.
#include "content/Content.h"

#include "content/debug/DebugTemplates.h"
#include "content/scenes/Scenes.h"

namespace Mobrush::Content {

void RegisterContent() {
    // To add a group of templates: write its Register...() beside its builders and call it here.
    RegisterDebugTemplates();
    RegisterScenes();
}

}  // namespace Mobrush::Content
