// Applying the chosen save at start-up.
#include "src/saves/WaitAndApplySaveCommand.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/di/Container.h"

namespace Vorn::Saves {

// Awaits the save in the holder and passes it to the saver.
WaitAndApplySaveCommand::WaitAndApplySaveCommand(Eng::Injector& injector)
    : saver_(injector.Resolve<ISaver>()), saveHolder_(injector.Resolve<SaveHolder>()) {}

Eng::Task<> WaitAndApplySaveCommand::Execute() {
    SaveData saveData = co_await saveHolder_->RetreiveAsync();
    try {
        // When a record is refused, the saver throws before any OnPostLoad call, and saveables
        // that already took their records keep them.
        saver_->LoadFromSave(saveData);
    } catch (const std::exception& error) {
        Eng::Log::Error("Critical error occured during save applying");
        Eng::Log::Exception(error);
    }
}

}  // namespace Vorn::Saves
