// What a session starts from: the data folder's files and the remote configuration.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "app/session/SessionRecording.h"

namespace Mobrush::Session {

// The files of StartStateFiles() that `dataDir` holds, by name. Throws std::runtime_error when
// one exists but cannot be read or is larger than a recording may carry.
std::map<std::string, std::string> CaptureStartState(const std::filesystem::path& dataDir);
// Writes those files into `dataDir` (made when missing), readable by their owner only.
void RestoreStartState(const std::filesystem::path& dataDir, const std::map<std::string, std::string>& files);

// A remote-config document file ({"entries": {"key": "text", ...}}, the service's own shape)
// as a remote answer. Throws std::runtime_error naming the file when it cannot be read or is
// not such a document.
RemoteCapture ReadConfigDocument(const std::filesystem::path& file);

// The remote answer a recorded session runs with when no document is given: none without a
// configured service; else what the service answers within the start-up's 5 seconds, asked
// as the game asks it (kept values that are fresh enough answer without a request), or the
// failure. The session then runs on that answer, so its replay can give the same one.
RemoteCapture FetchRemoteForRecording(const std::filesystem::path& dataDir);

// Makes `remote` what the game's remote configuration service answers in this process.
// None means no service at all, whatever the environment or the settings name.
void ApplyRemote(const RemoteCapture& remote);

}  // namespace Mobrush::Session
