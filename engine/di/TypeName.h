// The text form of a C++ type: its qualified name with "." between the scopes.
#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Eng {

// "Vorn::Core::StartApp" becomes "Vorn.Core.StartApp"; template arguments keep their brackets
// ("Vorn.Flow.SignalWrapper<Vorn.Core.StartApp>"). Thread-safe.
std::string TypeName(std::type_index type);
inline std::string TypeName(const std::type_info& type) { return TypeName(std::type_index(type)); }

// The same, computed once per type.
template <class T>
const std::string& TypeName() {
    static const std::string name = TypeName(std::type_index(typeid(T)));
    return name;
}

}  // namespace Eng
