// Registering the gameplay's templates.
#include "content/gameplay/GameplayContent.h"

#include "content/gameplay/GameplayLook.h"
#include "src/gameplay/characters/CrowdLayers.h"

namespace Mobrush::Content::Gameplay {

void RegisterGameplayTemplates() {
    // Layers are set up once here, ahead of the builders, since none of the four registrations
    // below is handed the layers or the matrix.
    Halvren::Mobrush::Characters::CrowdLayers::Setup();
    RegisterCrowdTemplates();
    RegisterGateTemplates();
    RegisterPanelTemplates();
    RegisterTutorialTemplates();
}

}  // namespace Mobrush::Content::Gameplay
