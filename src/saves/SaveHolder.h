// Hands the chosen save from the command that reads it to the command that applies it.
#pragma once

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "src/saves/SaveData.h"

namespace Vorn::Saves {

// Each save set is taken once. Main thread.
class SaveHolder {
public:
    // Completes the pending save. Throws std::logic_error when a save set earlier was not
    // taken yet.
    void SetSave(SaveData save);
    // Waits for the pending save, takes it and makes a new pending one.
    // NOTE: the holder is a single instance of the application container, which outlives
    // every wait on it.
    Eng::Task<SaveData> RetreiveAsync();

private:
    Eng::TaskCompletionSource<SaveData> pending_;
};

}  // namespace Vorn::Saves
