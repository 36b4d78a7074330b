// A component that writes the provider's input events to the log.
#include "src/input/InputLogger.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Halvren::Input {

namespace {
// Writes the provider's input events to the log, as far as the switches allow. Injection must come
// before Start, which adds listeners that capture this component and keeps their ids until
// OnDestroy takes them off again. The listeners read the switches at each event, so a changed
// switch takes effect without subscribing anew.
const std::string kPrefix = "<color=green>Input:</color> ";
}  // namespace

void InputLogger::Inject(Eng::Injector& injector) { provider_ = injector.Resolve<IInputProvider>(); }

void InputLogger::Start() {
    // Stored ids mean it is already subscribed. A second round would log events twice and
    // overwrite the ids needed to remove the first listeners.
    if (!positionIds_.empty()) return;
    if (!provider_) {
        Eng::Log::Warning("InputLogger on '" + gameObject().name() +
                          "' was not injected with an input provider; it logs nothing");
        return;
    }
    IInputProvider& provider = *provider_;
    // A braced list is evaluated from left to right, so the ids land in the order written;
    // OnDestroy picks them by index and depends on it.
    positionIds_ = {
        provider.OnTap().Add([this](Eng::Vec2 p) {
            if (switches_.logTap) Eng::Log::Info(kPrefix + "Tap at position: " + VectorText(p));
        }),
        provider.OnPointerDown().Add([this](Eng::Vec2 p) {
            if (switches_.logPointer) Eng::Log::Info(kPrefix + "Pointer down at position: " + VectorText(p));
        }),
        provider.OnPointerMove().Add([this](Eng::Vec2 p) {
            if (switches_.logPointer && switches_.logPointerMove) {
                Eng::Log::Info(kPrefix + "Pointer move at position: " + VectorText(p));
            }
        }),
        provider.OnPointerUp().Add([this](Eng::Vec2 p) {
            if (switches_.logPointer) Eng::Log::Info(kPrefix + "Pointer up at position: " + VectorText(p));
        }),
    };
    dragIds_ = {
        provider.OnDragStart().Add([this](const DragInfo& d) {
            if (switches_.logDrag) Eng::Log::Info(kPrefix + "Drag start event, info: " + d.ToString());
        }),
        provider.OnDrag().Add([this](const DragInfo& d) {
            if (switches_.logDrag && switches_.logDragMove) {
                Eng::Log::Info(kPrefix + "Drag event, info: " + d.ToString());
            }
        }),
        provider.OnDragEnd().Add([this](const DragInfo& d) {
            if (switches_.logDrag) Eng::Log::Info(kPrefix + "Drag end event, info: " + d.ToString());
        }),
    };
}

void InputLogger::OnDestroy() {
    // Without a completed Start the lists are empty, and the indexing below would read past their
    // end.
    if (!provider_ || positionIds_.empty()) return;
    IInputProvider& provider = *provider_;
    provider.OnTap().Remove(positionIds_[0]);
    provider.OnPointerDown().Remove(positionIds_[1]);
    provider.OnPointerMove().Remove(positionIds_[2]);
    provider.OnPointerUp().Remove(positionIds_[3]);
    provider.OnDragStart().Remove(dragIds_[0]);
    provider.OnDrag().Remove(dragIds_[1]);
    provider.OnDragEnd().Remove(dragIds_[2]);
    // Empty lists make a repeated call return early and let Start subscribe again.
    positionIds_.clear();
    dragIds_.clear();
}

}  // namespace Halvren::Input
