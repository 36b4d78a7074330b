// The persistent data folder in the browser's storage (IndexedDB, through the file system's
// IDBFS), made durable after every safe write.
#pragma once

#include <filesystem>

namespace Eng::Browser {

// The folder that the page mounted on IndexedDB and filled from it before the program began.
std::filesystem::path PersistentFolder();

// From now on every file committed by Eng::Files::SafeWrite under PersistentFolder() is
// written through to IndexedDB at once (writes that come while one flush runs are gathered
// into the next). Main thread, once.
void StartPersisting();

// Asks for a flush of the whole folder now (any thread; returns at once).
void FlushPersistentFolder();

}  // namespace Eng::Browser
