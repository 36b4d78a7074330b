// The table of auto-configurable classes: what discovery instantiates, binds and fills.
#include "src/configs/AutoConfigurables.h"

#include <mutex>

namespace Vorn::Configs {

namespace {
std::mutex& TableMutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<AutoConfigurableRegistration>& TableSlot() {
    static std::vector<AutoConfigurableRegistration> table;
    return table;
}
}  // namespace

void AutoConfigurables::SetTable(std::vector<AutoConfigurableRegistration> table) {
    std::lock_guard lock(TableMutex());
    TableSlot() = std::move(table);
}

std::vector<AutoConfigurableRegistration> AutoConfigurables::Table() {
    std::lock_guard lock(TableMutex());
    return TableSlot();
}

}  // namespace Vorn::Configs
