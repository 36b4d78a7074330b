// Which build of the game is running, as recordings name it.
#pragma once

#include <string>
#include <string_view>

#include "app/session/SessionRecording.h"

namespace Mobrush::Session {

// The running executable: its version, its flavour and the SHA-256 of its file. Computed
// once. Throws std::runtime_error when the executable cannot be read.
const BuildIdentity& RunningBuild();

// The SHA-256 of `bytes` as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace Mobrush::Session
