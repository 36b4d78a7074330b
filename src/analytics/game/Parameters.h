// A small builder of an event's parameters.
#pragma once

#include <string>
#include <utility>

#include "src/analytics/EventParameters.h"

namespace Halvren::Analytics {

// Parameters::Value().Add("level", 3).Add("result", "win").Dictionary(). A key added again
// keeps its place and takes the later value.
class Parameters {
public:
    static Parameters Value() { return Parameters(); }

    Parameters& Add(std::string key, Vorn::Analytics::ParameterValue value) {
        dictionary_.Set(std::move(key), std::move(value));
        return *this;
    }
    Parameters& Add(std::string key, const char* text) { return Add(std::move(key), std::string(text)); }

    const Vorn::Analytics::EventParameters& Dictionary() const { return dictionary_; }

private:
    Parameters() = default;

    Vorn::Analytics::EventParameters dictionary_;
};

}  // namespace Halvren::Analytics
