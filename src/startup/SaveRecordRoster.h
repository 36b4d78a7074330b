// The program's save record classes and the names they are saved under.
#pragma once

#include "src/saves/SaveComponentAttribute.h"

namespace Vorn::Core {

// Declares every save record class in `table`, in discovery order. Called before the modules
// are installed (the save module reads the table then); declaring again on a later run of
// the same process repeats the same declarations, which the table ignores.
void DeclareSaveRecords(Vorn::Saves::SaveComponentTable& table);

}  // namespace Vorn::Core
