// Pictures for drawing: a texture (CPU pixels, copied to the GPU on first use) and the cache
// of textures loaded from PNG files under the resources.
#pragma once

#include "engine/render/Bitmap.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Eng {

enum class TextureFilter { Linear, Nearest };

// Shared (std::shared_ptr); the renderer keeps one GPU copy per texture and frees it when
// the last owner lets go. Changing the pixels bumps `version()`.
class Texture {
public:
    Texture(std::string name, Bitmap bitmap, TextureFilter filter = TextureFilter::Linear);

    const std::string& name() const { return name_; }
    const Bitmap& bitmap() const { return bitmap_; }
    int width() const { return bitmap_.width(); }
    int height() const { return bitmap_.height(); }
    TextureFilter filter() const { return filter_; }
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

    void SetBitmap(Bitmap bitmap);

private:
    std::string name_;
    Bitmap bitmap_;
    TextureFilter filter_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

// Textures by resource path ("Ui/Icons/coin" for assets/Resources/Ui/Icons/coin.png), loaded
// once. A path with no PNG behind it, or a file that does not decode, is logged once as an
// error and answers null (the sprite then draws as a plain rectangle). Main thread only.
class TextureCache {
public:
    TexturePtr Get(const std::string& resourcePath);
    void Clear() { textures_.clear(); }

private:
    std::unordered_map<std::string, TexturePtr> textures_;  // null: known to fail
};

}  // namespace Eng
