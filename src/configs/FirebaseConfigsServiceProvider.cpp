// The remote source: the remote configuration service.
#include "src/configs/FirebaseConfigsServiceProvider.h"

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Log.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace Vorn::Configs {

std::unique_ptr<IConfigServiceWrapper> FirebaseConfigsServiceProvider::CreateWrapper() {
    return std::make_unique<FirebaseRemoteConfigWrapper>();
}

FirebaseRemoteConfigWrapper::FirebaseRemoteConfigWrapper() {
    try {
        remoteConfig_ = Sdk::RemoteConfig::DefaultInstance();
    } catch (const std::exception& error) {
        auto* serviceError = dynamic_cast<const Sdk::RemoteConfigError*>(&error);
        if (serviceError != nullptr && serviceError->ErrorCode() == Sdk::RemoteConfigErrorCode::NotConfigured) {
            // A build without a service URL is a deliberate state: the built-in texts stand in.
            Eng::Log::Warning(std::string("<color=yellow>") + error.what() +
                              "; the built-in configuration applies</color>");
        } else {
            Eng::Log::Exception(error);
        }
    }
}

Eng::Task<> FirebaseRemoteConfigWrapper::FetchAsync() {
    Eng::Log::Info("FBRC FetchAsync called");
    if (remoteConfig_ == nullptr) return Eng::CompletedTask();
    Eng::TaskCompletionSource<> completion;
    Eng::Task<> task = completion.GetTask();
    remoteConfig_->FetchAsync(GetCacheTime(), [completion](std::exception_ptr error) mutable {
        if (error) {
            completion.TrySetException(error);
        } else {
            completion.TrySetResult();
        }
    });
    return task;
}

bool FirebaseRemoteConfigWrapper::ApplyFetched() {
    Eng::Log::Info("FBRC ApplyFetched called");
    if (remoteConfig_ == nullptr) return false;
    return remoteConfig_->ActivateAsync().get();
}

std::vector<std::string> FirebaseRemoteConfigWrapper::GetKeys(const std::string& configNamespace) {
    std::vector<std::string> keys;
    if (remoteConfig_ != nullptr) keys = remoteConfig_->GetKeysByPrefix(configNamespace);
    std::string joined;
    for (const std::string& key : keys) joined += (joined.empty() ? "" : ", ") + key;
    Eng::Log::Info("<color=yellow>Keys from FBRC</color>: " + joined);
    return keys;
}

std::unique_ptr<IConfigValueWrapper> FirebaseRemoteConfigWrapper::GetValue(const std::string& key,
                                                                           const std::string&) {
    std::string text;
    if (remoteConfig_ != nullptr) text = remoteConfig_->GetValue(key).StringValue();
    return std::make_unique<ConfigValueWrapper>(ReplaceNewlineMarkers(text));
}

namespace {
const Sdk::RemoteConfigError* FindServiceError(const std::exception& error) {
    if (auto* own = dynamic_cast<const Sdk::RemoteConfigError*>(&error)) return own;
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        return FindServiceError(inner);
    } catch (...) {
    }
    return nullptr;
}
}  // namespace

void FirebaseRemoteConfigWrapper::LogExceptionDetails(const std::exception& exception) {
    if (const Sdk::RemoteConfigError* serviceError = FindServiceError(exception)) {
        Eng::Log::Error(std::string("Firebase remote configs error code ") +
                        Sdk::ToString(serviceError->ErrorCode()) +
                        ". See next error for exception details.");
        Eng::Log::Exception(*serviceError);
        return;
    }
    Eng::Log::Exception(exception);
}

}  // namespace Vorn::Configs
