// Text form of configuration errors with their causes.
#include "src/configs/ConfigErrors.h"

namespace Vorn::Configs {

std::string ErrorText(const std::exception& error) {
    std::string text = error.what();
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        text += "\n ---> " + ErrorText(inner);
    } catch (...) {
        text += "\n ---> unknown error";
    }
    return text;
}

}  // namespace Vorn::Configs
