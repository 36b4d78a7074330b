// The debug panel's templates: the panel, its page parts, the option views, and every section.
#pragma once

namespace Mobrush::Content {

// Registers (process-wide) "Debug Panel", the helper templates under "Debug/" and every section
// under "DebugPanel/" (see DebugSections.cpp).
void RegisterDebugTemplates();
// The sections alone.
void RegisterDebugSections();

// The helper templates' paths.
inline constexpr const char* kDebugHeaderTemplate = "Debug/Header";
inline constexpr const char* kDebugLineTemplate = "Debug/Line";
inline constexpr const char* kRuntimeOptionViewTemplate = "Debug/RuntimeOptionView";
inline constexpr const char* kToggleOptionViewTemplate = "Debug/ToggleOptionView";
inline constexpr const char* kCurrencyDebugLineTemplate = "Debug/CurrencyDebugLine";
inline constexpr const char* kLevelConfigLineTemplate = "Debug/LevelConfigLine";

}  // namespace Mobrush::Content
