// Pictures for drawing: a texture (CPU pixels, copied to the GPU on first use) and sprites
// that cut a rectangle out of one.
#pragma once

#include "engine/render/Image.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Eng {

enum class TextureFilter { Linear, Nearest };

// Shared (std::shared_ptr); the renderer keeps one GPU copy per texture and frees it when
// the last owner lets go. Changing the pixels bumps `version()`.
class Texture {
public:
    Texture(std::string name, Image image, TextureFilter filter = TextureFilter::Linear);

    const std::string& name() const { return name_; }
    const Image& image() const { return image_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    TextureFilter filter() const { return filter_; }
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

    void SetImage(Image image);

private:
    std::string name_;
    Image image_;
    TextureFilter filter_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

// A rectangle of a texture in pixels (origin at the picture's top-left corner), with
// optional nine-slice borders (left, bottom, right, top, in pixels).
struct Sprite {
    TexturePtr texture;
    Vec4 rect{0.0f};    // x, y, width, height
    Vec4 border{0.0f};  // left, bottom, right, top
    std::string name;

    // Texture coordinates of the rectangle: (u0, v0) top-left, (u1, v1) bottom-right.
    Vec4 UvRect() const;
    float width() const { return rect.z; }
    float height() const { return rect.w; }

    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> FromTexture(TexturePtr texture, Vec4 border = Vec4(0.0f));
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace Eng
