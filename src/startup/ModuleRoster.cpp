// The one registration table of the program's modules.
#include "src/startup/ModuleRoster.h"

#include "src/ads/AdvertisingInstaller.h"
#include "src/ads/ApplovinMaxAdsInstaller.h"
#include "src/ads/FakeAdInstaller.h"
#include "src/analytics/AnalyticsFacebookPlatformInstaller.h"
#include "src/analytics/AnalyticsInstaller.h"
#include "src/analytics/AppsFlyerAnalyticsInstaller.h"
#include "src/analytics/DebugLogAnalyticsInstaller.h"
#include "src/analytics/FirebaseAnalyticsInstaller.h"
#include "src/analytics/game/GameAnalyticsInstaller.h"
#include "src/configs/ConfigsModuleInstaller.h"
#include "src/core/app/CoreInstaller.h"
#include "src/core/scenes/GameFlowInstaller.h"
#include "src/debug/DebugPanelInstaller.h"
#include "src/gameplay/mobrush/MobrushInstaller.h"
#include "src/input/InputInstaller.h"
#include "src/levels/LevelBasedInstaller.h"
#include "src/saves/SavesInstaller.h"
#include "src/sounds/SoundModule.h"
#include "src/startup/GameplayFlowSteps.h"
#include "src/startup/ReviveFlowSteps.h"
#include "src/startup/StartSequence.h"
#include "src/ui/UiInstaller.h"
#include "src/wallet/WalletInstaller.h"

namespace Vorn::Core {

std::vector<ModuleRegistration> ModuleRoster() {
    // The roster in discovery order; keep it in this order. To add a module: include its
    // installer's header above, replace the module's comment line below with
    // `AutoInstalledModule<TheInstaller>("<its package>"),`, and add the module's target to
    // DEPS in src/startup/CMakeLists.txt. Priority and flavour come from the installer; a
    // module that takes part of its composition from the program gets it here.
    return {
        AutoInstalledModule<CoreInstaller>("Vorn.Core"),
        AutoInstalledModule<Vorn::Debug::DebugPanelInstaller>("Vorn.DebugPanel"),
        AutoInstalledModule<Vorn::Configs::ConfigsModuleInstaller>("Vorn.Configs"),
        AutoInstalledModule<Vorn::Saves::SavesInstaller>("Vorn.Saves"),
        AutoInstalledModule<Vorn::Sound::SoundModule>("Vorn.Sound"),
        AutoInstalledModule<Halvren::Core::Advertising::AdvertisingInstaller>("Vorn.Advertising"),
        AutoInstalledModule<Vorn::Ui::UiInstaller>("Vorn.Ui"),
        AutoInstalledModule<Halvren::Flow::GameFlowInstaller>("Game.Flow", Halvren::Flow::StartSequence(BindStartSequence)),
        AutoInstalledModule<Halvren::Input::InputInstaller>("Halvren.Input"),
        AutoInstalledModule<Vorn::Analytics::AnalyticsInstaller>("Vorn.Analytics"),
        AutoInstalledModule<Halvren::LevelBased::LevelBasedInstaller>("Game.LevelBased", WithReviveOffer(GameplayFlowSteps())),
        AutoInstalledModule<Halvren::Mobrush::MobrushInstaller>("Game.Mobrush"),
        AutoInstalledModule<Halvren::Core::Advertising::FakeAdInstaller>("Vorn.Advertising.FakeAds"),
        AutoInstalledModule<Halvren::Core::Advertising::ApplovinMaxAdsInstaller>("Vorn.Advertising.ApplovinMax"),
        AutoInstalledModule<Vorn::Analytics::AppsFlyerAnalyticsInstaller>("Vorn.Analytics.AppsFlyer"),
        AutoInstalledModule<Vorn::Analytics::DebugLogAnalyticsInstaller>("Vorn.Analytics.DebugLog"),
        AutoInstalledModule<Vorn::Analytics::AnalyticsFacebookPlatformInstaller>("Vorn.Analytics.Facebook"),
        AutoInstalledModule<Vorn::Analytics::FirebaseAnalyticsInstaller>("Vorn.Analytics.Firebase"),
        AutoInstalledModule<Vorn::Wallet::WalletInstaller>("Vorn.Wallet"),
        AutoInstalledModule<Halvren::Analytics::GameAnalyticsInstaller>("Game.Analytics"),
    };
}

}  // namespace Vorn::Core
