// The choice makers aim each choice by its sign before handing it to the gates.
#include "src/gameplay/makers/ChoiceMaker.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/src/gameplay/support/GameplayWorld.h"

namespace Halvren::Mobrush::Makers {
namespace {

using Choices::Choice;
using Choices::Operation;

// Notes what reaches the gates and with which target.
class GateRecorder final : public Gates::IGateProvider {
public:
    // The target is copied at the moment of the call, so a maker that aimed the choice after
    // handing it over would be recorded with the wrong side.
    void SetBooster(const Choice& choice) override { placed.emplace_back(choice.Operation(), choice.TargetCharacterType()); }
    // Reports no gate view and leaves the reference untouched; the makers are judged by what
    // reaches SetBooster.
    bool TryGetAvailableGateView(const Choice&, Eng::Ref<Gates::GateView>&) override { return false; }
    std::vector<std::pair<Operation, CharacterType>> placed;
};

// Both makers share one recorder, so the order of the list is the order of the four calls. The
// player's Divide is negative and goes to the bot, and the bot's Subtract goes to the player.
TEST(ChoiceMaker, EachSideAimsPositiveChoicesAtItselfAndNegativeOnesAtTheOther) {
    Testing::GameplayWorld world;
    auto gates = std::make_shared<GateRecorder>();
    auto& c = *world.container;
    c.Bind<Gates::IGateProvider>().FromInstance(gates);
    c.Bind<IChoiceMaker>().WithId(CharacterType::Player).To<PlayerChoiceMaker>().AsSingle();
    c.Bind<IChoiceMaker>().WithId(CharacterType::Bot).To<BotChoiceMaker>().AsSingle();
    c.Start();
    auto player = c.Resolve<IChoiceMaker>(CharacterType::Player);
    auto bot = c.Resolve<IChoiceMaker>(CharacterType::Bot);
    // Kept in a variable so that its target can be read after the call.
    const auto divide = std::make_shared<Choice>(Operation::Divide, 2);
    player->MakeChoice(std::make_shared<Choice>(Operation::Plus, 1));
    player->MakeChoice(divide);
    bot->MakeChoice(std::make_shared<Choice>(Operation::Multiply, 2));
    bot->MakeChoice(std::make_shared<Choice>(Operation::Subtract, 3));
    using P = std::pair<Operation, CharacterType>;
    EXPECT_EQ(gates->placed, (std::vector<P>{{Operation::Plus, CharacterType::Player},
                                             {Operation::Divide, CharacterType::Bot},
                                             {Operation::Multiply, CharacterType::Bot},
                                             {Operation::Subtract, CharacterType::Player}}));
    // The maker aims the very object it was given, so the caller's pointer sees the new target
    // too.
    EXPECT_EQ(divide->TargetCharacterType(), CharacterType::Bot);
    EXPECT_NE(player, bot);
}

}  // namespace
}  // namespace Halvren::Mobrush::Makers
