// The level module's debug hot keys: Ctrl + Alt + F fails, C completes, R restarts the level.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/input/Key.h"
#include "src/input/DebugAction.h"
#include "src/levels/LevelSignals.h"

namespace Halvren::LevelBased {

// Fires S when run, after the line "<color=cyan>HotKey '<key>': <name> </color>". The
// registry injects the signal bus when the action is registered.
template <class S>
class LevelSignalHotKey : public Input::KeyboardAction, public Eng::IInjectable {
public:
    LevelSignalHotKey(Eng::Input::Key key, std::string name) : key_(key), name_(std::move(name)) {}

    void Inject(Eng::Injector& injector) override { bus_ = injector.Resolve<Eng::SignalBus>(); }
    Eng::Input::Key Key() const override { return key_; }
    const std::string& Name() const { return name_; }

    std::function<void()> Action() const override {
        return [this, bus = bus_] {
            LogRun(name_);
            if (bus) bus->Fire<S>();
        };
    }

private:
    Eng::Input::Key key_;
    std::string name_;
    std::shared_ptr<Eng::SignalBus> bus_;
};

class LevelFailAction final : public LevelSignalHotKey<LevelFailing> {
public:
    LevelFailAction() : LevelSignalHotKey(Eng::Input::Key::F, "LevelFailAction") {}
};

class LevelCompleteAction final : public LevelSignalHotKey<LevelCompleting> {
public:
    LevelCompleteAction() : LevelSignalHotKey(Eng::Input::Key::C, "LevelCompleteAction") {}
};

class LevelRestartAction final : public LevelSignalHotKey<LevelRestarting> {
public:
    LevelRestartAction() : LevelSignalHotKey(Eng::Input::Key::R, "LevelRestartAction") {}
};

}  // namespace Halvren::LevelBased
