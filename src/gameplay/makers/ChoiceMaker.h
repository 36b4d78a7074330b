// The player's and the bot's choice makers.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "src/gameplay/gates/IGateProvider.h"
#include "src/gameplay/makers/IChoiceMaker.h"

namespace Halvren::Mobrush::Makers {

// A positive choice acts on the chooser's own crowd, a negative one on the other crowd; the
// aimed choice goes to the gate provider.
class ChoiceMaker : public IChoiceMaker {
public:
    ChoiceMaker(Eng::Injector& injector, CharacterType chooser);

    void MakeChoice(const Choices::ChoicePtr& choice) override;
    CharacterType Chooser() const { return chooser_; }

private:
    std::shared_ptr<Gates::IGateProvider> gates_;
    CharacterType chooser_;
};

class PlayerChoiceMaker final : public ChoiceMaker {
public:
    explicit PlayerChoiceMaker(Eng::Injector& injector) : ChoiceMaker(injector, CharacterType::Player) {}
};

class BotChoiceMaker final : public ChoiceMaker {
public:
    explicit BotChoiceMaker(Eng::Injector& injector) : ChoiceMaker(injector, CharacterType::Bot) {}
};

}  // namespace Halvren::Mobrush::Makers
