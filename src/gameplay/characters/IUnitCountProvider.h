// The single store of the two crowds' unit counts, and its change notification.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/input/ListenerList.h"
#include "src/levels/Character.h"

namespace Halvren::Mobrush::Characters {

using CharacterPtr = std::shared_ptr<Character>;

// Listeners get the crowd that changed and the signed change that was applied. They run
// synchronously inside the call that changed the count, in the order they subscribed; the
// list is swapped atomically, so a listener added or removed while a change is announced
// takes effect from the next change.
using AmountChangedEvent = Eng::Input::ListenerList<const CharacterPtr&, std::int32_t>;

// The count of a crowd is the truth of the game: gates and fights change it, the crowd views
// and labels follow it. Main thread.
class IUnitCountProvider {
public:
    virtual ~IUnitCountProvider() = default;

    virtual AmountChangedEvent& OnAmountChanged() = 0;

    // The count falls by `amount` clamped to [0, count]; listeners get minus the clamped
    // amount, also when it is 0.
    virtual void Take(const CharacterPtr& character, std::int32_t amount) = 0;
    // The count grows by `amount`, not clamped (a negative amount lowers it); listeners get
    // `amount`.
    virtual void Add(const CharacterPtr& character, std::int32_t amount) = 0;
    // The count becomes 0; listeners get minus the previous count.
    virtual void TakeAllFor(const CharacterPtr& character) = 0;
    virtual std::int32_t GetByType(CharacterType type) const = 0;
    // Both counts 0, nobody told.
    virtual void CleanUp() = 0;
};

}  // namespace Halvren::Mobrush::Characters
