// The process-wide table of layer names.
#include "engine/core/Layers.h"

#include <array>
#include <mutex>
#include <stdexcept>

namespace Eng {

namespace {
// Keeps 32 name slots behind one mutex, built on first use with slot 0 set to "Default" and the
// rest empty. Define fills a slot; both lookups read the same table under the same lock.
struct Table {
    std::mutex mutex;
    std::array<std::string, Layers::kCount> names{"Default"};
};
Table& GetTable() {
    static Table table;
    return table;
}
}  // namespace

void Layers::Define(int index, const std::string& name) {
    if (index < 0 || index >= kCount) throw std::out_of_range("layer index must be in [0, 32)");
    auto& t = GetTable();
    std::lock_guard lock(t.mutex);
    t.names[static_cast<std::size_t>(index)] = name;
}

int Layers::NameToLayer(const std::string& name) {
    auto& t = GetTable();
    std::lock_guard lock(t.mutex);
    // The lowest index wins when slots share a name. An empty name must not match, or it would
    // find the first unnamed slot.
    for (int i = 0; i < kCount; ++i)
        if (!name.empty() && t.names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int index) {
    if (index < 0 || index >= kCount) return {};
    auto& t = GetTable();
    std::lock_guard lock(t.mutex);
    return t.names[static_cast<std::size_t>(index)];
}

}  // namespace Eng
