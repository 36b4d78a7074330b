// The holder of an editor-made settings asset loaded from "Settings/" plus its type's name.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/di/Lifecycle.h"
#include "engine/di/TypeName.h"

namespace Vorn::Core {

// T is read from the JSON asset with nlohmann's from_json. Concrete holders derive from it,
// one per asset type, and are bound as initializable single instances; the container's start
// loads the asset (Initialize), then OnLoaded runs.
template <class T>
class InspectorSettings : public Eng::IInitializable {
public:
    // The loaded asset, or null.
    const std::shared_ptr<const T>& Data() const { return data_; }

    void Initialize() override {
        // The asset's file name is the type's short name.
        const std::string path = "Settings/" + Eng::ShortTypeName<T>();
        std::shared_ptr<const T> loaded;
        try {
            if (auto json = Eng::Resources::LoadJson(path)) loaded = std::make_shared<const T>(json->template get<T>());
        } catch (const std::exception& error) {
            Eng::Log::Exception(error);
        }
        if (!loaded) {
            Eng::Log::Error("Error while loading settings from path " + path);
            return;
        }
        data_ = std::move(loaded);
        OnLoaded();
    }

protected:
    virtual void OnLoaded() {}

private:
    std::shared_ptr<const T> data_;
};

}  // namespace Vorn::Core
