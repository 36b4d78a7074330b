// Placing choices on gates.
#include "src/gameplay/assembly/GateProvider.h"

#include "src/levels/LevelSignals.h"

namespace Halvren::Mobrush::Assembly {

// Keeps the current level's usable gates and writes a choice into the first one that accepts it.
// LevelStarted rebuilds the list through InitGates; SetBooster then searches it with
// TryGetAvailableGateView and tells the listeners. The level view must have been found before
// LevelStarted arrives, or the list ends up empty.
GateProvider::GateProvider(Eng::Injector& injector)
    : levelViews_(injector.Resolve<ILevelViewProvider>()), bus_(injector.Resolve<Eng::SignalBus>()) {}

GateProvider::~GateProvider() { Dispose(); }

void GateProvider::Initialize() {
    startedToken_ = bus_->Subscribe<LevelBased::LevelStarted>([this] { InitGates(); });
}

void GateProvider::Dispose() {
    if (startedToken_) bus_->TryUnsubscribe(startedToken_);
    // Clearing the token makes a second Dispose, such as the destructor's after an explicit one,
    // do nothing.
    startedToken_ = {};
}

void GateProvider::InitGates() {
    std::vector<Eng::Ref<Gates::GateView>> views;
    if (const Eng::Ref<MobrushLevel> level = levelViews_->Level())
        if (auto* container = level->GateContainer.Get()) {
            const auto& all = container->GateViews;
            for (std::size_t i = 0; i < all.size(); ++i) {
                Gates::GateView* gate = all[i].Get();
                if (!gate || !gate->gate()) continue;
                // The id is the position in the container, not in the filtered list: if entry 1 of
                // 3 is dead, the two gates kept have the ids 0 and 2.
                gate->gate()->Init(static_cast<std::int32_t>(i));
                views.emplace_back(gate);
            }
        }
    // Replaces the list even when no level or container was found, so gates of an earlier level do
    // not linger.
    gateViews_ = std::move(views);
}

bool GateProvider::TryGetAvailableGateView(const Choices::Choice& choice, Eng::Ref<Gates::GateView>& gateView) {
    for (const auto& view : gateViews_) {
        Gates::GateView* gate = view.Get();
        if (gate && gate->gate()->IsAvailable(choice)) {
            gateView = view;
            return true;
        }
    }
    gateView = {};
    return false;
}

void GateProvider::SetBooster(const Choices::Choice& choice) {
    Eng::Ref<Gates::GateView> gate;
    if (!TryGetAvailableGateView(choice, gate)) return;
    gate->SetBooster(choice);
    // The reference is checked again after the write, since listeners receive the gate as a plain
    // C++ reference.
    if (const Gates::GateView* view = gate.Get()) onBoosterSet_(choice, *view);
}

}  // namespace Halvren::Mobrush::Assembly
