// A button component that opens a window of type T when clicked.
#pragma once

#include <exception>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "engine/ui/Button.h"
#include "src/ui/UiBuilder.h"

namespace Vorn::Ui {

// Needs a Button on its object (added when it starts if missing). A click opens T on the
// Local root without a forced background, with Options() when they are given. A failure to
// open is logged; the click handler does not throw.
template <class T>
class WindowOpener : public Eng::Component, public Eng::IInjectable {
public:
    void Inject(Eng::Injector& injector) override { builder_ = injector.Resolve<UiBuilder>(); }

    virtual std::shared_ptr<IWindowOptions> Options() { return nullptr; }

    void Start() override {
        Eng::Button* button = GetComponent<Eng::Button>();
        if (!button) button = &gameObject().template AddComponent<Eng::Button>();
        button_ = button;
        Eng::Ref<WindowOpener> self(this);
        listener_ = button->onClick().AddListener([self] {
            if (WindowOpener* opener = self.Get()) opener->Open();
        });
    }

    void OnDestroy() override {
        if (Eng::Button* b = button_.Get()) b->onClick().RemoveListener(listener_);
    }

    // What a click does.
    void Open() {
        if (!builder_) {
            Eng::Log::Error("WindowOpener on " + gameObject().name() + " was not injected");
            return;
        }
        try {
            if (auto options = Options())
                builder_->template CreateWindowWithOptions<T>(options, UiRootType::Local, false);
            else
                builder_->template CreateWindow<T>(UiRootType::Local, nullptr, false);
        } catch (const std::exception& e) {
            Eng::Log::Exception(e);
        }
    }

private:
    std::shared_ptr<UiBuilder> builder_;
    Eng::Ref<Eng::Button> button_;
    Eng::ListenerId listener_;
};

}  // namespace Vorn::Ui
