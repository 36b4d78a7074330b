// Creating windows, their backgrounds, and the list of open windows.
#include "src/ui/UiBuilder.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Instantiation.h"
#include "src/ui/InfoPopUp.h"

namespace Vorn::Ui {

namespace {

// Window type name -> the path of its loaded template, or "" when loading found nothing.
std::map<std::string, std::string>& TemplateCache() {
    static std::map<std::string, std::string> cache;
    return cache;
}

void DestroyBackground(const Eng::Ref<Eng::GameObject>& background) {
    if (Eng::GameObject* go = background.Get(); go && !go->destroyed()) Eng::Destroy(*go);
}

// Rides on a window that has a background and takes the background along when the window's
// object goes without closing (a pop-up that found its twin showing): left behind, the
// background would dim the screen and swallow taps for good.
class BackgroundTie : public Eng::Component {
public:
    explicit BackgroundTie(Eng::Ref<Eng::GameObject> background)
        : background_(std::move(background)) {}
    void OnDestroy() override { DestroyBackground(background_); }

private:
    Eng::Ref<Eng::GameObject> background_;
};

}  // namespace

UiBuilder::UiBuilder(Eng::Injector& injector) : container_(injector.container()) {}

void UiBuilder::ResetTemplateCache() { TemplateCache().clear(); }

UiRoot& UiBuilder::FindRoot(UiRootType rootType) const {
    for (UiRoot* root : Eng::Engine::Current().scenes().FindObjectsOfType<UiRoot>())
        if (root->Type() == rootType) return *root;
    throw std::runtime_error("Can not find UiRoot of type " +
                             std::string(Eng::EnumToName(rootType).value_or("?")));
}

const Eng::Template* UiBuilder::LoadTemplate(const std::string& name,
                                             bool (*hasWindow)(const Eng::GameObject&)) {
    auto& cache = TemplateCache();
    auto it = cache.find(name);
    // NOTE: the cache keeps paths, not template objects: re-registering a template replaces
    // the object behind its path.
    if (it != cache.end() && !it->second.empty())
        if (const Eng::Template* tpl = Eng::Templates::Find(it->second)) return tpl;
    const std::string path = "UI/" + name;
    Eng::Log::Info("loading " + path);
    const Eng::Template* tpl = Eng::Templates::Find(path);
    if (tpl && !hasWindow(tpl->Prototype())) tpl = nullptr;
    cache[name] = tpl ? path : std::string();
    return tpl;
}

Eng::GameObject& UiBuilder::InstantiateWindow(const Eng::Template& tpl, Eng::Transform* parent) {
    return Eng::InstantiateInjected(container_, tpl, parent);
}

void UiBuilder::Register(Window& window, UiRoot& root, Eng::Transform* parent, bool withBackground,
                         const std::shared_ptr<IWindowOptions>& options) {
    if (withBackground || window.ShowBack()) {
        try {
            AddBackground(window, root, parent);
        } catch (const std::exception& e) {
            // The window is made already: it opens without its background rather than being
            // left behind unopened and untracked.
            Eng::Log::Exception(e);
        }
    }

    if (options) window.ShowWithOptions(options);
    else window.Show();

    std::weak_ptr<State> weak = state_;
    Eng::Ref<Window> ref(window);
    window.Closing().AddListener([weak, ref] {
        if (auto state = weak.lock()) {
            auto& list = state->windows;
            list.erase(std::remove(list.begin(), list.end(), ref), list.end());
        }
    });
    state_->windows.push_back(ref);
}

void UiBuilder::AddBackground(Window& window, UiRoot& root, Eng::Transform* parent) {
    UiBackground& back = root.SpawnBackground(parent);
    // Directly behind the window: at its place among the siblings, which moves it one on.
    back.transform().SetSiblingIndex(window.transform().GetSiblingIndex());
    Eng::Ref<Window> self(window);
    if (window.CloseOnBackgroundClick()) back.ClickAction = [self] {
        if (Window* w = self.Get()) w->Close();
    };
    if (window.TransparentBack()) back.MakeTransparent();
    Eng::Ref<Eng::GameObject> backObject(back.gameObject());
    window.Closing().AddListener([backObject] { DestroyBackground(backObject); });
    window.gameObject().AddComponent<BackgroundTie>(backObject);
}

void UiBuilder::Prune() const {
    auto& list = state_->windows;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const Eng::Ref<Window>& w) {
                                  return !w.IsAlive() || w->gameObject().destroyed();
                              }),
               list.end());
}

bool UiBuilder::IsAnyWindowsOpened() const {
    Prune();
    return !state_->windows.empty();
}

std::vector<Eng::Ref<Window>> UiBuilder::CurrentWindows() const {
    Prune();
    return state_->windows;
}

void UiBuilder::ShowInfoPopUp(const std::string& text) {
    CreateWindowWithOptions<InfoPopUp>(std::make_shared<InfoPopUpOptions>(text), UiRootType::Local,
                                       false);
}

}  // namespace Vorn::Ui
