// PNG decoding and encoding through stb_image / stb_image_write, kept private to this file.
#include "engine/render/Bitmap.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

// Static linkage keeps stb's symbols out of every other library that may embed stb too.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace Eng {

namespace {

// Turns PNG bytes into packed RGBA rows and back, and measures how far two pictures differ.
// Loading reads the whole file and passes it to the memory decoder. Saving encodes in memory
// first, so a failed encoding leaves the disk untouched, then writes a temporary file and renames
// it over the target. Failures of stb and of the file calls are thrown as BitmapError.
std::uint8_t ToByte(float v) {
    // Adding 0.5 before the truncating cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// stb's write callback. It may deliver the PNG in several chunks, so each one is appended to the
// vector passed as context.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

Bitmap::Bitmap(int width, int height, Color fill) : width_(width), height_(height) {
    // Checked before the resize, where a negative size would turn into a huge unsigned count.
    if (width < 0 || height < 0) throw BitmapError("Bitmap size must not be negative");
    pixels_.resize(static_cast<std::size_t>(width) * height * 4);
    const std::uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], px, 4);
}

void Bitmap::FlipRows() {
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> row(stride);
    // Each step swaps a pair, so half the height is enough: of 5 rows, 0 and 4 swap, then 1 and 3,
    // and row 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* top = At(0, y);
        std::uint8_t* bottom = At(0, height_ - 1 - y);
        std::memcpy(row.data(), top, stride);
        std::memcpy(top, bottom, stride);
        std::memcpy(bottom, row.data(), stride);
    }
}

Bitmap Bitmap::DecodePng(const std::vector<std::uint8_t>& bytes, const std::string& nameForErrors) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb expand any picture to RGBA, so the copy below is w * h * 4 bytes;
    // `channels` just receives the file's own count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h,
                                          &channels, 4);
    if (!data) {
        throw BitmapError("Cannot decode picture " + nameForErrors + ": " + stbi_failure_reason());
    }
    Bitmap image;
    image.width_ = w;
    image.height_ = h;
    image.pixels_.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return image;
}

Bitmap Bitmap::LoadPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw BitmapError("Cannot open picture " + file.string());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return DecodePng(bytes, file.string());
}

std::vector<std::uint8_t> Bitmap::EncodePng() const {
    if (empty()) throw BitmapError("Cannot encode an empty picture");
    std::vector<std::uint8_t> out;
    if (!stbi_write_png_to_func(&AppendBytes, &out, width_, height_, 4, pixels_.data(),
                                width_ * 4)) {
        throw BitmapError("Cannot encode picture as PNG");
    }
    return out;
}

void Bitmap::SavePng(const std::filesystem::path& file) const {
    const std::vector<std::uint8_t> bytes = EncodePng();
    std::filesystem::path temp = file;
    // In the target's own folder, so the rename does not have to cross file systems, which would
    // fail.
    temp += ".tmp";
    // The error number arrives by value, so the unlink cannot change it before the message is
    // built.
    auto fail = [&file, &temp](int error) {
        ::unlink(temp.c_str());
        throw BitmapError("Cannot write picture " + file.string() + ": " + std::strerror(error));
    };
    // Made anew: O_EXCL never follows a link planted under the temporary name.
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) fail(errno);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A signal arrived before anything was written, so the same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, because close may overwrite errno.
            const int error = errno;
            ::close(fd);
            fail(error);
        }
        // write may take fewer bytes than asked: after 4096 of 10000, the next call offers the
        // remaining 5904.
        written += static_cast<std::size_t>(n);
    }
    // close can report a delayed write error, so it is checked before the rename replaces the
    // target.
    if (::close(fd) != 0) fail(errno);
    if (::rename(temp.c_str(), file.c_str()) != 0) fail(errno);
}

Bitmap::Difference Bitmap::Compare(const Bitmap& a, const Bitmap& b, int threshold) {
    if (a.width_ != b.width_ || a.height_ != b.height_) {
        throw BitmapError("Pictures differ in size: " + std::to_string(a.width_) + "x" +
                         std::to_string(a.height_) + " and " + std::to_string(b.width_) + "x" +
                         std::to_string(b.height_));
    }
    Difference d;
    std::uint64_t sum = 0;
    const std::size_t n = a.pixels_.size();
    for (std::size_t i = 0; i < n; i += 4) {
        int worst = 0;
        for (int c = 0; c < 4; ++c) {
            const int diff = std::abs(int(a.pixels_[i + c]) - int(b.pixels_[i + c]));
            sum += static_cast<std::uint64_t>(diff);
            worst = std::max(worst, diff);
        }
        d.maxChannel = std::max(d.maxChannel, worst);
        // Strictly greater, and once per pixel: with threshold 2, differences 0, 2, 1, 0 do not
        // count, while 3, 3, 0, 0 add one.
        if (worst > threshold) ++d.pixelsOver;
    }
    // n counts channels, not pixels; two empty pictures give 0 instead of a division by zero.
    d.meanChannel = n ? static_cast<double>(sum) / static_cast<double>(n) : 0.0;
    return d;
}

}  // namespace Eng
