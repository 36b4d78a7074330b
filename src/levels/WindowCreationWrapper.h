// The flow step that opens a window.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "src/core/flow/Command.h"
#include "src/ui/UiBuilder.h"

namespace Halvren::LevelBased {

// Opens a window of type W on the Local UI root, without options, unless one of the UI
// builder's open windows is a W already; completes at once either way (it does not wait for
// the window to close).
template <class W>
class WindowCreationWrapper : public Vorn::Core::Command {
public:
    void Inject(Eng::Injector& injector) { builder_ = injector.Resolve<Vorn::Ui::UiBuilder>(); }

    Eng::Task<> Execute() override {
        for (const auto& window : builder_->CurrentWindows()) {
            if (dynamic_cast<W*>(window.Get()) != nullptr) return Eng::CompletedTask();
        }
        builder_->CreateWindow<W>(Vorn::Ui::UiRootType::Local);
        return Eng::CompletedTask();
    }

private:
    std::shared_ptr<Vorn::Ui::UiBuilder> builder_;
};

}  // namespace Halvren::LevelBased
