// EngineLocal<T>: one service object per running engine, created on first use.
#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace Eng {

// T is built as T(Engine&) the first time Get() is called while that engine runs, and lives
// until the engine's members are destroyed. T may have `void Shutdown()`, called by the
// engine's shutdown actions (before its scenes are unloaded): after that T must refuse new
// work, because scene objects that are destroyed later may still call it.
// Main thread only.
template <class T>
class EngineLocal {
public:
    static T& Get() {
        Engine& engine = Engine::Current();
        if (T* found = Find(&engine)) return *found;
        auto holder = std::make_shared<Holder>(engine);
        T& service = *holder->service;
        // The action owns the holder: it goes away with the engine's list of actions.
        engine.AddShutdownAction([holder] {
            if constexpr (requires(T& t) { t.Shutdown(); }) holder->service->Shutdown();
        });
        return service;
    }

    // The running engine's instance, or null when none was made (or no engine runs).
    static T* TryGet() {
        Engine* engine = Engine::TryCurrent();
        return engine ? Find(engine) : nullptr;
    }

private:
    struct Holder {
        explicit Holder(Engine& engine) : engine(&engine) {
            service = std::make_unique<T>(engine);
            instances().emplace_back(this->engine, service.get());
        }
        ~Holder() {
            std::erase_if(instances(), [&](const auto& e) { return e.second == service.get(); });
        }
        Engine* engine;
        std::unique_ptr<T> service;
    };

    static std::vector<std::pair<Engine*, T*>>& instances() {
        static std::vector<std::pair<Engine*, T*>> list;
        return list;
    }
    static T* Find(Engine* engine) {
        for (auto it = instances().rbegin(); it != instances().rend(); ++it)
            if (it->first == engine) return it->second;
        return nullptr;
    }
};

}  // namespace Eng
