// Options shared by the game and its tools.
#include "app/AppOptions.h"

namespace Mobrush::App {

CLI::Option* AddRemoteConfigUrlOption(CLI::App& command, std::optional<std::string>& url) {
    return command.add_option_function<std::string>(
        "--remote-config-url", [&url](const std::string& text) { url = text; },
        "Fetch the remote configuration from this URL (an empty text: none)");
}

}  // namespace Mobrush::App
