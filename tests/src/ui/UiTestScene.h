// A UI scene for window tests: a canvas with a Local UI root, its background template, and
// test windows with a fader the test finishes by hand.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/UiBackground.h"
#include "src/ui/UiBuilder.h"
#include "src/ui/UiRoot.h"
#include "src/ui/Window.h"
#include "src/ui/WindowT.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Ui::Testing {

// Holds the fades until the test lets them finish.
class ManualFader : public UiFader {
public:
    // The callback is only stored, so whatever waits for the fade stays pending until the test
    // calls FinishIn or, for a fade out, FinishOut.
    void FadeIn(Finished f) override { pendingIn.push_back(std::move(f)); }
    void FadeOut(Finished f) override { pendingOut.push_back(std::move(f)); }
    void FinishIn() { Finish(pendingIn); }
    void FinishOut() { Finish(pendingOut); }
    std::vector<Finished> pendingIn, pendingOut;

private:
    // Runs each held callback once, in the order the fades were asked for. The list is moved out
    // first because a callback may start another fade on this fader, and a push_back into the list
    // being walked would invalidate the loop's iterators.
    static void Finish(std::vector<Finished>& list) {
        auto copy = std::move(list);
        // A fade started from inside a callback lands in this emptied list and waits for the next
        // Finish call.
        list.clear();
        for (auto& f : copy)
            if (f) f();
    }
};

// Records its events in order.
class EventLog {
public:
    // The listeners write into this log through a captured pointer, so the log must outlive the
    // events of the window it watches. One log may watch several windows; the name prefix, as in
    // "A:Opening", then shows how their events interleave.
    void Watch(Window& w, const std::string& name) {
        w.Opening().AddListener([this, name] { lines.push_back(name + ":Opening"); });
        w.Opened().AddListener([this, name] { lines.push_back(name + ":Opened"); });
        w.Closing().AddListener([this, name] { lines.push_back(name + ":Closing"); });
        w.Closed().AddListener([this, name] { lines.push_back(name + ":Closed"); });
    }
    std::vector<std::string> lines;
};

class PlainWindow : public Window {};

// Its registration in UiScene also sets showBackground, so the window has a background to click
// on.
class BackedWindow : public Window {
public:
    bool CloseOnBackgroundClick() const override { return true; }
};

class GlassWindow : public Window {
public:
    bool TransparentBack() const override { return true; }
};

class StaticWindow : public Window {
public:
    bool IsStatic() const override { return true; }
};

class PopWindow : public Window {
public:
    bool IsPopup() const override { return true; }
};

struct ScoreOptions : IWindowOptions {
    int score = 0;
};
// Shares only the base with ScoreOptions, so it is not the options type that ScoreWindow is
// declared with.
struct OtherOptions : IWindowOptions {};

class ScoreWindow : public WindowT<ScoreOptions> {
public:
    int prepared = 0;
    // May point at a list the test shares with other recorders, such as EventLog::lines, to place
    // Prepare among other events. Null means only the counter moves.
    std::vector<std::string>* order = nullptr;
    void Prepare() override {
        ++prepared;
        if (order) order->push_back("Prepare");
    }
};

// The scene and the builder of one test.
class UiScene {
public:
    UiScene() {
        // The cache is reached through a static call and not through this scene's builder, so it
        // is dropped before the scene registers its own templates.
        UiBuilder::ResetTemplateCache();
        Eng::Templates::Register("UI/Back", [](Eng::GameObject& root) {
            Eng::EnsureRectTransform(root).Stretch();
            root.AddComponent<Eng::Image>().SetColor({0, 0, 0, 0.6f});
            root.AddComponent<Eng::Button>();
            root.AddComponent<UiBackground>();
        });
        RegisterWindow<PlainWindow>("UI/PlainWindow");
        // The setup runs on the window after its component has been added to the template's root.
        RegisterWindow<BackedWindow>("UI/BackedWindow", [](Window& w) { w.showBackground = true; });
        RegisterWindow<GlassWindow>("UI/GlassWindow");
        RegisterWindow<StaticWindow>("UI/StaticWindow");
        RegisterWindow<PopWindow>("UI/PopWindow");
        RegisterWindow<ScoreWindow>("UI/ScoreWindow");

        Eng::GameObject& canvasObject = Eng::GameObject::Create("UiRoot");
        canvasObject.AddComponent<Eng::RectTransform>();
        canvasObject.AddComponent<Eng::Canvas>();
        root = &canvasObject.AddComponent<UiRoot>();
        Eng::GameObject& windows = Eng::GameObject::Create("Windows", canvasObject);
        Eng::EnsureRectTransform(windows).Stretch();
        Eng::GameObject& popups = Eng::GameObject::Create("PopUps", canvasObject);
        Eng::EnsureRectTransform(popups).Stretch();
        root->windowsParent = windows;
        root->popUpsParent = popups;
        // Must stay equal to the path under which the background template is registered above.
        root->back = "UI/Back";

        // Bound as a single instance and resolved after Start, so the tests hold the same builder
        // that the container hands to others.
        container.Bind<UiBuilder>().AsSingle();
        container.Start();
        builder = container.Resolve<UiBuilder>();
    }

    // A full-screen window template with a hand-finished fader unless told otherwise.
    template <class W>
    static void RegisterWindow(const std::string& path, std::function<void(Window&)> setUp = {},
                               bool manualFader = true) {
        // Captures by value because the template keeps this function after RegisterWindow has
        // returned.
        Eng::Templates::Register(path, [setUp, manualFader](Eng::GameObject& root) {
            Eng::EnsureRectTransform(root).Stretch();
            root.AddComponent<Eng::Image>();
            if (manualFader) root.AddComponent<ManualFader>();
            W& w = root.AddComponent<W>();
            if (setUp) setUp(w);
        });
    }

    // Only for windows whose template added a ManualFader, as every registration in the
    // constructor does by default.
    static ManualFader& FaderOf(Window& w) { return *w.gameObject().GetComponent<ManualFader>(); }

    // Declared first so that it exists before the constructor body creates game objects, and is
    // destroyed after the container and the builder.
    Eng::Testing::EngineHarness harness;
    Eng::Container container;
    std::shared_ptr<UiBuilder> builder;
    UiRoot* root = nullptr;
};

}  // namespace Vorn::Ui::Testing
