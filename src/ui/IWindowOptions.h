// The marker contract of the option records handed to windows.
#pragma once

namespace Vorn::Ui {

// Option records derive from this; they are passed as std::shared_ptr<IWindowOptions>.
class IWindowOptions {
public:
    virtual ~IWindowOptions() = default;
};

}  // namespace Vorn::Ui
