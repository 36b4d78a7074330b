// Colour tags for log texts: "<color=#RRGGBB>text</color>".
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace Vorn::Core {

// The standard colours of log texts.
namespace LogColor {
inline constexpr Eng::Color kRed{1.0f, 0.0f, 0.0f};
inline constexpr Eng::Color kGreen{0.0f, 1.0f, 0.0f};
inline constexpr Eng::Color kBlue{0.0f, 0.0f, 1.0f};
inline constexpr Eng::Color kCyan{0.0f, 1.0f, 1.0f};
inline constexpr Eng::Color kMagenta{1.0f, 0.0f, 1.0f};
inline constexpr Eng::Color kYellow{1.0f, 0.92f, 0.016f};
}  // namespace LogColor

// Each channel is written as two hexadecimal digits of channel x 255, truncated (and kept
// within 0..255). Alpha is left out.
std::string ToColor(std::string_view value, const Eng::Color& rgbColor);
std::string ToRed(std::string_view value);
std::string ToGreen(std::string_view value);
std::string ToBlue(std::string_view value);
std::string ToCyan(std::string_view value);
std::string ToMagenta(std::string_view value);
std::string ToYellow(std::string_view value);

}  // namespace Vorn::Core
