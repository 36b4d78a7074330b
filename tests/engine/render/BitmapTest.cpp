// Pictures: PNG round trip, refusals with the file's name, row flips, comparisons.
#include "engine/render/Bitmap.h"

#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

// Builds a picture whose pixels differ by place, so that swapped rows, columns or channels show.
// Red rises with x and green with y: at width 17, x = 8 gives red 8 * 255 / 16 = 127. Alpha falls
// by one per column, which brings translucent pixels into the tests. Both sides must be at least
// 2, or the division by w - 1 or h - 1 is by zero.
Bitmap Gradient(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = b.At(x, y);
            p[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
            p[2] = 7;
            p[3] = static_cast<std::uint8_t>(255 - x);
        }
    return b;
}

TEST(Bitmap, PngRoundTripKeepsEveryByte) {
    Testing::TempDir dir;
    const Bitmap original = Gradient(17, 9);
    const auto file = dir.path() / "picture.png";
    original.SavePng(file);
    // A successful save leaves no temporary file beside the picture.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "picture.png.tmp"));
    const Bitmap loaded = Bitmap::LoadPng(file);
    EXPECT_EQ(loaded.width(), 17);
    EXPECT_EQ(loaded.height(), 9);
    EXPECT_EQ(loaded.pixels(), original.pixels());
}

TEST(Bitmap, SavingSaysWhyItFailsAndNeverWritesThroughAPlantedLink) {
    Testing::TempDir dir;
    const Bitmap picture = Gradient(4, 4);
    try {
        picture.SavePng(dir.path() / "no" / "folder.png");
        FAIL() << "written";
    } catch (const BitmapError& e) {
        EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos) << e.what();
    }
    const auto victim = dir.path() / "victim";
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the save starts.
    std::ofstream(victim) << "untouched";
    // The link sits at the temporary name that belongs to shot.png. A save that opened this name
    // and followed the link would overwrite victim.
    std::filesystem::create_symlink(victim, dir.path() / "shot.png.tmp");
    picture.SavePng(dir.path() / "shot.png");
    EXPECT_EQ(Bitmap::LoadPng(dir.path() / "shot.png").pixels(), picture.pixels());
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "untouched");
}

TEST(Bitmap, RefusesWhatIsNoPicture) {
    Testing::TempDir dir;
    const auto file = dir.path() / "not.png";
    std::ofstream(file) << "hello";
    try {
        Bitmap::LoadPng(file);
        FAIL() << "no error";
    } catch (const BitmapError& e) {
        EXPECT_NE(std::string(e.what()).find("not.png"), std::string::npos);
    }
    EXPECT_THROW(Bitmap::LoadPng(dir.path() / "missing.png"), BitmapError);
    // An empty bitmap has no pixels to encode and is refused with the same exception type as a bad
    // file.
    EXPECT_THROW(Bitmap().EncodePng(), BitmapError);
}

TEST(Bitmap, FlipRowsSwapsTopAndBottom) {
    Bitmap b = Gradient(4, 3);
    // One row is 4 pixels of 4 bytes, hence 16. It is copied because FlipRows works in place. In a
    // picture of 3 rows, row 0 must end up as row 2.
    const std::vector<std::uint8_t> top(b.At(0, 0), b.At(0, 0) + 16);
    b.FlipRows();
    EXPECT_TRUE(std::equal(top.begin(), top.end(), b.At(0, 2)));
    // A second flip must give back the whole picture, including the middle row, which the check
    // above does not look at.
    b.FlipRows();
    EXPECT_EQ(b.pixels(), Gradient(4, 3).pixels());
}

TEST(Bitmap, CompareCountsPixelsOverTheThreshold) {
    const Bitmap a = Gradient(10, 10);
    Bitmap b = a;
    // Flipping the top bit changes a byte by exactly 128 whatever its value: red at x = 3 goes
    // from 85 to 213. The green change of 2 on the next line stays under the threshold of 4, so
    // one pixel counts as over, while the mean still rises above zero.
    b.At(3, 3)[0] = static_cast<std::uint8_t>(b.At(3, 3)[0] ^ 0x80);
    b.At(4, 4)[1] = static_cast<std::uint8_t>(b.At(4, 4)[1] + 2);
    const auto d = Bitmap::Compare(a, b, 4);
    EXPECT_EQ(d.pixelsOver, 1u);
    EXPECT_EQ(d.maxChannel, 128);
    EXPECT_GT(d.meanChannel, 0.0);
    EXPECT_THROW(Bitmap::Compare(a, Gradient(10, 11), 4), BitmapError);
}

}  // namespace
}  // namespace Eng
