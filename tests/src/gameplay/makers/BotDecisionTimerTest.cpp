// The bot's decisions run from the level start to its ending, a positive then a negative
// choice of the generator at every period.
#include "src/gameplay/makers/BotDecisionTimer.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/src/gameplay/support/GameplayWorld.h"

namespace Halvren::Mobrush::Makers {
namespace {

using Choices::Choice;
using Choices::ChoicePair;
using Choices::Operation;

// Replaces both ends of BotDecisionTimer: this generator supplies numbered pairs, and Maker keeps
// the text of each choice it is given. The fixture binds the two, builds the timer's object and
// injects it; the tests then start or end the level and step frames. As every pair carries its
// running count, the recorded text shows the order inside a pair and the decision it came from.
class Generator final : public Choices::IChooseGenerator {
public:
    ChoicePair Generate() override {
        ++decisions;
        return ChoicePair(std::make_shared<Choice>(Operation::Multiply, decisions),
                          std::make_shared<Choice>(Operation::Subtract, decisions));
    }
    int decisions = 0;
};

class Maker final : public IChoiceMaker {
public:
    void MakeChoice(const Choices::ChoicePtr& choice) override { made.push_back(choice->ToString()); }
    std::vector<std::string> made;
};

class BotDecisionTimerTest : public ::testing::Test {
protected:
    BotDecisionTimerTest() {
        auto& c = *world.container;
        c.Bind<Choices::IChooseGenerator>().FromInstance(generator);
        c.Bind<IChoiceMaker>().WithId(CharacterType::Bot).FromInstance(maker);
        c.Start();
        Eng::GameObject& object = Eng::GameObject::Create("BotDecisionTimer");
        // The object stays inactive until its fields are set and its dependencies injected, so
        // activation finds both in place.
        object.SetActive(false);
        timer = &object.AddComponent<Timer>();
        timer->maxTime = 0.2f;
        // With no random share the period stays at exactly 0.2 s, which the frame counts in the
        // tests rely on.
        timer->randomPercent = 0.0f;
        decisions = &object.AddComponent<BotDecisionTimer>();
        decisions->timer = *timer;
        c.InjectGameObject(object);
        object.SetActive(true);
        world.harness.RunFrames(1);
    }
    Testing::GameplayWorld world;
    // Member initialisers run before the constructor body, so the generator and the maker already
    // exist when they are bound there.
    std::shared_ptr<Generator> generator = std::make_shared<Generator>();
    std::shared_ptr<Maker> maker = std::make_shared<Maker>();
    Timer* timer = nullptr;
    BotDecisionTimer* decisions = nullptr;
};

TEST_F(BotDecisionTimerTest, PlacesAPositiveThenANegativeChoiceEveryPeriodOfARunningLevel) {
    // These 0.6 s would hold three periods if the timer ran before the level started.
    world.harness.RunFrames(30);
    EXPECT_TRUE(maker->made.empty());
    world.StartLevel();
    // The third period would end at 0.6 s, so stopping at 0.5 s keeps clear of it by five frames.
    world.harness.RunFrames(25);  // half a second: two periods
    EXPECT_EQ(maker->made, (std::vector<std::string>{"Operation = Multiply, Number = 1", "Operation = Subtract, Number = 1",
                                                     "Operation = Multiply, Number = 2", "Operation = Subtract, Number = 2"}));
    world.bus->Fire<LevelBased::LevelEnding>();
    world.harness.RunFrames(30);
    EXPECT_EQ(generator->decisions, 2);
}

TEST_F(BotDecisionTimerTest, MakesItselfAvailableWhileItLives) {
    EXPECT_EQ(world.container->Resolve<BotDecisionTimer>().Get(), decisions);
    // This destroys the components behind the fixture's raw pointers, so from here on only the
    // generator's own count is read.
    Eng::DestroyImmediate(decisions->gameObject());
    EXPECT_FALSE(world.container->TryResolve<BotDecisionTimer>());
    world.StartLevel();
    world.harness.RunFrames(30);
    EXPECT_EQ(generator->decisions, 0);
}

}  // namespace
}  // namespace Halvren::Mobrush::Makers
