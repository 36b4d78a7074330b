// Windows that take a typed options record.
#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/di/TypeName.h"
#include "src/ui/Window.h"

namespace Vorn::Ui {

// The typed form of Window (the name Window<T> is taken by the base class in C++).
// ShowWithOptions takes the given record, or DefaultOptions() when none is given; a record
// of type T is stored in Options(), then the window is shown and Prepare() runs. A record of
// another type logs an error and the window is not shown. A window shown with Show() alone
// never runs Prepare() and keeps empty Options().
template <class T>
class WindowT : public Window {
    static_assert(std::is_base_of_v<IWindowOptions, T>, "options records derive from IWindowOptions");
    static_assert(std::is_default_constructible_v<T>, "options records have a parameterless constructor");

public:
    const std::shared_ptr<T>& Options() const { return options_; }

    virtual std::shared_ptr<T> DefaultOptions() { return std::make_shared<T>(); }
    virtual bool ViewModelRequired() const { return true; }
    // Called after the window was shown with options.
    virtual void Prepare() {}

    void ShowWithOptions(std::shared_ptr<IWindowOptions> options) final {
        std::shared_ptr<IWindowOptions> given = options ? std::move(options) : DefaultOptions();
        auto typed = std::dynamic_pointer_cast<T>(given);
        if (!given) {
            Eng::Log::Error("Error while opening window " + Describe() + ": options must have type " +
                            Eng::TypeName<T>() + " but have none");
            return;
        }
        if (!typed) {
            const IWindowOptions& record = *given;
            Eng::Log::Error("Error while opening window " + Describe() + ": options must have type " +
                            Eng::TypeName<T>() + " but have " + Eng::TypeName(typeid(record)));
            return;
        }
        options_ = std::move(typed);
        Show();
        Prepare();
    }

private:
    std::shared_ptr<T> options_;
};

}  // namespace Vorn::Ui
