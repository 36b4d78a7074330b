// TrueType loading and distance-field baking through stb_truetype, kept private to this file.
#include "engine/render/Font.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace Eng {

namespace {

// Bakes the glyphs of a regular and a bold face into one distance-field atlas on demand. GetGlyph
// answers from the face's table or bakes the glyph, taking room from Place, which fills rows down
// the picture. New pixels stay in memory until Flush uploads them, so Flush must run between
// asking for glyphs and drawing them. Default shares one font for the run, and DecodeUtf8 turns
// text into the code points the lookups take.
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 512;
// Growth doubles the height, so the atlas can be 512, 1024, 2048 or 4096 high.
constexpr int kAtlasMaxHeight = 4096;

std::vector<unsigned char> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw FontError("Cannot read font " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// stb's font info points into `data` without copying it, so the bytes must stay unchanged for as
// long as `info` is used.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1.0f;
};

Font::Font(std::string name, const std::filesystem::path& regular, const std::filesystem::path& bold)
    : name_(std::move(name)), pixels_(kAtlasWidth, kAtlasStartHeight, Color(1, 1, 1, 0)) {
    const std::filesystem::path files[2] = {regular, bold};
    for (int i = 0; i < 2; ++i) {
        faces_[i] = std::make_unique<Face>();
        faces_[i]->data = ReadFile(files[i]);
        // Index 0 picks the first font of a collection; a negative offset means the bytes are in
        // no format stb knows.
        const int offset = stbtt_GetFontOffsetForIndex(faces_[i]->data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&faces_[i]->info, faces_[i]->data.data(), offset)) {
            throw FontError("Not a TrueType font: " + files[i].string());
        }
        faces_[i]->scale = stbtt_ScaleForPixelHeight(&faces_[i]->info, kBakeSize);
    }
    int asc = 0, desc = 0, gap = 0;
    // Line metrics come from the regular face alone, so bold text keeps the same baseline and line
    // height.
    stbtt_GetFontVMetrics(&faces_[0]->info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * faces_[0]->scale;
    descent_ = static_cast<float>(desc) * faces_[0]->scale;
    lineGap_ = static_cast<float>(gap) * faces_[0]->scale;
    atlas_ = std::make_shared<Texture>(name_ + " atlas", pixels_, TextureFilter::Linear);
    // The printable ASCII range is asked for by nearly every text; bake it up front so the
    // first frames do not grow the atlas piecemeal.
    for (const bool bold : {false, true}) {
        // Codes 32 to 126 in both faces, 190 glyphs, go up in the single upload below.
        for (char32_t c = 32; c < 127; ++c) GetGlyph(c, bold);
    }
    Flush();
}

Font::~Font() = default;

std::vector<std::filesystem::path> Font::SearchFolders() {
    std::vector<std::filesystem::path> folders;
    if (const char* env = std::getenv("MOBRUSH_FONTS"); env && *env) folders.emplace_back(env);
    if (const char* assets = std::getenv("MOBRUSH_ASSETS"); assets && *assets) {
        folders.push_back(std::filesystem::path(assets) / "Fonts");
    }
#ifdef MOBRUSH_SOURCE_ASSETS
    folders.push_back(std::filesystem::path(MOBRUSH_SOURCE_ASSETS) / "Fonts");
#endif
    folders.emplace_back("/usr/share/fonts/truetype/dejavu");
    return folders;
}

std::shared_ptr<Font> Font::Default() {
    // Kept for the whole run: baking the distance fields is the slow part of a first frame.
    static std::shared_ptr<Font> cached;
    static std::mutex mutex;
    // Held while loading, so two threads asking at once cannot both bake. `cached` is set after
    // construction succeeds, so a call that threw can be repeated.
    std::lock_guard lock(mutex);
    if (cached) return cached;
    std::string tried;
    for (const auto& folder : SearchFolders()) {
        const auto regular = folder / "DejaVuSans.ttf";
        const auto bold = folder / "DejaVuSans-Bold.ttf";
        std::error_code ec;
        // Both files must be in the same folder. With the error code, a folder that cannot be
        // examined counts as lacking them instead of throwing.
        if (std::filesystem::exists(regular, ec) && std::filesystem::exists(bold, ec)) {
            auto font = std::make_shared<Font>("DejaVu Sans", regular, bold);
            cached = font;
            return font;
        }
        tried += (tried.empty() ? "" : ", ") + folder.string();
    }
    throw FontError("DejaVuSans.ttf and DejaVuSans-Bold.ttf not found in " + tried +
                    " (install fonts-dejavu-core)");
}

// Fills shelves from left to right, each as high as its tallest glyph, with an empty pixel between
// neighbours so that linear filtering does not mix them.
void Font::Place(int w, int h, int& x, int& y) {
    // At shelfX_ 1000 a glyph 23 wide just fits (1024), while one 24 wide starts the next shelf.
    if (shelfX_ + w + 1 > kAtlasWidth) {
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h + 1 > pixels_.height()) {
        if (pixels_.height() * 2 > kAtlasMaxHeight) {
            throw FontError("Font atlas of " + name_ + " is full");
        }
        // Growing downwards keeps every placed glyph's pixel rectangle valid; texture
        // coordinates are computed from the current size when drawing.
        Bitmap bigger(kAtlasWidth, pixels_.height() * 2, Color(1, 1, 1, 0));
        // The width is unchanged, so the old rows are the first bytes of the bigger picture and
        // one copy keeps them in place.
        std::memcpy(bigger.pixels().data(), pixels_.pixels().data(), pixels_.pixels().size());
        pixels_ = std::move(bigger);
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
}

const Glyph& Font::GetGlyph(char32_t codepoint, bool bold) {
    const int s = bold ? 1 : 0;
    auto& table = glyphs_[s];
    if (auto it = table.find(codepoint); it != table.end()) return it->second;

    Face& face = *faces_[s];
    Glyph glyph;
    int index = stbtt_FindGlyphIndex(&face.info, static_cast<int>(codepoint));
    // Index 0 is the font's missing-glyph shape. It is baked and cached like any other, with
    // `present` false to tell it apart.
    glyph.present = index != 0 || codepoint == 0;
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&face.info, index, &advance, &lsb);
    glyph.advance = static_cast<float>(advance) * face.scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The outline is stored as 128 and the value falls by 128 / kSpread per pixel outwards,
    // reaching 0 at kSpread pixels. The same kSpread is the padding, so the whole fade fits in the
    // rectangle.
    unsigned char* sdf = stbtt_GetGlyphSDF(&face.info, face.scale, index, static_cast<int>(kSpread),
                                           128, 128.0f / kSpread, &w, &h, &xoff, &yoff);
    // Null for a glyph without an outline, such as the space; its entry then carries the advance
    // and no atlas rectangle.
    if (sdf) {
        try {
            int x = 0, y = 0;
            Place(w, h, x, y);
            for (int row = 0; row < h; ++row) {
                // The distance goes into alpha alone; the colour stays the white the atlas was
                // filled with.
                for (int col = 0; col < w; ++col) pixels_.At(x + col, y + row)[3] = sdf[row * w + col];
            }
            glyph.pixelRect = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                               static_cast<float>(h)};
            glyph.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
            glyph.size = {static_cast<float>(w), static_cast<float>(h)};
            dirty_ = true;
        } catch (...) {
            // Place throws when the atlas is full; stb's buffer is freed on that path too, and the
            // glyph is not cached.
            stbtt_FreeSDF(sdf, nullptr);
            throw;
        }
        stbtt_FreeSDF(sdf, nullptr);
    }
    return table.emplace(codepoint, glyph).first->second;
}

float Font::Kerning(char32_t left, char32_t right, bool bold) const {
    const Face& face = *faces_[bold ? 1 : 0];
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&face.info, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           face.scale;
}

void Font::Flush() {
    // Uploads the whole atlas, so it is skipped when no glyph was added since the last upload.
    if (!dirty_) return;
    atlas_->SetBitmap(pixels_);
    dirty_ = false;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            // A stray continuation byte or an impossible lead byte becomes one U+FFFD, and
            // decoding resumes at the next byte.
            out.push_back(0xFFFD);
            ++p;
            continue;
        }
        // The text ends inside a sequence: one U+FFFD stands for the remaining bytes.
        if (end - p < extra + 1) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC starts at 2, becomes 0x82, then
            // 0x20AC, the euro sign.
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Just the lead byte is skipped, so the byte that broke the sequence is decoded
            // itself: C3 41 gives U+FFFD and then A.
            ++p;
            continue;
        }
        out.push_back(cp);
        p += extra + 1;
    }
    return out;
}

}  // namespace Eng
