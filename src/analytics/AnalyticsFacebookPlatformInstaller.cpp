// The social service platform's module.
#include "src/analytics/AnalyticsFacebookPlatformInstaller.h"

#include <exception>

#include "engine/core/Log.h"
#include "sdk/support/CallbackThread.h"
#include "src/analytics/FacebookIdReceived.h"
#include "src/analytics/FacebookPlatform.h"

namespace Vorn::Analytics {

// Starts the social SDK and fires a signal with the user's id when an access token exists. Inject
// must come before Prepare, which uses both resolved objects unchecked. Prepare announces at once
// if the SDK is already up; otherwise it finishes in the callback of Init. The installer creates
// the initializer and binds what it resolves.
void FacebookPlatformInitializer::Inject(Eng::Injector& injector) {
    sdk_ = injector.Resolve<Sdk::Social::SocialSdk>();
    signalBus_ = injector.Resolve<Eng::SignalBus>();
}

void FacebookPlatformInitializer::AnnounceUser() {
    if (auto token = sdk_->CurrentAccessToken())
        signalBus_->Fire(FacebookIdReceived{token->userId});
}

void FacebookPlatformInitializer::Prepare() {
    try {
        if (!sdk_->IsAppIdValid()) return;
        if (sdk_->IsInitialized()) {
            AnnounceUser();
            return;
        }
        // The callback must not keep the initializer alive. This works only for an object owned by
        // a shared_ptr, as the installer's is; otherwise the lock fails and nothing is announced.
        std::weak_ptr<FacebookPlatformInitializer> weak = weak_from_this();
        sdk_->Init([weak] {
            Sdk::RunOnMainThread(Eng::Job([weak] {
                auto self = weak.lock();
                if (!self) return;
                // The outer try has been left by the time this job runs, so it needs its own.
                try {
                    // Init's callback alone doesn't prove success.
                    if (!self->sdk_->IsInitialized()) return;
                    self->sdk_->ActivateApp();
                    self->AnnounceUser();
                } catch (const std::exception& error) {
                    Eng::Log::Exception(error);
                }
            }));
        });
    } catch (const std::exception& error) {
        Eng::Log::Exception(error);
    }
}

AnalyticsFacebookPlatformInstaller::AnalyticsFacebookPlatformInstaller()
    : initializer_(std::make_shared<FacebookPlatformInitializer>()) {}

void AnalyticsFacebookPlatformInstaller::InstallBindings() {
    Eng::Container& c = container();
    c.Bind<Sdk::Social::SocialSdk>().AsSingle();
    c.Bind<IAnalyticsPlatform>().To<FacebookPlatform>().AsSingle();
    DeclareSignal<FacebookIdReceived>();
}

std::vector<Vorn::Core::ModuleVerificationResult>
AnalyticsFacebookPlatformInstaller::FindModuleErrors() {
    // A missing id only warns: verification still passes, and Prepare returns early.
    if (!Sdk::Social::SocialSdk().IsAppIdValid()) {
        Eng::Log::Warning("Facebook app id is missing. Facebook will not work properly");
    }
    return {Vorn::Core::ModuleVerificationResult::NoErrors()};
}

}  // namespace Vorn::Analytics
