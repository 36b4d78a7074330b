// Text forms of types and objects in the save module's log lines and errors.
#pragma once

#include <string>
#include <typeinfo>

#include "engine/di/TypeName.h"

namespace Vorn::Saves {

template <class T>
std::string QualifiedTypeName() {
    return Eng::TypeName<T>();
}

// The text form of an object: the qualified name of its dynamic type.
template <class T>
std::string TextForm(const T& object) {
    return Eng::TypeName(typeid(object));
}

}  // namespace Vorn::Saves
