// The two kinds of UI root a scene can hold.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/EnumNames.h"

namespace Vorn::Ui {

// Every window of this game is created on the Local root.
enum class UiRootType : std::int32_t {
    Global = 0,
    Local = 1,
};

}  // namespace Vorn::Ui

template <>
struct Eng::EnumNames<Vorn::Ui::UiRootType> {
    static constexpr std::pair<Vorn::Ui::UiRootType, std::string_view> kNames[] = {
        {Vorn::Ui::UiRootType::Global, "Global"}, {Vorn::Ui::UiRootType::Local, "Local"}};
};
