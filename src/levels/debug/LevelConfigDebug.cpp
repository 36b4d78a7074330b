// Listing the current level's record on the debug panel.
#include "src/levels/debug/LevelConfigDebug.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"

namespace Halvren::LevelBased::Debug {

// Turns the current level's record into pairs of name and text and lays them out as label lines.
// Start takes the level from the provider, finds the line template, makes a line for each pair
// that Properties returns and then enlarges the panel once for all of them. Properties uses no
// component state, so it works without a started component.
std::vector<std::pair<std::string, std::string>> LevelConfigDebug::Properties(const LevelConfig& record) {
    // The record's JSON description lists its members in declaration order.
    const Vorn::Configs::Json members = Vorn::Configs::JsonRecord<LevelConfig>::Description().Write(record);
    std::vector<std::pair<std::string, std::string>> properties;
    for (auto it = members.begin(); it != members.end(); ++it) {
        const auto& value = it.value();
        std::string text;
        if (value.is_string()) {
            text = value.get<std::string>();
        } else if (value.is_boolean()) {
            text = value.get<bool>() ? "True" : "False";
        } else {
            // Numbers, nulls and nested values appear as compact JSON, such as 3 or [1,2].
            text = value.dump();
        }
        properties.emplace_back(it.key(), std::move(text));
    }
    return properties;
}

void LevelConfigDebug::Start() {
    const auto level = levelProvider_->CurrentLevel();
    if (!level) return;
    const Eng::Template* tpl = Eng::Templates::Find(lineTemplate);
    if (!tpl) {
        Eng::Log::Error("<color=red>No level config line template \"" + lineTemplate + "\"</color>");
        return;
    }
    const auto properties = Properties(level->Config());
    for (const auto& [name, value] : properties) {
        Eng::GameObject& line = Eng::Instantiate(*tpl, &transform());
        Eng::Text* text = line.GetComponent<Eng::Text>();
        if (!text) text = line.GetComponentInChildren<Eng::Text>(true);
        if (text) text->SetText(name + ": <b>" + value + "</b>");
        // A line without a label still adds an entry, so lines_ has the same indexes as
        // properties.
        lines_.emplace_back(text);
    }
    const Eng::RectTransform* lineRect = Eng::GetRectTransform(tpl->Prototype());
    const float lineHeight = lineRect ? lineRect->rect().height : 0.0f;
    // The growth is added to the present height: five properties and a template 40 high add 200. A
    // template without a rectangle adds nothing.
    if (Eng::RectTransform* rect = panelRect.Get())
        rect->SetSizeWithCurrentAnchors(1, rect->rect().height + lineHeight * static_cast<float>(properties.size()));
}

}  // namespace Halvren::LevelBased::Debug
