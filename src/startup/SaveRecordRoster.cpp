// The program's save record classes, in discovery order.
#include "src/startup/SaveRecordRoster.h"

#include "src/ads/AdDisabler.h"
#include "src/levels/LevelSave.h"
#include "src/wallet/WalletSave.h"

namespace Vorn::Core {

void DeclareSaveRecords(Vorn::Saves::SaveComponentTable& table) {
    // In package order. To add a record: include its header above, replace its comment line
    // with `table.Declare<TheRecord>({"<its name>"});`, and add its module's target to DEPS in
    // src/startup/CMakeLists.txt.
    table.Declare<Halvren::LevelBased::LevelSave>({"LevelSave"});
    table.Declare<Vorn::Wallet::WalletSave>({"Wallet"});
    table.Declare<Halvren::Core::Advertising::AdDisableSaveData>({"Ads"});
}

}  // namespace Vorn::Core
