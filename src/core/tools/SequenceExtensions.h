// Looking up the first element of a list that matches, failing loudly when none does.
#pragma once

#include <stdexcept>
#include <utility>

namespace Vorn::Core {

// Raised by FirstMatching when no element matches: a lookup that the data was expected to
// satisfy (a settings list missing an entry, an enumerator without a handler).
class NoMatchingElement : public std::runtime_error {
public:
    NoMatchingElement() : std::runtime_error("Sequence contains no matching element") {}
};

// The first element of `range` (in its order) for which `predicate` holds. Throws
// NoMatchingElement when there is none.
template <class Range, class Predicate>
decltype(auto) FirstMatching(Range&& range, Predicate&& predicate) {
    for (auto&& element : range)
        if (predicate(element)) return (element);
    throw NoMatchingElement();
}

}  // namespace Vorn::Core
