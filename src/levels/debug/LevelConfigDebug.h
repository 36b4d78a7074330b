// The debug panel's view of the current level's record.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/levels/ILevelProvider.h"
#include "src/levels/LevelRecords.h"

namespace Halvren::LevelBased::Debug {

// Settings: `lineTemplate` (the resource path of a text label template) and `panelRect` (the
// rectangle that holds the lines). When it starts it shows one line per property of the
// current level's record, in declaration order, each made from `lineTemplate` under this
// component with the text "<name>: <b><value></b>", and grows `panelRect` by the template's
// height per line. Before the current level is known it shows nothing. Main thread.
class LevelConfigDebug : public Eng::Component, public Eng::IInjectable {
public:
    std::string lineTemplate;
    Eng::Ref<Eng::RectTransform> panelRect;

    void Inject(Eng::Injector& injector) override { levelProvider_ = injector.Resolve<ILevelProvider>(); }
    void Start() override;

    // The record's properties, in declaration order, with their values as the lines show them
    // (texts as they are, switches "True" or "False").
    static std::vector<std::pair<std::string, std::string>> Properties(const LevelConfig& record);

    const std::vector<Eng::Ref<Eng::Text>>& lines() const { return lines_; }

private:
    std::shared_ptr<ILevelProvider> levelProvider_;
    std::vector<Eng::Ref<Eng::Text>> lines_;
};

}  // namespace Halvren::LevelBased::Debug
