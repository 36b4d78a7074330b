// The count label over a crowd.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/ui/WorldText.h"
#include "src/gameplay/cameras/GameCamerasController.h"
#include "src/gameplay/characters/IUnitCountProvider.h"

namespace Halvren::Mobrush::Characters {

class CharacterView;

// On the crowd template. When it starts it shows its crowd's count in decimal and then every
// change of that crowd; every frame the label turns to face the main camera (the game-cameras
// controller's, or the engine's main camera where the scene has no controller).
class UnitCounter : public Eng::Component, public Eng::IInjectable {
public:
    // Set in the template.
    Eng::Ref<CharacterView> characterView;
    Eng::Ref<Eng::WorldText> counter;

    void Inject(Eng::Injector& injector) override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void OnAmountChanged(const CharacterPtr& character, std::int32_t amount);

private:
    void Show();

    std::shared_ptr<IUnitCountProvider> counts_;
    Eng::Ref<Cameras::GameCamerasController> cameras_;
    AmountChangedEvent::Id listener_ = 0;
};

}  // namespace Halvren::Mobrush::Characters
