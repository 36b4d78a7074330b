// The window template an editor would have made for ads: the placeholder ad of debug builds.
#pragma once

namespace Eng {
class GameObject;
}

namespace Mobrush::Content {

// Registers "UI/FakeAdWindow" (process-wide; registering again replaces it).
void RegisterAdTemplates();

// The placeholder ad window: its title, the placement, the rewarded-only hint, and the Watch
// and Cancel buttons.
void BuildFakeAdWindow(Eng::GameObject& root);

}  // namespace Mobrush::Content
