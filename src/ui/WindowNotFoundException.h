// The error of a window type that has no template.
#pragma once

#include <stdexcept>
#include <string>

namespace Vorn::Ui {

class WindowNotFoundException : public std::runtime_error {
public:
    explicit WindowNotFoundException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Vorn::Ui
