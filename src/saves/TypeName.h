// Qualified type names in the dotted text form the save module's log lines and errors use.
#pragma once

#include <string>
#include <typeinfo>

namespace Vorn::Saves {

// "Vorn::Saves::LocalSaveWorker" becomes "Vorn.Saves.LocalSaveWorker".
std::string QualifiedTypeName(const std::type_info& type);

template <class T>
std::string QualifiedTypeName() {
    return QualifiedTypeName(typeid(T));
}

// The text form of an object: the qualified name of its dynamic type.
template <class T>
std::string TextForm(const T& object) {
    return QualifiedTypeName(typeid(object));
}

}  // namespace Vorn::Saves
