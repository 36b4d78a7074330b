// Fonts for UI and world text: TrueType faces baked with stb_truetype into one signed-distance
// atlas that grows as new characters are asked for.
#pragma once

#include "engine/render/Texture.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace Eng {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Metrics of one baked character, in pixels of the font's bake size; y grows downwards from
// the baseline (as TrueType tools report it).
struct Glyph {
    float advance = 0.0f;
    Vec2 offset{0.0f};  // from the pen position on the baseline to the bitmap's top-left
    Vec2 size{0.0f};    // bitmap size (0 for blanks)
    Vec4 pixelRect{0.0f};  // x, y, width, height in the atlas
    bool present = false;  // false when the face has no such character
};

// A family of a regular and a bold face sharing one atlas. Characters are baked on first use,
// so any character of the faces can be shown. Main thread only.
class Font {
public:
    // `regular` and `bold` are TrueType files; throws FontError when one cannot be read.
    Font(std::string name, const std::filesystem::path& regular, const std::filesystem::path& bold);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The engine's font: DejaVu Sans and DejaVu Sans Bold, looked for in the folder named by
    // MOBRUSH_FONTS, then "Fonts/" under the resources, then the system's DejaVu folder.
    // Throws FontError naming the folders tried when none holds them.
    static std::shared_ptr<Font> Default();
    // Folders Default() searches, in order.
    static std::vector<std::filesystem::path> SearchFolders();

    const std::string& name() const { return name_; }
    // Pixel size the atlas is baked at; draw sizes scale from it.
    float bakeSize() const { return kBakeSize; }
    // Distance-field spread: how many bake pixels the field covers on each side of an edge.
    float spread() const { return kSpread; }
    // Line metrics at the bake size (ascent > 0, descent < 0).
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }

    // Bakes the character on first use, from the bold face when `bold`. A character the face
    // lacks gives the face's fallback box glyph with `present` false.
    const Glyph& GetGlyph(char32_t codepoint, bool bold = false);
    // Extra advance between two characters at the bake size.
    float Kerning(char32_t left, char32_t right, bool bold = false) const;

    // RGBA atlas: white with the distance field in alpha (0.5 is the outline). Its pixels
    // change (and its version bumps) when characters are added or it grows.
    const TexturePtr& atlas() const { return atlas_; }
    // Pushes newly baked characters into the atlas texture; the renderer calls it before
    // drawing text.
    void Flush();

    static constexpr float kBakeSize = 40.0f;
    static constexpr float kSpread = 6.0f;

private:
    struct Face;
    void Place(int w, int h, int& x, int& y);

    std::string name_;
    std::unique_ptr<Face> faces_[2];
    std::unordered_map<char32_t, Glyph> glyphs_[2];
    TexturePtr atlas_;
    Bitmap pixels_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    bool dirty_ = false;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

using FontPtr = std::shared_ptr<Font>;

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace Eng
