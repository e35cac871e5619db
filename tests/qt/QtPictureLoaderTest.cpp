/*
 * Builds bitmap files byte by byte, writes them to a temporary folder and checks what the loader
 * makes of them. The helpers assemble headers, palette and pixels into one file; a test then calls
 * load() with the size to be shown and fetches the image from picture() under "file:" plus the
 * same path. The tests cover the pixel formats, the scaling of a very large picture, and paths
 * that must be refused without disturbing a picture already loaded.
 */
#include "QtTestSupport.h"

#include "platform/qt/QtPictureLoader.h"
#include "support/Fakes.h"

#include <QByteArray>
#include <QColor>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

namespace dayscape::test {
namespace {

using qt::QtPictureLoader;

// Low byte first, as bitmap files store numbers. The masks also make negative values come out in
// two's complement.
void put16(QByteArray& out, int value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}
// Low half first. A height of -2 gives 0xFFFE and then 0xFFFF, so the bytes FE FF FF FF, which
// mark a top-down picture.
void put32(QByteArray& out, qint64 value) {
    put16(out, int(value & 0xFFFF));
    put16(out, int((value >> 16) & 0xFFFF));
}

// A bitmap file: the file header, an info header of 40 bytes (or the 12-byte OS/2 core header), the
// palette as given and the pixel bytes as given.
QByteArray bitmap(int width, int height, int bits, int compression, const QByteArray& palette, const QByteArray& pixels,
                  bool os2 = false) {
    QByteArray info;
    if (os2) {
        // The core header stores width and height in 16 bits each, so a negative height cannot be
        // expressed here.
        put32(info, 12);
        put16(info, width);
        put16(info, height);
        put16(info, 1);
        put16(info, bits);
    } else {
        put32(info, 40);
        put32(info, width);
        put32(info, height);
        put16(info, 1);
        put16(info, bits);
        put32(info, compression);
        // The image size may be 0 for uncompressed pixels, but run-length data has no size that
        // follows from the dimensions, so it is given.
        put32(info, compression ? pixels.size() : 0);
        put32(info, 2835);
        put32(info, 2835);
        // Four bytes per palette entry: FourColours has 16 bytes and counts as 4 colours, an empty
        // palette as 0.
        put32(info, palette.size() / 4);
        put32(info, 0);
    }
    QByteArray file("BM");
    // Where the pixels start, counted from the start of the file, whose own header takes 14 bytes.
    // With the 40-byte header and FourColours that is 14 + 40 + 16 = 70; for the OS/2 case 14 + 12
    // + 0 = 26.
    const int offset = 14 + info.size() + palette.size();
    put32(file, offset + pixels.size());
    put32(file, 0);
    put32(file, offset);
    return file + info + palette + pixels;
}

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Red, green, blue and white as palette entries (blue, green, red, unused).
const QByteArray FourColours = bytes({0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0});

// Each test runs on a new fixture, so neither files nor loaded pictures carry over from one test
// to the next.
class QtPictureLoaderTest : public ::testing::Test, public WithQtApp {
protected:
    // The four pixels of a 2 x 2 picture, top-left, top-right, bottom-left, bottom-right.
    std::vector<QColor> pixelsOf(const std::string& path) {
        const QImage image = loader.picture("file:" + path);
        // A null image has size 0 x 0 and ends here too; the empty list fails the caller's size
        // check before any pixel is indexed.
        if (image.size() != QSize(2, 2))
            return {};
        return {image.pixelColor(0, 0), image.pixelColor(1, 0), image.pixelColor(0, 1), image.pixelColor(1, 1)};
    }
    TempDir dir;
    QtPictureLoader loader;
};

TEST_F(QtPictureLoaderTest, ReadsEveryBitmapVariant) {
    // Expected colours start at the top left, while most of the files store the bottom row first.
    // In "4 bit" the byte 0x23 holds indexes 2 and 3, blue and white, for the bottom row, and 0x01
    // then gives red and green above it. In the run-length cases 0, 0 ends a row and 0, 1 ends the
    // picture.
    const std::vector<QColor> rgbw{Qt::red, Qt::green, Qt::blue, Qt::white};
    struct Case {
        const char* name;
        QByteArray file;
        std::vector<QColor> expected;
    };
    // Rows run bottom-up unless the height is negative, each padded to four bytes.
    const std::vector<Case> cases = {
        {"1 bit", bitmap(2, 2, 1, 0, bytes({0, 0, 255, 0, 255, 0, 0, 0}), bytes({0x80, 0, 0, 0, 0x40, 0, 0, 0})),
         {Qt::red, Qt::blue, Qt::blue, Qt::red}},
        {"4 bit", bitmap(2, 2, 4, 0, FourColours, bytes({0x23, 0, 0, 0, 0x01, 0, 0, 0})), rgbw},
        {"8 bit", bitmap(2, 2, 8, 0, FourColours, bytes({2, 3, 0, 0, 0, 1, 0, 0})), rgbw},
        {"16 bit", bitmap(2, 2, 16, 0, {}, bytes({0x1F, 0x00, 0xFF, 0x7F, 0x00, 0x7C, 0xE0, 0x03})), rgbw},
        {"24 bit", bitmap(2, 2, 24, 0, {}, bytes({255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0})), rgbw},
        {"32 bit", bitmap(2, 2, 32, 0, {}, bytes({255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0})), rgbw},
        {"RLE8", bitmap(2, 2, 8, 1, FourColours, bytes({1, 2, 1, 3, 0, 0, 1, 0, 1, 1, 0, 1})), rgbw},
        {"RLE4", bitmap(2, 2, 4, 2, FourColours, bytes({2, 0x23, 0, 0, 2, 0x01, 0, 1})), rgbw},
        {"top-down", bitmap(2, -2, 24, 0, {}, bytes({0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0})), rgbw},
        {"OS/2", bitmap(2, 2, 24, 0, {}, bytes({255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}), true), rgbw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = c.name;
        // A "/" left in the name would make "OS/2" a file inside a subfolder; it becomes "OS_2".
        std::replace_if(name.begin(), name.end(), [](char ch) { return ch == ' ' || ch == '/'; }, '_');
        const std::string path = dir.write(name + ".bmp", std::string_view(c.file.constData(), std::size_t(c.file.size())));
        ASSERT_TRUE(loader.load(path, 2, 2));
        const std::vector<QColor> got = pixelsOf(path);
        ASSERT_EQ(got.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            // Five-bit channels widen to 0xF8, not 0xFF.
            const QColor& want = c.expected[i];
            EXPECT_NEAR(got[i].red(), want.red(), 7) << "pixel " << i;
            EXPECT_NEAR(got[i].green(), want.green(), 7) << "pixel " << i;
            EXPECT_NEAR(got[i].blue(), want.blue(), 7) << "pixel " << i;
        }
    }
}

TEST_F(QtPictureLoaderTest, DecodesAHugePictureOnceAtTheShownSize) {
    // 8000 x 6000 in green, run-length coded: a small file that would be 48 MB decoded.
    QByteArray rows;
    for (int y = 0; y < 6000; ++y) {
        // A run holds at most 255 pixels, so a row takes 31 full runs and one of 95, 64 bytes in
        // all. With the end-of-row mark that is 66 bytes, or about 396 KB for 6000 rows.
        for (int left = 8000; left > 0; left -= 255)
            rows += bytes({std::min(left, 255), 1});
        rows += bytes({0, 0});
    }
    rows += bytes({0, 1});
    const QByteArray file = bitmap(8000, 6000, 8, 1, FourColours, rows);
    const std::string path = dir.write("big.bmp", std::string_view(file.constData(), std::size_t(file.size())));
    ASSERT_TRUE(loader.load(path, 457, 141));
    const QImage kept = loader.picture("file:" + path);
    // The size asked for does not have the picture's 4:3 shape: the image must fill it exactly,
    // not keep its proportions.
    EXPECT_EQ(kept.size(), QSize(457, 141));
    EXPECT_EQ(kept.pixelColor(200, 70), QColor(Qt::green));
}

TEST_F(QtPictureLoaderTest, RefusesWhatIsNotAPictureFileWithoutBlocking) {
    // Opening a pipe for reading normally waits until a writer appears, so a loader that simply
    // opened this path would hang the test.
    const std::string fifo = dir.str() + "pipe.bmp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.str() + "folder.bmp";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // The temporary string behind the view lives until the end of this statement, long enough for
    // write() to put its bytes in the file.
    const std::string good = dir.write("good.bmp", std::string_view(bitmap(2, 2, 8, 0, FourColours, bytes({2, 3, 0, 0, 0, 1, 0, 0})).toStdString()));
    ASSERT_TRUE(loader.load(good, 2, 2));
    for (const std::string& path : {fifo, folder, dir.str() + "missing.bmp", dir.write("text.bmp", "not a picture"),
                                    dir.write("empty.bmp", "")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(loader.load(path, 2, 2));
        EXPECT_TRUE(loader.picture("file:" + path).isNull());
    }
    // The refused loads must leave the earlier picture in place.
    EXPECT_FALSE(loader.picture("file:" + good).isNull());
}

} // namespace
} // namespace dayscape::test
