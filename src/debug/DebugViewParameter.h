// Views an option can change, and the controllers that keep an option's value for a view that
// may not exist yet.
#pragma once

#include "engine/core/Object.h"

namespace Vorn::Debug {

class DebugButton;
class DebugPanel;

// A view with one adjustable parameter (the debug button's visibility, the panel's alpha).
template <class TValue>
class DebugViewParameter {
public:
    virtual ~DebugViewParameter() = default;
    virtual void ApplyValue(TValue value) = 0;
};

// Holds the latest value and the view that shows it, whichever comes first: setting either
// hands the stored value to the registered view at once. The view is held weakly; a view that
// died is forgotten. TView derives from Eng::Component and DebugViewParameter<TValue>. Main
// thread.
template <class TView, class TValue>
class DebugViewParameterController {
public:
    explicit DebugViewParameterController(TValue initial = TValue{}) : value_(initial) {}

    void SetInstance(TView* view) {
        instance_ = view;
        Synchronise();
    }
    // NOTE: the name is the framework's for every kind of value, not only for alphas.
    void SetNewAlpha(TValue value) {
        value_ = value;
        Synchronise();
    }

    TValue value() const { return value_; }
    TView* instance() const { return instance_.Get(); }

private:
    void Synchronise() {
        if (TView* view = instance_.Get()) view->ApplyValue(value_);
    }

    Eng::Ref<TView> instance_;
    TValue value_;
};

// Shown until an option says otherwise.
class DebugButtonVisibilityController : public DebugViewParameterController<DebugButton, bool> {
public:
    DebugButtonVisibilityController() : DebugViewParameterController(true) {}
};

// Opaque until an option says otherwise.
class DebugPanelAlphaController : public DebugViewParameterController<DebugPanel, float> {
public:
    DebugPanelAlphaController() : DebugViewParameterController(1.0f) {}
};

}  // namespace Vorn::Debug
