// Wiping saves and stored preferences for testers.
#include "src/saves/ResetSavesDebugComponent.h"

#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "src/saves/LocalSaveWorker.h"

namespace Vorn::Saves {

// Wipes the save files, the stored preferences or both, and quits afterwards if asked. The public
// wipes share DeleteSaveFiles, which takes its folder as a parameter and so can work on one other
// than the persistent data folder. Quitting comes last, once the deletions have been tried.
void ResetSavesDebugComponent::DeleteSaveFiles(const std::filesystem::path& folder) {
    const auto save = folder / LocalSaveWorker::FileName;
    for (const auto& file : {save, Eng::Files::BackupPath(save), Eng::Files::TempPath(save)}) {
        std::error_code error;
        // With an error_code, remove does not throw on a file it cannot delete, so the loop still
        // reaches the others. A file that does not exist sets no error and is not logged.
        std::filesystem::remove(file, error);
        if (error) Eng::Log::Error("Could not delete " + file.string() + ": " + error.message());
    }
}

void ResetSavesDebugComponent::ResetAllSaves(bool quitApplication) {
    Eng::Preferences::DeleteAll();
    DeleteSaveFiles(Eng::Application::PersistentDataPath());
    if (quitApplication) QuitApplication();
}

void ResetSavesDebugComponent::ClearStoredPreferences(bool quitApplication) {
    Eng::Preferences::DeleteAll();
    if (quitApplication) QuitApplication();
}

void ResetSavesDebugComponent::ClearPersistentSaves(bool quitApplication) {
    DeleteSaveFiles(Eng::Application::PersistentDataPath());
    if (quitApplication) QuitApplication();
}

void ResetSavesDebugComponent::QuitApplication() { Eng::Application::Quit(); }

}  // namespace Vorn::Saves
