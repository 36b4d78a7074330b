// One booster slot of a pair: the operation and value it will apply.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "src/gameplay/choices/Operation.h"
#include "src/gameplay/gates/BoosterUI.h"

namespace Halvren::Mobrush::Gates {

// The template sets an operation and a value; a choice placed on the slot overwrites them.
// A slot that never received a choice still applies its template content when passed.
// NOTE: the accessors' names hide the enumeration inside the class; the type is written with
// its namespace here.
class BoosterView : public Eng::Component {
public:
    // Set in the template.
    Eng::Ref<BoosterUI> boosterUI;

    Choices::Operation Operation() const { return operation_; }
    std::int32_t Value() const { return value_; }
    // The template's content (template builders).
    void SetTemplateContent(Choices::Operation operation, std::int32_t value) {
        operation_ = operation;
        value_ = value;
    }

    // When it starts it only shows the look of its operation; the label keeps the template's
    // text until a choice is written.
    void Start() override { SetupBoosterView(); }

    // Stores the placed choice's operation and number, shows the look of the operation, writes
    // the label and stops the pulse.
    virtual void UpdateBoosterView(Choices::Operation type, std::int32_t number);
    void SetupBoosterView();

private:
    Choices::Operation operation_ = Choices::Operation::Plus;
    std::int32_t value_ = 0;
};

}  // namespace Halvren::Mobrush::Gates
