// The level provider's save record: the current level number.
#pragma once

#include <cstdint>

#include "src/saves/ISaveComponent.h"
#include "src/saves/SaveDocument.h"

namespace Halvren::LevelBased {

// Saved under "LevelSave" as {"Level": n}.
struct LevelSave : Vorn::Saves::ISaveComponent {
    // 1-based; a record without the member reads as level 1.
    std::int32_t Level = 1;

    friend void to_json(Vorn::Saves::SaveDocument& document, const LevelSave& save) {
        document = {{"Level", save.Level}};
    }
    friend void from_json(const Vorn::Saves::SaveDocument& document, LevelSave& save) {
        save.Level = document.value("Level", std::int32_t{1});
    }
};

}  // namespace Halvren::LevelBased
