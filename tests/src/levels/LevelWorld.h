// A level module at work: a container with the module installed over small stand-ins for the
// saves and the input, a scene with the level parent and a UI root, and plain window
// templates whose buttons the tests press.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/core/scenes/GameSceneLoaded.h"
#include "src/gameplay/characters/CharacterBuilder.h"
#include "src/input/HotKeyDebug.h"
#include "src/input/IInputProvider.h"
#include "src/levels/GameWindow.h"
#include "src/levels/HomeWindow.h"
#include "src/levels/ILevelProvider.h"
#include "src/levels/LevelBasedInstaller.h"
#include "src/levels/LevelCompletedWindow.h"
#include "src/levels/LevelFailedWindow.h"
#include "src/levels/LevelProvider.h"
#include "src/levels/LevelState.h"
#include "src/levels/TemplateLevelParent.h"
#include "src/ui/UiBuilder.h"
#include "src/ui/UiRoot.h"
#include "tests/src/levels/LevelTestSupport.h"
#include "tests/support/EngineHarness.h"

namespace Halvren::LevelBased::Testing {

// Counts the switches; raises nothing.
class FakeInput : public Input::IInputProvider {
public:
    // The accessors return references to the members, so all subscribers share one event object
    // for as long as this input lives. Nothing in the class raises them.
    Input::PositionEvent& OnTap() override { return tap_; }
    Input::PositionEvent& OnPointerDown() override { return down_; }
    Input::PositionEvent& OnPointerMove() override { return move_; }
    Input::PositionEvent& OnPointerUp() override { return up_; }
    Input::DragEvent& OnDragStart() override { return dragStart_; }
    Input::DragEvent& OnDrag() override { return drag_; }
    Input::DragEvent& OnDragEnd() override { return dragEnd_; }
    Eng::Vec2 PointerPosition() const override { return {0.0f, 0.0f}; }
    // The count goes up even when the input is already enabled, so a test can tell a repeated call
    // from a single one, which the flag alone would hide.
    void Enable() override {
        enabled = true;
        ++switches;
    }
    void Disable() override {
        enabled = false;
        ++switches;
    }
    bool enabled = true;
    int switches = 0;

private:
    Input::PositionEvent tap_, down_, move_, up_;
    Input::DragEvent dragStart_, drag_, dragEnd_;
};

// The window templates a level flow opens, as bare as they can be: a full-screen window with
// its label or button. They fade at once.
inline void RegisterTestWindows() {
    // Done before the registrations, so that a template remembered from an earlier world does not
    // stand in for the ones below.
    Vorn::Ui::UiBuilder::ResetTemplateCache();
    // The registered functions run long after this function has returned, so they capture these
    // helpers by value; a reference would dangle.
    auto fullScreen = [](Eng::GameObject& root) {
        Eng::EnsureRectTransform(root).Stretch();
        root.AddComponent<Eng::Image>();
    };
    // The explicit return type is needed: without it the lambda would return a Button by value,
    // and the window would not get the component that sits on the object.
    auto button = [](Eng::GameObject& root, const char* name) -> Eng::Button& {
        Eng::GameObject& object = root.CreateChild(name);
        Eng::RectTransform& rect = Eng::EnsureRectTransform(object);
        rect.SetSizeDelta({300.0f, 120.0f});
        object.AddComponent<Eng::Image>();
        return object.AddComponent<Eng::Button>();
    };
    Eng::Templates::Register("UI/HomeWindow", [fullScreen](Eng::GameObject& root) {
        fullScreen(root);
        // The button is on the root itself, so the full-screen image is the start control. The
        // other windows carry theirs on a child.
        Eng::Button& start = root.AddComponent<Eng::Button>();
        auto& window = root.AddComponent<HomeWindow>();
        window.startControl = start;
        Eng::GameObject& label = root.CreateChild("LevelNumber");
        Eng::EnsureRectTransform(label);
        window.levelNumber = label.AddComponent<Eng::Text>();
    });
    Eng::Templates::Register("UI/GameWindow", [](Eng::GameObject& root) {
        Eng::EnsureRectTransform(root).Stretch();
        root.AddComponent<GameWindow>();
    });
    Eng::Templates::Register("UI/LevelCompletedWindow", [fullScreen, button](Eng::GameObject& root) {
        fullScreen(root);
        Eng::Button& next = button(root, "Next");
        root.AddComponent<LevelCompletedWindow>().nextButton = next;
    });
    Eng::Templates::Register("UI/LevelFailedWindow", [fullScreen, button](Eng::GameObject& root) {
        fullScreen(root);
        Eng::Button& restart = button(root, "Restart");
        root.AddComponent<LevelFailedWindow>().restartButton = restart;
    });
    // The scene template below refers to this path as the UI root's `back`, so the two strings
    // must stay the same.
    Eng::Templates::Register("UI/TestBackground", [](Eng::GameObject& root) {
        Eng::EnsureRectTransform(root).Stretch();
        root.AddComponent<Eng::Image>();
        root.AddComponent<Eng::Button>();
        root.AddComponent<Vorn::Ui::UiBackground>();
    });
}

class LevelWorld {
public:
    // Levels: 1 the tutorial on "meadow", 2 on "meadow", 3 on "field", 4 on a missing area.
    // `bindMore` adds other modules' bindings before the container starts.
    explicit LevelWorld(LevelSettings settings = {}, LevelFlowSteps steps = {},
                        const std::function<void(Eng::Container&)>& bindMore = {})
        : installer(std::move(steps)),
          configs(Configs({"t"}, {"m1", "m2", "m3"},
                          {Record("t", "meadow"), Record("m1", "meadow"), Record("m2", "field"),
                           Record("m3", "desert")},
                          settings)) {
        // The order of the steps matters. Window templates and shared instances come first, then
        // the installer is injected before it installs its bindings, then the extra bindings
        // follow. Only after that does the container start, and the scene is created last, once
        // the object hook can inject it.
        RegisterTestWindows();
        container = std::make_unique<Eng::Container>();
        container->BindInstance(bus);
        bus->DeclareSignal<Flow::GameSceneLoaded>();  // the flow module's
        container->BindInstance(configs);
        container->Bind<Vorn::Saves::ISaveScheduler>().FromInstance(scheduler);
        container->Bind<Vorn::Saves::ISaveablesRegistry>().FromInstance(registry);
        container->Bind<Input::IInputProvider>().FromInstance(input);
        // The real class is bound here, over the fake input bound above.
        container->BindInterfacesTo<Input::HotKeyDebug, Input::IHotKeyDebug>().AsSingle();
        container->Bind<Vorn::Ui::UiBuilder>().AsSingle();
        // The gameplay module's: the crowd owners of every built level.
        container->Bind<Mobrush::ICharacterBuilder>().To<Mobrush::CharacterBuilder>().AsSingle();
        container->Inject(installer);
        installer.InstallBindings();
        // An empty std::function converts to false; calling it would throw std::bad_function_call.
        if (bindMore) bindMore(*container);
        container->Start();
        // Lets the container inject objects the engine creates, including the scene below and the
        // areas placed later. The hook keeps `this`, which holds because a LevelWorld can be
        // neither copied nor moved: it has a unique_ptr and its own destructor.
        harness.engine().SetObjectHook([this](Eng::GameObject& root) { container->InjectGameObject(root); });

        Eng::Templates::Register("Test/LevelScene", [](Eng::GameObject& root) {
            root.CreateChild("Level").AddComponent<TemplateLevelParent>();
            Eng::GameObject& canvas = root.CreateChild("UI");
            canvas.AddComponent<Eng::RectTransform>();
            canvas.AddComponent<Eng::Canvas>();
            auto& ui = canvas.AddComponent<Vorn::Ui::UiRoot>();
            Eng::GameObject& windows = canvas.CreateChild("Windows");
            Eng::EnsureRectTransform(windows).Stretch();
            // Windows and pop-ups share one parent, so the scene needs no second layer.
            ui.windowsParent = windows;
            ui.popUpsParent = windows;
            ui.back = "UI/TestBackground";
        });
        scene = Eng::Instantiate("Test/LevelScene");
        harness.RunFrames(1);
    }
    ~LevelWorld() {
        // The engine goes first, while the container that its object hook points to still exists.
        // Left to the members' own order, the container would be destroyed long before the
        // harness.
        harness.Shutdown();
        container.reset();
    }

    // Sets the current level by the same path as a loaded save, so no save is scheduled.
    // Restore(3) makes the level on "field" current.
    void Restore(int level) {
        LevelSave save;
        save.Level = level;
        provider().Deserialize(save, Eng::UtcTime{});
    }
    LevelProvider& provider() {
        // The cast reaches Deserialize and the other members of the concrete class. It requires
        // the module to bind ILevelProvider to a LevelProvider, since the result is dereferenced
        // at once.
        return *std::dynamic_pointer_cast<LevelProvider>(container->Resolve<ILevelProvider>());
    }
    LevelState state() { return container->Resolve<ILevelStateProvider>()->CurrentState(); }
    // Found by name, so "Level" must match the child created in the scene template.
    TemplateLevelParent& parent() { return *scene->Find("Level")->GetComponent<TemplateLevelParent>(); }
    template <class W>
    std::vector<W*> Windows() {
        std::vector<W*> found;
        // The cast does the filtering: a window of another type, or an entry whose Get gives null,
        // yields null and is skipped.
        for (const auto& window : container->Resolve<Vorn::Ui::UiBuilder>()->CurrentWindows())
            if (auto* w = dynamic_cast<W*>(window.Get())) found.push_back(w);
        return found;
    }
    template <class W>
    W* Open() {
        auto found = Windows<W>();
        // Null when no such window is current; with several of them, the first in the builder's
        // order.
        return found.empty() ? nullptr : found.front();
    }
    template <class S>
    void Fire(S signal = {}) {
        bus->Fire(signal);
    }
    // Counts the firings of S from now on.
    template <class S>
    std::shared_ptr<int> Count() {
        // The callback and the test share ownership, so the number stays readable whichever of
        // them goes first. Each call adds a subscription with its own counter, and earlier firings
        // are not included.
        auto count = std::make_shared<int>(0);
        bus->Subscribe<S>([count] { ++*count; });
        return count;
    }

    // Kept first so that it is destroyed last: the two areas below unregister their templates in
    // their destructors.
    Eng::Testing::EngineHarness harness;
    TestArea meadow{"meadow"};
    TestArea field{"field"};
    LevelBasedInstaller installer;
    std::shared_ptr<LevelBasedConfigs> configs;
    std::shared_ptr<Eng::SignalBus> bus = std::make_shared<Eng::SignalBus>();
    std::shared_ptr<CountingScheduler> scheduler = std::make_shared<CountingScheduler>();
    std::shared_ptr<Vorn::Saves::SaveablesRegistry> registry = std::make_shared<Vorn::Saves::SaveablesRegistry>();
    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
    // Declared after the bus, configuration, scheduler, registry and input that are bound into it,
    // so these exist before it and outlast it.
    std::unique_ptr<Eng::Container> container;
    Eng::Ref<Eng::GameObject> scene;
};

}  // namespace Halvren::LevelBased::Testing
