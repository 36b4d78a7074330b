// Debug hot keys: an action with a trigger test, and the keyboard and mouse triggers.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/input/Key.h"

namespace Halvren::Input {

// A debug hot key. The registry injects it when registered (a concrete action that needs
// collaborators implements Eng::IInjectable).
class DebugAction {
public:
    virtual ~DebugAction() = default;
    // Whether the hot key was hit in this frame.
    virtual bool IsTriggered() const = 0;
    // What it does.
    virtual std::function<void()> Action() const = 0;
};

// Ctrl + Alt + `Key`: either Ctrl key and either Alt key held, and `Key` pressed this frame.
class KeyboardAction : public DebugAction {
public:
    virtual Eng::Input::Key Key() const = 0;
    bool IsTriggered() const override;

protected:
    // The hot key's log line when it runs: "<color=cyan>HotKey 'F': <name> </color>".
    void LogRun(std::string_view actionName) const;
};

// A mouse press in this frame while every key of `Keys` is held (none by default).
class MouseClickAction : public DebugAction {
public:
    virtual std::vector<Eng::Input::Key> Keys() const { return {}; }
    bool IsTriggered() const override;
};

// As MouseClickAction, with the left button pressed in this frame.
class LeftMouseClickAction : public MouseClickAction {
public:
    bool IsTriggered() const override;
};

}  // namespace Halvren::Input
