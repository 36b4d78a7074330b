// The text form of a C++ type: its qualified name with "." between the scopes.
#pragma once

#include <string>
#include <string_view>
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

// A type's own name without the scopes around it, from its text form: "Vorn.Ui.HomeWindow"
// gives "HomeWindow", a nested class "Outer.Inner" gives "Inner", and template arguments are
// shortened the same way ("Vorn.Ui.Window<Game.Holder>" gives "Window<Holder>"). The one
// helper for resource paths and object names made from type names.
std::string ShortTypeName(std::string_view qualified);

template <class T>
const std::string& ShortTypeName() {
    static const std::string name = ShortTypeName(TypeName<T>());
    return name;
}

}  // namespace Eng
