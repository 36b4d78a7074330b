// Text form of configuration objects.
#include "src/configs/ConfigClass.h"

namespace Vorn::Configs {

Json Configurable::ToJson() const {
    Json json = Json::object();
    for (const ConfigPropertyInfo& property : ClassInfo().Properties()) {
        if (property.ValueGetter()) json[property.Name()] = property.ValueGetter()(*this);
    }
    return json;
}

}  // namespace Vorn::Configs
