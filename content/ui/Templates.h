// The templates an editor would have made for the UI: window templates under "UI/" plus the
// window's type name, and the background behind windows.
#pragma once

namespace Eng {
class GameObject;
}

namespace Mobrush::Content {

// The path of the dimming background every UI root spawns behind a window.
inline constexpr const char* kWindowBackgroundTemplate = "UI/Back";

// Registers the UI templates (process-wide; registering again replaces them).
void RegisterUiTemplates();

// The placeholder ad window of debug builds ("UI/FakeAdWindow").
void BuildFakeAdWindow(Eng::GameObject& root);

}  // namespace Mobrush::Content
