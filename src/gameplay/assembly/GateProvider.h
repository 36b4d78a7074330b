// Places the picked choices on the current level's gates.
#pragma once

#include <memory>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/input/ListenerList.h"
#include "src/gameplay/assembly/LevelViewProvider.h"
#include "src/gameplay/gates/GateView.h"
#include "src/gameplay/gates/IGateProvider.h"

namespace Halvren::Mobrush::Assembly {

// Listeners hear every choice written into a gate, with the gate it went to.
using BoosterSetEvent = Eng::Input::ListenerList<const Choices::Choice&, const Gates::GateView&>;

// One instance, created at once, bound to its interfaces and itself. On LevelStarted it takes
// the gate list of the current level view's GateContainer, in order, giving gate i the id i
// and empty lanes: the placements of an earlier level are gone.
class GateProvider final : public Gates::IGateProvider, public Eng::IInitializable, public Eng::IDisposable {
public:
    explicit GateProvider(Eng::Injector& injector);
    ~GateProvider() override;

    void Initialize() override;
    void Dispose() override;

    void SetBooster(const Choices::Choice& choice) override;
    bool TryGetAvailableGateView(const Choices::Choice& choice, Eng::Ref<Gates::GateView>& gateView) override;
    void InitGates();

    const std::vector<Eng::Ref<Gates::GateView>>& GateViews() const { return gateViews_; }
    // Runs after a choice was written into a gate, in the order the listeners were added; a
    // dropped choice (no free gate) is not announced.
    BoosterSetEvent& OnBoosterSet() { return onBoosterSet_; }

private:
    std::shared_ptr<ILevelViewProvider> levelViews_;
    std::shared_ptr<Eng::SignalBus> bus_;
    Eng::SignalToken startedToken_;
    std::vector<Eng::Ref<Gates::GateView>> gateViews_;
    BoosterSetEvent onBoosterSet_;
};

}  // namespace Halvren::Mobrush::Assembly
