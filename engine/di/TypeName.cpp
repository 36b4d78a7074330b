// Demangling of type names into their dotted text form.
#include "engine/di/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Eng {

std::string TypeName(std::type_index type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string text = (status == 0 && demangled) ? demangled.get() : type.name();
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ':' && i + 1 < text.size() && text[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace Eng
