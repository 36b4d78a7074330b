// IndexedDB flushes after every safe write into the persistent data folder.
#include "engine/browser/BrowserStorage.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/core/Files.h"

extern "C" {
void mobrush_storage_flush();
char* mobrush_storage_folder();
}

namespace Eng::Browser {

namespace {

// Compares path components as text, without touching the disk or resolving links. With folder
// /data, the file /data/a/b gives "a/b" and is inside, while /database/x gives "../database/x" and
// is outside, which a plain prefix test would get wrong. The result is empty when no relative path
// exists.
bool IsInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    const std::filesystem::path relative = file.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::filesystem::path PersistentFolder() {
    static const std::filesystem::path folder = [] {
        char* text = mobrush_storage_folder();
        std::filesystem::path path(text);
        // The path holds its own copy of the text by now, so the buffer can go.
        std::free(text);
        return path;
    }();
    return folder;
}

void FlushPersistentFolder() { mobrush_storage_flush(); }

void StartPersisting() {
    const std::filesystem::path folder = PersistentFolder();
    Files::SetCommitObserver([folder](const std::filesystem::path& file) {
        // A relative path has no lexical relation to an absolute folder and would count as
        // outside, hence absolute() first.
        if (IsInside(std::filesystem::absolute(file), folder)) mobrush_storage_flush();
    });
}

}  // namespace Eng::Browser

// For the page: one more flush when the visitor leaves.
extern "C" EMSCRIPTEN_KEEPALIVE void mobrush_flush_storage() { Eng::Browser::FlushPersistentFolder(); }
