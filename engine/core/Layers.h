// Named layers: up to 32, index 0 is "Default".
#pragma once

#include <cstdint>
#include <string>

namespace Eng {

class Layers {
public:
    static constexpr int kCount = 32;
    // Names a layer index; replaces an earlier name of that index. Process-wide.
    static void Define(int index, const std::string& name);
    // The index of a named layer, or -1.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int index);
    static std::uint32_t Mask(int index) { return index >= 0 && index < kCount ? 1u << index : 0u; }
};

}  // namespace Eng
