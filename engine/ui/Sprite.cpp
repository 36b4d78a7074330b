// Sprites from resource paths.
#include "engine/ui/Sprite.h"

#include "engine/core/Resources.h"

namespace Eng {

std::shared_ptr<const Sprite> Sprite::FromResource(const std::string& path) {
    // Pictures are PNG files; a path may be given with or without the extension.
    if (!Resources::Locate(path) && !Resources::Locate(path + ".png")) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->path = path;
    const auto slash = path.rfind('/');
    sprite->name = slash == std::string::npos ? path : path.substr(slash + 1);
    return sprite;
}

}  // namespace Eng
