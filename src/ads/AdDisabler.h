// The saved switch that disables interstitials and the banner.
#pragma once

#include "engine/di/Container.h"
#include "src/saves/ISaveComponent.h"
#include "src/saves/SaveDocument.h"
#include "src/saves/SaveableComponent.h"

namespace Halvren::Core::Advertising {

class IAdDisabler {
public:
    virtual ~IAdDisabler() = default;
    virtual bool ShouldDisableAds() const = 0;
};

// The save record "Ads".
struct AdDisableSaveData : Vorn::Saves::ISaveComponent {
    bool ShouldDisable = false;

    friend void to_json(Vorn::Saves::SaveDocument& json, const AdDisableSaveData& save) {
        json = {{"ShouldDisable", save.ShouldDisable}};
    }
    // A record without the member keeps the default.
    friend void from_json(const Vorn::Saves::SaveDocument& json, AdDisableSaveData& save) {
        save.ShouldDisable = json.value("ShouldDisable", false);
    }
};

// False until a save that says otherwise is restored; nothing else sets it. Main thread.
class AdDisabler : public IAdDisabler, public Vorn::Saves::SaveableComponent<AdDisableSaveData> {
public:
    static constexpr const char* SaveName = "Ads";

    explicit AdDisabler(Eng::Injector& injector) : SaveableComponent(injector) {}

    bool ShouldDisableAds() const override { return shouldDisableAds_; }

    std::shared_ptr<AdDisableSaveData> Serialize() override;
    // The time of the last save does not matter to the switch.
    void Deserialize(const AdDisableSaveData& save, Eng::UtcTime lastSaveTime) override;

private:
    bool shouldDisableAds_ = false;
};

}  // namespace Halvren::Core::Advertising
