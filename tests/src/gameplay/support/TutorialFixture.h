// The tutorial level for the gameplay tests: an area with the tutorial's stop line, the bot's
// decision timer of the game scene, and the game window's choice panel with the tutorial's
// view, opened when the level starts as the level flow opens it. The choice makers record
// what they are given; the bot's generator counts its decisions.
#pragma once

#include <memory>
#include <vector>

#include "content/gameplay/GameplayContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/gameplay/choices/ChoicePairProvider.h"
#include "src/gameplay/choices/IChooseGenerator.h"
#include "src/gameplay/makers/BotDecisionTimer.h"
#include "src/gameplay/makers/IChoiceMaker.h"
#include "src/gameplay/makers/Timer.h"
#include "src/gameplay/panel/ChoicesPanelView.h"
#include "src/gameplay/tutorial/TutorialLevel.h"
#include "src/gameplay/tutorial/TutorialView.h"
#include "tests/src/gameplay/support/AreaFixture.h"
#include "tests/src/gameplay/support/PanelFixture.h"

namespace Halvren::Mobrush::Testing {

class RecordingMaker final : public Makers::IChoiceMaker {
public:
    void MakeChoice(const Choices::ChoicePtr& choice) override { made.push_back(choice); }
    std::vector<Choices::ChoicePtr> made;
};

class CountingGenerator final : public Choices::IChooseGenerator {
public:
    Choices::ChoicePair Generate() override {
        ++decisions;
        return Choices::ChoicePair(std::make_shared<Choices::Choice>(Choices::Operation::Plus, 1),
                                   std::make_shared<Choices::Choice>(Choices::Operation::Subtract, 1));
    }
    int decisions = 0;
};

class TutorialWorld {
public:
    // The crowds run at 2 per second (0.04 a frame) from z = 0, the stop line across them at
    // `stopLineZ`; the gates and the finish lie far beyond.
    explicit TutorialWorld(bool tutorialWatched, float stopLineZ = 6.0f) {
        Eng::Preferences::SetString("local:TutorialWatched", tutorialWatched ? "True" : "False");
        world.CopyShippedSettings("OperationSettingsData");
        BindCrowds(world);
        areas = BindAssembly(world);
        auto& c = *world.container;
        c.BindInterfacesAndSelfTo<Choices::OperationSettings>().AsSingle();
        c.Bind<Choices::RandomChoiceFactory>().AsSingle();
        c.BindInterfacesAndSelfTo<Choices::ChoicePairProvider, Choices::IChoicePairProvider>().AsSingle();
        c.Bind<Makers::IChoiceMaker>().WithId(CharacterType::Player).FromInstance(player);
        c.Bind<Makers::IChoiceMaker>().WithId(CharacterType::Bot).FromInstance(bot);
        c.Bind<Choices::IChooseGenerator>().FromInstance(generator);
        BindTapSounds(world);
        world.UseLevel(10, 2);
        c.Start();

        Eng::GameObject& scene = Eng::GameObject::Create("GameScene");
        scene.SetActive(false);
        decisions = ::Mobrush::Content::Gameplay::AddBotDecisionTimer(scene);
        timer = decisions->timer;
        c.InjectGameObject(scene);
        scene.SetActive(true);

        AreaLayout layout = WithGates({60.0f});
        layout.finishZ = 80.0f;
        layout.stopLineZ = stopLineZ;
        level = &PlaceArea(world, *areas, layout);
        tutorial = *level->gameObject().GetComponent<Tutorial::TutorialLevel>();

        window = Eng::GameObject::Create("GameWindow");
        window->SetActive(false);
        window->AddComponent<Eng::RectTransform>();
        window->AddComponent<Eng::Canvas>();
        panel = ::Mobrush::Content::Gameplay::AddChoicesPanel(*window);
        view = ::Mobrush::Content::Gameplay::AddTutorialView(window->CreateChild("Tutorial"), *panel);
        c.InjectGameObject(*window);
        // By pointer: a handler holding the bus that holds it would keep both alive for ever.
        world.bus->Subscribe<LevelBased::LevelStarted>([w = &window] {
            if (auto* object = w->Get()) object->SetActive(true);
        });
        world.harness.RunFrames(1);
    }

    // The hint is on the positive button: the slow-down came 1 s of real time after the start.
    bool RunUntilHinted(int maxFrames = 200) {
        return world.harness.RunUntil([&] { return static_cast<bool>(view->handObject()); }, maxFrames);
    }
    Panel::ChoiceView& Positive() const { return *view->GetPositiveChoice(); }
    Panel::ChoiceView& Negative() const { return *view->GetNegativeChoice(); }
    static void Tap(Panel::ChoiceView& choice) { choice.choiceButton->Press(); }

    Characters::CharacterMovement& Movement(CharacterType type) const {
        return *(type == CharacterType::Player ? level->Player() : level->Bot())->characterMovement;
    }
    float Z(CharacterType type) const {
        return (type == CharacterType::Player ? level->Player() : level->Bot())->root->position().z;
    }
    static std::string StoredFlag() { return Eng::Preferences::GetString("local:TutorialWatched"); }

    GameplayWorld world;
    std::shared_ptr<RecordingMaker> player = std::make_shared<RecordingMaker>();
    std::shared_ptr<RecordingMaker> bot = std::make_shared<RecordingMaker>();
    std::shared_ptr<CountingGenerator> generator = std::make_shared<CountingGenerator>();
    Eng::Ref<LevelBased::TemplateLevelParent> areas;
    Eng::Ref<Makers::BotDecisionTimer> decisions;
    Eng::Ref<Makers::Timer> timer;
    Assembly::MobrushLevel* level = nullptr;
    Eng::Ref<Tutorial::TutorialLevel> tutorial;
    Eng::Ref<Eng::GameObject> window;
    Eng::Ref<Panel::ChoicesPanelView> panel;
    Eng::Ref<Tutorial::TutorialView> view;
};

}  // namespace Halvren::Mobrush::Testing
