// An 8-bit RGBA picture in memory: decoded from PNG, encoded to PNG, compared.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Eng {

// Decoding or encoding a picture failed; the text says which file and why.
class BitmapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Rows run top to bottom, four bytes per pixel (r, g, b, a), no padding.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Color fill = Color::Clear());

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }

    std::uint8_t* At(int x, int y) { return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4]; }
    const std::uint8_t* At(int x, int y) const {
        return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    }

    // Reverses the row order in place (GL reads pictures bottom row first).
    void FlipRows();

    // Throws BitmapError when the bytes are not a picture stb can decode.
    static Bitmap DecodePng(const std::vector<std::uint8_t>& bytes, const std::string& nameForErrors);
    static Bitmap LoadPng(const std::filesystem::path& file);
    std::vector<std::uint8_t> EncodePng() const;
    // Written through a temporary file and a rename, so a reader never sees half a picture.
    void SavePng(const std::filesystem::path& file) const;

    // Per-channel absolute differences of two pictures of the same size.
    struct Difference {
        int maxChannel = 0;          // largest difference of any channel of any pixel
        double meanChannel = 0.0;    // mean over every channel of every pixel
        std::size_t pixelsOver = 0;  // pixels with some channel differing more than the threshold
    };
    // Throws BitmapError when the sizes differ.
    static Difference Compare(const Bitmap& a, const Bitmap& b, int threshold);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace Eng
