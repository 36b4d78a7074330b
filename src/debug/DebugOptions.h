// The lists of debug options the debug panel shows: sliders and switches.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "src/debug/RuntimeOption.h"
#include "src/debug/ToggleOption.h"

namespace Vorn::Debug {

// Options are added by the modules' start steps and kept for the run. Adding applies the
// option's remembered value at once (Init), so its effect holds from the start, not only once
// the panel shows it. In the Release flavour adding does nothing: the lists stay empty and
// no option takes effect. Main thread.
template <class TOption>
class DebugOptions {
public:
    explicit DebugOptions(bool acceptsOptions = Eng::Application::IsDebugFlavour())
        : acceptsOptions_(acceptsOptions) {}

    void AddOption(std::shared_ptr<TOption> option) {
        if (!acceptsOptions_ || !option) return;
        Options.push_back(option);
        option->Init();
    }

    bool acceptsOptions() const { return acceptsOptions_; }

    std::vector<std::shared_ptr<TOption>> Options;

private:
    bool acceptsOptions_;
};

class RuntimeOptions : public DebugOptions<RuntimeOption> {
public:
    using DebugOptions::DebugOptions;
};

class ToggleOptions : public DebugOptions<ToggleOption> {
public:
    using DebugOptions::DebugOptions;
};

}  // namespace Vorn::Debug
