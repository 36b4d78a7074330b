// The one service that creates windows on the scene's UI roots and tracks the open ones.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/di/Container.h"
#include "engine/di/TypeName.h"
#include "src/ui/IWindowOptions.h"
#include "src/ui/IWindowsChecker.h"
#include "src/ui/UiBackground.h"
#include "src/ui/UiRoot.h"
#include "src/ui/UiRootType.h"
#include "src/ui/Window.h"
#include "src/ui/WindowNotFoundException.h"

namespace Vorn::Ui {

// CreateWindow<T>(rootType, options, withBackground):
//   1. the first UiRoot of the open scenes with that type, else std::runtime_error
//      "Can not find UiRoot of type {Global|Local}";
//   2. the template "UI/" + T's name (without namespace) from the shared template cache,
//      loaded on first use with the info line "loading UI/<name>"; a template whose root has
//      no T counts as missing; none: WindowNotFoundException "Can't find window prefab for: ";
//   3. instantiated (with injection) under the root's pop-ups parent when the template's
//      window is a pop-up, else under its windows parent;
//   4. with a background when asked for or when the window's ShowBack is set: spawned under the
//      same parent directly behind the window, closing the window on its click when the window
//      wants that, transparent when it wants that, destroyed as soon as the window starts
//      closing, or with the window when it goes without closing (a background that cannot be
//      made is logged; the window opens without it);
//   5. ShowWithOptions(options) when options are given, else Show();
//   6. open from now until its Closing event.
// Main thread only.
class UiBuilder : public IWindowsChecker {
public:
    explicit UiBuilder(Eng::Injector& injector);

    template <class T>
    T& CreateWindow(UiRootType rootType, std::shared_ptr<IWindowOptions> options = nullptr,
                    bool withBackground = false);
    template <class T>
    T& CreateWindowWithOptions(std::shared_ptr<IWindowOptions> options,
                               UiRootType rootType = UiRootType::Local, bool withBackground = false) {
        return CreateWindow<T>(rootType, std::move(options), withBackground);
    }
    // An InfoPopUp with the text, on the Local root, without a forced background.
    void ShowInfoPopUp(const std::string& text);

    bool IsAnyWindowsOpened() const override;
    // The open windows in creation order. Windows destroyed without closing (a pop-up that
    // found its twin) are dropped from the list.
    std::vector<Eng::Ref<Window>> CurrentWindows() const;

    // The short name of a window type, as its template is named.
    template <class T>
    static std::string WindowName() {
        return Eng::ShortTypeName<T>();
    }
    // Forgets every loaded template (the cache is shared by all builders for the whole run;
    // a test that needs a fresh run calls this).
    static void ResetTemplateCache();

private:
    struct State {
        std::vector<Eng::Ref<Window>> windows;
    };

    UiRoot& FindRoot(UiRootType rootType) const;
    // The cached template of a window type, loaded when absent; null when there is none.
    // `hasWindow` tells whether a template's root carries the window type.
    static const Eng::Template* LoadTemplate(const std::string& name,
                                             bool (*hasWindow)(const Eng::GameObject&));
    Eng::GameObject& InstantiateWindow(const Eng::Template& tpl, Eng::Transform* parent);
    void Register(Window& window, UiRoot& root, Eng::Transform* parent, bool withBackground,
                  const std::shared_ptr<IWindowOptions>& options);
    void AddBackground(Window& window, UiRoot& root, Eng::Transform* parent);
    void Prune() const;

    // The container outlives the services it made.
    Eng::Container& container_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

template <class T>
T& UiBuilder::CreateWindow(UiRootType rootType, std::shared_ptr<IWindowOptions> options,
                           bool withBackground) {
    static_assert(std::is_base_of_v<Window, T>, "CreateWindow makes windows");
    UiRoot& root = FindRoot(rootType);
    const std::string name = WindowName<T>();
    const Eng::Template* tpl = LoadTemplate(
        name, [](const Eng::GameObject& go) { return go.GetComponent<T>() != nullptr; });
    if (!tpl) throw WindowNotFoundException("Can't find window prefab for: " + name);
    const bool popup = tpl->Prototype().GetComponent<T>()->IsPopup();
    Eng::Transform* parent = popup ? root.PopUpsParent() : root.WindowsParent();
    Eng::GameObject& made = InstantiateWindow(*tpl, parent);
    T* window = made.GetComponent<T>();
    Register(*window, root, parent, withBackground, options);
    return *window;
}

}  // namespace Vorn::Ui
