// Answers whether any window is open.
#pragma once

namespace Vorn::Ui {

class IWindowsChecker {
public:
    virtual ~IWindowsChecker() = default;
    virtual bool IsAnyWindowsOpened() const = 0;
};

}  // namespace Vorn::Ui
