// The debug panel's level chooser: jump to any level number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/InputField.h"
#include "src/levels/ILevelProvider.h"

namespace Halvren::LevelBased::Debug {

// Setting `field`, the text input that shows and takes the chosen level number. The chosen
// number is kept in the stored preferences under "debug_level" (1 until one was chosen), so it
// survives restarts. When it starts it shows the stored number and listens to the end of
// editing of `field`: the text is read as a whole number, raised to at least 1, stored and
// shown. A text that is not a whole number of 32 bits is logged as an error and changes
// nothing. MoveTo (bound to a button) makes the chosen level current through the level
// provider (which saves it), restarts play on it, and closes the debug panel. Main thread.
class ChooseLevelDebug : public Eng::Component, public Eng::IInjectable {
public:
    static constexpr const char* LevelKey = "debug_level";

    Eng::Ref<Eng::InputField> field;

    void Inject(Eng::Injector& injector) override;
    void Start() override;
    void OnDestroy() override;

    std::int32_t CurrentLevel() const { return currentLevel_; }
    // Keeps the number and stores it under "debug_level"; the field is not rewritten.
    void SetCurrentLevel(std::int32_t level);

    // A level that cannot be built is logged; then nothing is restarted and the panel stays.
    void MoveTo();

    // The whole number a text holds (blanks around it and a sign allowed); throws
    // std::invalid_argument for anything else, also for a number beyond 32 bits.
    static std::int32_t ParseLevel(const std::string& text);

private:
    void OnEndEdit(const std::string& text);
    void Show();

    std::shared_ptr<Eng::SignalBus> bus_;
    std::shared_ptr<ILevelProvider> levelProvider_;
    std::int32_t currentLevel_ = 1;
    Eng::ListenerId endEdit_;
};

}  // namespace Halvren::LevelBased::Debug
