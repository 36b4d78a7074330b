// Fired when the social service knows the signed-in user.
#pragma once

#include <string>

namespace Vorn::Analytics {

struct FacebookIdReceived {
    // The user id of the current access token.
    std::string userId;
};

}  // namespace Vorn::Analytics
