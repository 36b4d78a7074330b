// The roles of the virtual cameras and the kinds of camera shake.
#pragma once

#include <cstdint>

namespace Halvren::Mobrush::Cameras {

enum class CameraType : std::int32_t {
    None = 0,
    Home = 1,
    Game = 2,
    End = 3,
};

enum class CameraShakeType : std::int32_t {
    Light = 0,
    Heavy = 1,
};

}  // namespace Halvren::Mobrush::Cameras
