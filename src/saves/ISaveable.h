// The contracts a saveable service offers to the saver.
#pragma once

#include <chrono>
#include <memory>

#include "engine/core/Clock.h"

namespace Vorn::Saves {

using SaveTimeSpan = Eng::UtcTime::duration;

// Called on the main thread, in the registry's order.
class ISaveable {
public:
    virtual ~ISaveable() = default;
    // Sets the initial state: no record exists for this saveable.
    virtual void PrepareInitial() = 0;
    // Called once every saveable received its record: `timeSinceSave` is the span from the
    // loaded save's timestamp to `utcNow`.
    virtual void OnPostLoad(SaveTimeSpan timeSinceSave, Eng::UtcTime utcNow) = 0;
};

// A saveable for the record class T.
template <class T>
class ISaveableOf : public virtual ISaveable {
public:
    // A new record of the current state. NOTE: the record is serialized later on a worker
    // thread, so return a fresh one and never change it afterwards.
    virtual std::shared_ptr<T> Serialize() = 0;
    // Takes over the state of `save`; `lastSaveTime` is the timestamp of the save it came from
    // (now, for an initial record).
    virtual void Deserialize(const T& save, Eng::UtcTime lastSaveTime) = 0;
};

}  // namespace Vorn::Saves
