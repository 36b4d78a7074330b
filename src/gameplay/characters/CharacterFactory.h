// The two crowd factories: the player's crowd and the bot's, each from its own template.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "src/gameplay/characters/ICharacterFactory.h"
#include "src/gameplay/characters/TemplateSettings.h"

namespace Halvren::Mobrush::Characters {

// Throws std::runtime_error when the template is missing or carries no CharacterView.
class CharacterFactory : public ICharacterFactory {
public:
    explicit CharacterFactory(Eng::Injector& injector);

    Eng::Ref<CharacterView> Spawn(const CharacterPtr& character, std::vector<Eng::Ref<Unit>> units,
                                  Eng::Transform& parent) override;

protected:
    virtual const Eng::Template& CrowdTemplate() const = 0;
    const TemplateSettings& templates() const { return *templates_; }

private:
    std::shared_ptr<TemplateSettings> templates_;
    // The container outlives its services.
    Eng::Container& container_;
};

// Spawns the `player` template.
class PlayerFactory final : public CharacterFactory {
public:
    using CharacterFactory::CharacterFactory;

protected:
    const Eng::Template& CrowdTemplate() const override { return templates().PlayerTemplate(); }
};

// Spawns the `bot` template.
class BotFactory final : public CharacterFactory {
public:
    using CharacterFactory::CharacterFactory;

protected:
    const Eng::Template& CrowdTemplate() const override { return templates().BotTemplate(); }
};

}  // namespace Halvren::Mobrush::Characters
