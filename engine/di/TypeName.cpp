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

std::string ShortTypeName(std::string_view qualified) {
    static constexpr std::string_view kAnonymous = "(anonymous namespace)";
    std::string out;
    out.reserve(qualified.size());
    std::size_t nameStart = 0;  // where the name being read began in `out`
    for (std::size_t i = 0; i < qualified.size(); ++i) {
        const char c = qualified[i];
        if (c == '(' && qualified.substr(i).starts_with(kAnonymous)) {
            // A scope like any other, though it is written with spaces and brackets.
            out += kAnonymous;
            i += kAnonymous.size() - 1;
        } else if (c == '.') {
            out.erase(nameStart);  // what came before was a scope
        } else if (c == '<' || c == '>' || c == ',' || c == ' ' || c == '(' || c == ')' || c == '*' ||
                   c == '&' || c == '[' || c == ']') {
            out += c;
            nameStart = out.size();
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace Eng
