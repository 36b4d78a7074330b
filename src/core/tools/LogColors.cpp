// Colour tags for log texts.
#include "src/core/tools/LogColors.h"

#include <algorithm>
#include <cstdio>

namespace Vorn::Core {

namespace {
// Wraps log text in colour tags made from a colour's red, green and blue; alpha is ignored.
// Channel drops the fraction and then clamps, so 0.5 gives 127 (7F) and 2.0 gives 255 (FF).
int Channel(float value) { return std::clamp(static_cast<int>(value * 255.0f), 0, 255); }
}  // namespace

std::string ToColor(std::string_view value, const Eng::Color& rgbColor) {
    // The tag takes 15 characters plus the terminator, exactly 16; clamped channels keep each
    // value to two hex digits.
    char tag[16];
    std::snprintf(tag, sizeof tag, "<color=#%02X%02X%02X>", Channel(rgbColor.r),
                  Channel(rgbColor.g), Channel(rgbColor.b));
    std::string text(tag);
    text.append(value);
    text.append("</color>");
    return text;
}

std::string ToRed(std::string_view value) { return ToColor(value, LogColor::kRed); }
std::string ToGreen(std::string_view value) { return ToColor(value, LogColor::kGreen); }
std::string ToBlue(std::string_view value) { return ToColor(value, LogColor::kBlue); }
std::string ToCyan(std::string_view value) { return ToColor(value, LogColor::kCyan); }
std::string ToMagenta(std::string_view value) { return ToColor(value, LogColor::kMagenta); }
std::string ToYellow(std::string_view value) { return ToColor(value, LogColor::kYellow); }

}  // namespace Vorn::Core
