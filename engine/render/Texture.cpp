// Texture and sprite records.
#include "engine/render/Texture.h"

#include <atomic>

namespace Eng {

namespace {
std::atomic<std::uint64_t> nextTextureId{1};
}

Texture::Texture(std::string name, Image image, TextureFilter filter)
    : name_(std::move(name)), image_(std::move(image)), filter_(filter),
      id_(nextTextureId.fetch_add(1)) {}

void Texture::SetImage(Image image) {
    image_ = std::move(image);
    ++version_;
}

Vec4 Sprite::UvRect() const {
    if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

std::shared_ptr<Sprite> Sprite::FromTexture(TexturePtr texture, Vec4 border) {
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0.0f, 0.0f, static_cast<float>(texture->width()),
                    static_cast<float>(texture->height())};
    sprite->border = border;
    sprite->name = texture->name();
    sprite->texture = std::move(texture);
    return sprite;
}

}  // namespace Eng
