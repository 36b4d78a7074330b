// The start signal: fired once per run by AppRoot; the start sequence is bound to it.
#pragma once

namespace Vorn::Core {

struct StartApp {};

}  // namespace Vorn::Core
