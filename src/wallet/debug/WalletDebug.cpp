// Filling the wallet debug section.
#include "src/wallet/debug/WalletDebug.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/di/Instantiation.h"
#include "engine/ui/RectTransform.h"

namespace Halvren::Wallet::Debug {

// Builds the debug rows from the money factory's named currencies, or removes the section when
// there are none. Inject supplies the container and factory that Start needs. Start makes the rows
// through the container, initialises them and then enlarges its own rectangle to fit.
void WalletDebug::Inject(Eng::Injector& injector) {
    container_ = Eng::ContainerRef(injector.container());
    moneyFactory_ = injector.Resolve<Vorn::Wallet::MoneyFactory>();
}

void WalletDebug::RemoveWithNeighbours() {
    Eng::GameObject& self = gameObject();
    if (Eng::GameObject* parent = self.parent()) {
        const int index = self.transform().GetSiblingIndex();
        // Both neighbours are collected before anything is destroyed, so the sibling index still
        // fits while they are looked up.
        std::vector<Eng::Ref<Eng::GameObject>> neighbours;
        // At index 0 there is no element before this one, and index - 1 would wrap when cast to an
        // unsigned size.
        if (index > 0) neighbours.emplace_back(&parent->GetChild(static_cast<std::size_t>(index - 1)));
        if (static_cast<std::size_t>(index + 1) < parent->childCount())
            neighbours.emplace_back(&parent->GetChild(static_cast<std::size_t>(index + 1)));
        for (const auto& ref : neighbours) {
            if (Eng::GameObject* go = ref.Get()) {
                go->SetActive(false);
                Eng::Destroy(*go);
            }
        }
    }
    self.SetActive(false);
    Eng::Destroy(self);
}

void WalletDebug::Start() {
    const auto& currencies = moneyFactory_->NamedTypes();
    if (currencies.empty()) {
        RemoveWithNeighbours();
        return;
    }
    const Eng::Template* tpl = Eng::Templates::Find(lineTemplate);
    Eng::Container* container = container_.Get();
    if (!tpl || !container) {
        Eng::Log::Error("<color=red>No currency line template \"" + lineTemplate + "\"</color>");
        return;
    }
    const Eng::RectTransform* lineRect = Eng::GetRectTransform(tpl->Prototype());
    // A template without a rectangle counts as height 0, so the section keeps its height.
    const float lineHeight = lineRect ? lineRect->rect().height : 0.0f;
    for (const auto& [name, currency] : currencies) {
        // Caught per currency, so one failing row is logged and the following currencies still get
        // theirs.
        try {
            Eng::GameObject& made = Eng::InstantiateInjected(*container, *tpl, &transform());
            if (auto* line = made.GetComponent<CurrencyDebugLine>()) {
                line->Init(*currency);
                lines_.emplace_back(line);
            }
        } catch (const std::exception& error) {
            Eng::Log::Exception(error);
        }
    }
    Eng::RectTransform& own = Eng::EnsureRectTransform(gameObject());
    // With a height of 100, rows of 40 and three currencies, the new height is 220.
    own.SetSizeWithCurrentAnchors(1, own.rect().height + lineHeight * static_cast<float>(currencies.size()));
}

}  // namespace Halvren::Wallet::Debug
