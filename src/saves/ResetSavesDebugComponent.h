// The debug panel's section that wipes saves and stored preferences.
#pragma once

#include <filesystem>

#include "engine/core/Component.h"

namespace Vorn::Saves {

// Main thread.
class ResetSavesDebugComponent : public Eng::Component {
public:
    // Deletes every stored preference and the save, then quits when asked.
    void ResetAllSaves(bool quitApplication);
    void ClearStoredPreferences(bool quitApplication);
    // NOTE: deletes "save.dat" together with its ".bak" and ".tmp" files: reading falls back
    // to the ".bak" file, so leaving it would bring the cleared save back on the next start.
    void ClearPersistentSaves(bool quitApplication);
    void QuitApplication();

    // The save files in `folder` (the persistent data folder by default).
    static void DeleteSaveFiles(const std::filesystem::path& folder);
};

}  // namespace Vorn::Saves
