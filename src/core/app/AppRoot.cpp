// Starting the application from the loader scene.
#include "src/core/app/AppRoot.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "src/core/app/StartApp.h"

namespace Vorn::Core {

// Takes the signal bus at injection and fires StartApp on it from Start, so injection has to come
// first.
void AppRoot::Inject(Eng::Injector& injector) { bus_ = injector.Resolve<Eng::SignalBus>(); }

void AppRoot::Start() {
    Eng::Application::SetRunInBackground(true);
    Eng::Application::SetTargetFrameRate(60);
    Eng::DontDestroyOnLoad(gameObject());
    // Set before the signal is fired, so StartApp handlers already see Inited as true.
    inited_.store(true);
    bus_->Fire<StartApp>();
}

}  // namespace Vorn::Core
