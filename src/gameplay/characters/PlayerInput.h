// Hands the player's drags to the player's crowd.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "src/input/IInputProvider.h"

namespace Halvren::Mobrush::Characters {

class CharacterView;

// On the player's crowd. From its start, each drag step calls the crowd movement's Move with
// (drag delta x, drag delta y, 0) and the end of a drag with zero; the movement only stores it.
class PlayerInput : public Eng::Component, public Eng::IInjectable {
public:
    // Set in the template.
    Eng::Ref<CharacterView> characterView;

    void Inject(Eng::Injector& injector) override;
    void Start() override;
    void OnDestroy() override;

private:
    void Move(const Eng::Vec3& delta);

    std::shared_ptr<Input::IInputProvider> input_;
    Input::DragEvent::Id dragListener_ = 0;
    Input::DragEvent::Id dragEndListener_ = 0;
};

}  // namespace Halvren::Mobrush::Characters
