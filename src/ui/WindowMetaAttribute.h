// An identifier mark on a window type (nothing reads it while the game runs).
#pragma once

namespace Vorn::Ui {

// A window type carries it as `static constexpr WindowMetaAttribute kWindowMeta{"Id"};`.
struct WindowMetaAttribute {
    const char* id;
};

}  // namespace Vorn::Ui
