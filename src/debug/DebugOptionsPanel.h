// The debug sections listing the option lists: one view per option, and a reset control.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/di/Container.h"
#include "engine/di/Instantiation.h"
#include "engine/di/Lifecycle.h"
#include "engine/ui/RectTransform.h"
#include "src/debug/DebugOptions.h"
#include "src/debug/RuntimeOptionView.h"
#include "src/debug/ToggleOptionView.h"

namespace Vorn::Debug {

// A section whose option list (TOptions, from the container) is shown as one TView per option,
// made from `viewTemplate` through the container under the panel's own object, each given its
// option (TView::Init). The panel's rectangle grows by the view template's height per view, and
// `footer` (the row of the reset control) is moved after the views. With an empty list (always
// so in the Release flavour) the panel removes its own object when it starts. Main thread.
template <class TOptions, class TView>
class DebugOptionsPanel : public Eng::Component, public Eng::IInjectable {
public:
    // Set by the section template: the view template's resource path and the footer row.
    std::string viewTemplate;
    Eng::Ref<Eng::GameObject> footer;

    void Inject(Eng::Injector& injector) override {
        container_ = Eng::ContainerRef(injector.container());
        options_ = injector.Resolve<TOptions>();
    }

    void Start() override {
        if (!options_ || options_->Options.empty()) {
            Eng::Destroy(gameObject());
            return;
        }
        const Eng::Template* tpl = Eng::Templates::Find(viewTemplate);
        Eng::Container* container = container_.Get();
        if (!tpl || !container) {
            Eng::Log::Error("<color=red>No option view template \"" + viewTemplate + "\"</color>");
            return;
        }
        const Eng::RectTransform* viewRect = Eng::GetRectTransform(tpl->Prototype());
        const float viewHeight = viewRect ? viewRect->rect().height : 0.0f;
        std::size_t made = 0;
        for (const auto& option : options_->Options) {
            try {
                Eng::GameObject& view = Eng::InstantiateInjected(*container, *tpl, &transform());
                if (TView* v = view.GetComponent<TView>()) {
                    v->Init(option);
                    views_.emplace_back(v);
                }
                ++made;
            } catch (const std::exception& error) {
                Eng::Log::Exception(error);
            }
        }
        Eng::RectTransform& own = Eng::EnsureRectTransform(gameObject());
        own.SetSizeWithCurrentAnchors(1, own.rect().height + viewHeight * static_cast<float>(made));
        if (Eng::GameObject* f = footer.Get()) f->transform().SetAsLastSibling();
    }

    // Bound to the reset control: every view goes back to its option's default.
    void Reset() {
        for (const auto& ref : views_)
            if (TView* view = ref.Get()) view->ResetToDefault();
    }

    const std::vector<Eng::Ref<TView>>& views() const { return views_; }

private:
    Eng::ContainerRef container_;
    std::shared_ptr<TOptions> options_;
    std::vector<Eng::Ref<TView>> views_;
};

class RuntimeOptionsPanel : public DebugOptionsPanel<RuntimeOptions, RuntimeOptionView> {};
class ToggleOptionsPanel : public DebugOptionsPanel<ToggleOptions, ToggleOptionView> {};

}  // namespace Vorn::Debug
