// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/QtTestSupport.h"

#include "core/MainWindowLayout.h"
#include "desktop/Background.h"
#include "platform/pictures/QtPictureLoader.h"
#include "support/Fakes.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImageWriter>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include <sys/stat.h>

namespace dayscape::test {
namespace {

using qt::QtPictureLoader;

void put16(QByteArray& out, int value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}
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
        put32(info, compression ? pixels.size() : 0);
        put32(info, 2835);
        put32(info, 2835);
        put32(info, palette.size() / 4);
        put32(info, 0);
    }
    QByteArray file("BM");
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

// The picture encoded by Qt's writer for format; progressive for a progressive JPEG.
QByteArray encoded(const QImage& image, const char* format, bool progressive = false) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(100);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << format;
    return out;
}

// A picture in four quarters: red, green (top), blue, white (bottom).
QImage fourColours(int side = 2) {
    QImage image(side, side, QImage::Format_RGB32);
    const int half = side / 2;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixelColor(x, y, y < half ? (x < half ? Qt::red : Qt::green) : (x < half ? Qt::blue : Qt::white));
    return image;
}

quint32 crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The PNG with the size in its header changed and the header's checksum made right again.
QByteArray pngClaiming(QByteArray png, quint32 width, quint32 height) {
    constexpr int Ihdr = 8 + 4; // signature, chunk length
    qToBigEndian(width, png.data() + Ihdr + 4);
    qToBigEndian(height, png.data() + Ihdr + 8);
    qToBigEndian(crc32(png.mid(Ihdr, 4 + 13)), png.data() + Ihdr + 4 + 13);
    return png;
}

// The JPEG with the size in its frame header changed.
QByteArray jpegClaiming(QByteArray jpeg, quint16 width, quint16 height) {
    for (int i = 2; i + 9 < jpeg.size();) {
        const auto kind = quint8(jpeg[i + 1]);
        if (kind == 0xC0 || kind == 0xC2) {
            qToBigEndian(height, jpeg.data() + i + 5);
            qToBigEndian(width, jpeg.data() + i + 7);
            return jpeg;
        }
        i += 2 + qFromBigEndian<quint16>(jpeg.constData() + i + 2);
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

// The JPEG, as long as before, with an end marker halfway through its pixel data: its header is
// whole, its pixels are not.
QByteArray jpegEndingAmidItsPixels(QByteArray jpeg) {
    const qsizetype scan = jpeg.indexOf("\xFF\xDA");
    const qsizetype pixels = scan + 2 + qFromBigEndian<quint16>(jpeg.constData() + scan + 2);
    EXPECT_TRUE(scan > 0 && jpeg.size() - pixels > 16) << "no pixel data to damage";
    jpeg.replace((pixels + jpeg.size()) / 2, 2, "\xFF\xD9");
    return jpeg;
}
// Red, green, blue and white as palette entries (blue, green, red, unused).
const QByteArray FourColours = bytes({0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0});

class QtPictureLoaderTest : public ::testing::Test, public WithQtApp {
protected:
    // The four pixels of a 2 x 2 picture, top-left, top-right, bottom-left, bottom-right.
    std::vector<QColor> pixelsOf(const std::string& path) {
        const QImage image = loader.picture("file:" + path);
        if (image.size() != QSize(2, 2))
            return {};
        return {image.pixelColor(0, 0), image.pixelColor(1, 0), image.pixelColor(0, 1), image.pixelColor(1, 1)};
    }
    std::string write(const std::string& name, const QByteArray& bytes) {
        return dir.write(name, std::string_view(bytes.constData(), std::size_t(bytes.size())));
    }
    TempDir dir;
    QtPictureLoader loader;
};

TEST_F(QtPictureLoaderTest, ReadsThePhotoFormatsByTheirExtensionInAnyCase) {
    // Large enough quarters that JPEG's coarser colour keeps them apart, averaged into one pixel each.
    const QImage four = fourColours(32);
    struct Case {
        const char* name;
        const char* format;
    };
    const std::vector<Case> cases{
        {"a.png", "png"},   {"B.PNG", "png"},  {"c.jpg", "jpeg"},
        {"D.JPEG", "jpeg"}, {"e.Jpg", "jpeg"}, {"f.webp", "webp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!loader.reads(*FormatOfName(c.name))) {
            // WebP only where Qt's image format plugins are installed.
            EXPECT_STREQ(c.format, "webp");
            continue;
        }
        const std::string path = write(c.name, encoded(four, c.format));
        ASSERT_TRUE(loader.load(path, 2, 2));
        const std::vector<QColor> got = pixelsOf(path);
        ASSERT_EQ(got.size(), 4u);
        const std::vector<QColor> want{Qt::red, Qt::green, Qt::blue, Qt::white};
        for (std::size_t i = 0; i < 4; ++i) {
            // JPEG's colours bleed a little at the quarters' edges.
            EXPECT_NEAR(got[i].red(), want[i].red(), 24) << "pixel " << i;
            EXPECT_NEAR(got[i].green(), want[i].green(), 24) << "pixel " << i;
            EXPECT_NEAR(got[i].blue(), want[i].blue(), 24) << "pixel " << i;
        }
    }
    EXPECT_TRUE(loader.reads(PictureFormat::Bmp));
    EXPECT_TRUE(loader.reads(PictureFormat::Png));
    EXPECT_TRUE(loader.reads(PictureFormat::Jpeg));
}

// Files a picture folder may hold by accident or on purpose: each is refused as a whole, costs
// little, and reads no memory that is not its own (the sanitizer builds run this too).
TEST_F(QtPictureLoaderTest, RefusesHostileAndCutShortFiles) {
    const QImage big = QImage(64, 48, QImage::Format_RGB32);
    const QByteArray png = encoded(fourColours(), "png");
    const QByteArray jpeg = encoded(big, "jpeg");
    const QByteArray progressive = encoded(big, "jpeg", true);
    const QByteArray bmp24 =
        bitmap(2, 2, 24, 0, {}, bytes({255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}));
    const QByteArray rle8 = bitmap(2, 2, 8, 1, FourColours, bytes({1, 2, 1, 3, 0, 0, 1, 0, 1, 1, 0, 1}));
    QByteArray rle8Unsized = rle8;
    rle8Unsized.replace(14 + 20, 4, QByteArray(4, 0)); // no stated data size
    struct Case {
        const char* name;
        QByteArray file;
    };
    const std::vector<Case> cases{
        // Decoded only as the extension says: the JPEG decoder never sees a .bmp or a .png.
        {"jpeg named bmp.bmp", progressive},
        {"jpeg named png.png", jpeg},
        {"png named jpg.jpg", png},
        // The header's size is checked before anything is decoded.
        {"bitmap of 400 megapixels.bmp", bitmap(20000, 20000, 8, 1, FourColours, bytes({0, 1}))},
        {"png of 2.5 gigapixels.png", pngClaiming(png, 50000, 50000)},
        {"jpeg of 4 gigapixels.jpg", jpegClaiming(jpeg, 65000, 65000)},
        {"progressive jpeg of 36 megapixels.jpg", jpegClaiming(progressive, 6000, 6000)},
        // Cut short: the decoders would fill the rest with black or grey and call it a picture.
        {"cut bitmap.bmp", bmp24.left(bmp24.size() - 3)},
        {"cut rle bitmap.bmp", rle8.left(rle8.size() - 2)},
        {"cut unsized rle bitmap.bmp", rle8Unsized.left(rle8Unsized.size() - 2)},
        {"cut png.png", png.left(png.size() - 20)},
        {"cut jpeg.jpg", jpeg.left(jpeg.size() * 2 / 3)},
        {"cut progressive jpeg.jpg", progressive.left(progressive.size() / 2)},
        {"progressive jpeg cut before its last scan.jpg", progressive.left(progressive.lastIndexOf("\xFF\xDA"))},
        {"jpeg ending amid its pixels.jpg", jpegEndingAmidItsPixels(jpeg)},
        {"header only.bmp", bmp24.left(14 + 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.name, c.file);
        EXPECT_FALSE(loader.load(path, 457, 141));
        EXPECT_TRUE(loader.picture("file:" + path).isNull());
    }
    // The whole files these were cut from are pictures.
    for (const auto& [name, file] :
         std::vector<std::pair<const char*, QByteArray>>{{"whole.bmp", bmp24},
                                                         {"whole rle.bmp", rle8},
                                                         {"whole.png", png},
                                                         {"whole.jpg", jpeg},
                                                         {"whole progressive.jpg", progressive}}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(loader.load(write(name, file), 457, 141));
    }
}

// A bitmap cut short is never the picture of a start: the other one is shown every time.
TEST_F(QtPictureLoaderTest, ACutBitmapGivesWayToTheNextCandidate) {
    const QByteArray whole =
        bitmap(2, 2, 24, 0, {}, bytes({255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}));
    write("cut.bmp", whole.left(whole.size() - 4));
    const std::string good = write("good.bmp", whole);
    SeededRandom random;
    for (int i = 0; i < 10; ++i) {
        ControlModel model(MainWindowLayout());
        PickBackground(model, loader, random, dir.str());
        ASSERT_EQ(model.get("I_cal").picture, "file:" + good);
    }
}

// The picture chosen while the window is made, on a thread of its own: a JPEG whose header is whole
// but whose pixels are damaged gives way to another candidate, so the panel is never partly grey,
// and from the same draws the choice is the one a pick without the read-ahead makes.
TEST_F(QtPictureLoaderTest, ThePictureReadAheadShowsWhatAPickShowsAndSkipsADamagedJpeg) {
    const QByteArray jpeg = encoded(fourColours(64), "jpeg");
    const std::string damaged = write("damaged.jpg", jpegEndingAmidItsPixels(jpeg));
    write("good.jpg", jpeg);
    write("good.png", encoded(fourColours(64), "png"));
    std::set<std::string> shown;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        SeededRandom random(seed), sameDraws(seed);
        ControlModel picked(MainWindowLayout()), ahead(MainWindowLayout());
        PickBackground(picked, loader, random, dir.str());
        BackgroundReadAhead readAhead(ahead, loader, sameDraws, dir.str(), {});
        readAhead.finish(ahead, dir.str(), {});
        const std::string picture = ahead.get("I_cal").picture;
        ASSERT_EQ(picture, picked.get("I_cal").picture);
        EXPECT_NE(picture, "file:" + damaged);
        EXPECT_EQ(loader.picture(picture).size(), QSize(457, 141));
        shown.insert(picture);
    }
    EXPECT_EQ(shown.size(), 2u) << "each whole picture is chosen";
}

TEST_F(QtPictureLoaderTest, PixelsBeyondAShortPaletteAreBlack) {
    // Two palette entries, red and green; the pixels use 0, 1, 200 and 255.
    const QByteArray palette = FourColours.left(8);
    const std::vector<std::pair<const char*, QByteArray>> cases{
        {"plain.bmp", bitmap(2, 2, 8, 0, palette, bytes({200, 255, 0, 0, 0, 1, 0, 0}))},
        {"rle.bmp", bitmap(2, 2, 8, 1, palette, bytes({1, 200, 1, 255, 0, 0, 1, 0, 1, 1, 0, 1}))},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        const std::string path = write(name, file);
        ASSERT_TRUE(loader.load(path, 2, 2));
        EXPECT_EQ(pixelsOf(path), (std::vector<QColor>{Qt::red, Qt::green, Qt::black, Qt::black}));
        // Scaled, as the picture panel shows it.
        ASSERT_TRUE(loader.load(path, 457, 141));
    }
    // Wider than the panel, so reduced straight from its indices: 500 pixels of 200, 500 of 1.
    QByteArray row = bytes({250, 200, 250, 200, 250, 1, 250, 1, 0, 0});
    const std::string wide = write("wide.bmp", bitmap(1000, 2, 8, 1, palette, row + row + bytes({0, 1})));
    ASSERT_TRUE(loader.load(wide, 457, 141));
    const QImage shown = loader.picture("file:" + wide);
    EXPECT_EQ(shown.pixelColor(10, 70), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(440, 70), QColor(Qt::green));
}

TEST_F(QtPictureLoaderTest, ReadsEveryBitmapVariant) {
    const std::vector<QColor> rgbw{Qt::red, Qt::green, Qt::blue, Qt::white};
    struct Case {
        const char* name;
        QByteArray file;
        std::vector<QColor> expected;
    };
    // Rows run bottom-up unless the height is negative, each padded to four bytes.
    const std::vector<Case> cases = {
        {"1 bit",
         bitmap(2, 2, 1, 0, bytes({0, 0, 255, 0, 255, 0, 0, 0}), bytes({0x80, 0, 0, 0, 0x40, 0, 0, 0})),
         {Qt::red, Qt::blue, Qt::blue, Qt::red}},
        {"4 bit", bitmap(2, 2, 4, 0, FourColours, bytes({0x23, 0, 0, 0, 0x01, 0, 0, 0})), rgbw},
        {"8 bit", bitmap(2, 2, 8, 0, FourColours, bytes({2, 3, 0, 0, 0, 1, 0, 0})), rgbw},
        {"16 bit", bitmap(2, 2, 16, 0, {}, bytes({0x1F, 0x00, 0xFF, 0x7F, 0x00, 0x7C, 0xE0, 0x03})), rgbw},
        {"24 bit", bitmap(2, 2, 24, 0, {}, bytes({255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0})), rgbw},
        {"32 bit", bitmap(2, 2, 32, 0, {}, bytes({255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0})), rgbw},
        {"RLE8", bitmap(2, 2, 8, 1, FourColours, bytes({1, 2, 1, 3, 0, 0, 1, 0, 1, 1, 0, 1})), rgbw},
        {"RLE4", bitmap(2, 2, 4, 2, FourColours, bytes({2, 0x23, 0, 0, 2, 0x01, 0, 1})), rgbw},
        {"top-down", bitmap(2, -2, 24, 0, {}, bytes({0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0})),
         rgbw},
        {"OS/2", bitmap(2, 2, 24, 0, {}, bytes({255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}), true),
         rgbw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = c.name;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return ch == ' ' || ch == '/'; }, '_');
        const std::string path =
            dir.write(name + ".bmp", std::string_view(c.file.constData(), std::size_t(c.file.size())));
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
        for (int left = 8000; left > 0; left -= 255)
            rows += bytes({std::min(left, 255), 1});
        rows += bytes({0, 0});
    }
    rows += bytes({0, 1});
    const QByteArray file = bitmap(8000, 6000, 8, 1, FourColours, rows);
    const std::string path = dir.write("big.bmp", std::string_view(file.constData(), std::size_t(file.size())));
    ASSERT_TRUE(loader.load(path, 457, 141));
    const QImage kept = loader.picture("file:" + path);
    EXPECT_EQ(kept.size(), QSize(457, 141));
    EXPECT_EQ(kept.pixelColor(200, 70), QColor(Qt::green));
}

TEST_F(QtPictureLoaderTest, RefusesWhatIsNotAPictureFileWithoutBlocking) {
    const std::string fifo = dir.str() + "pipe.bmp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.str() + "folder.bmp";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string good = dir.write(
        "good.bmp", std::string_view(bitmap(2, 2, 8, 0, FourColours, bytes({2, 3, 0, 0, 0, 1, 0, 0})).toStdString()));
    ASSERT_TRUE(loader.load(good, 2, 2));
    for (const std::string& path : {fifo, folder, dir.str() + "missing.bmp", dir.write("text.bmp", "not a picture"),
                                    dir.write("empty.bmp", "")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(loader.load(path, 2, 2));
        EXPECT_TRUE(loader.picture("file:" + path).isNull());
    }
    EXPECT_FALSE(loader.picture("file:" + good).isNull());
}

} // namespace
} // namespace dayscape::test

namespace dayscape::test {
namespace {

// A 24-bit bitmap of one colour, over a megabyte so that its picture is cached.
QByteArray bigBitmap(QColor colour) {
    const int width = 700, height = 520;
    return bitmap(width, height, 24, 0, {},
                  bytes({colour.blue(), colour.green(), colour.red()}).repeated(width * height));
}

struct PictureCacheTest : ::testing::Test, WithQtApp {
    std::string write(const std::string& name, const QByteArray& file) {
        return pictures.write(name, std::string_view(file.constData(), std::size_t(file.size())));
    }
    TempDir pictures;
    TempDir cacheHome;
    qt::PictureCache cache{QString::fromStdString(cacheHome.str() + "dayscape")};
};

TEST_F(PictureCacheTest, GivesBackOnlyThePictureOfTheSameFileAtTheSameSize) {
    const std::string path = write("photo.bmp", bigBitmap(Qt::red));
    const QSize size(4, 3);
    const QByteArray key = qt::PictureCache::keyOf(path, size);
    QImage red(size, QImage::Format_RGB32);
    red.fill(Qt::red);
    cache.store(key, red);
    EXPECT_EQ(cache.find(key, size), red);
    EXPECT_TRUE(cache.find(qt::PictureCache::keyOf(path, QSize(5, 3)), QSize(5, 3)).isNull());
    EXPECT_TRUE(cache.find(qt::PictureCache::keyOf(write("other.bmp", bigBitmap(Qt::red)), size), size).isNull());

    // A slot cut short or of another size is not a picture.
    namespace fs = std::filesystem;
    const fs::path folder = cacheHome.path() / "dayscape";
    // What one's pictures show is private.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(entry.status().permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        fs::resize_file(entry.path(), std::filesystem::file_size(entry.path()) - 1);
    }
    EXPECT_TRUE(cache.find(key, size).isNull());
}

TEST_F(PictureCacheTest, ALoaderShowsAChangedFileAsItIsNow) {
    qt::QtPictureLoader loader{cache};
    const std::string path = write("photo.bmp", bigBitmap(Qt::red));
    ASSERT_TRUE(loader.load(path, 4, 3));
    EXPECT_EQ(loader.picture("file:" + path).pixelColor(1, 1), QColor(Qt::red));
    EXPECT_FALSE(cache.find(qt::PictureCache::keyOf(path, QSize(4, 3)), QSize(4, 3)).isNull());

    // Rewritten in place, same size, same second: the inode's change time still tells.
    write("photo.bmp", bigBitmap(Qt::green));
    qt::QtPictureLoader next{cache};
    ASSERT_TRUE(next.load(path, 4, 3));
    EXPECT_EQ(next.picture("file:" + path).pixelColor(1, 1), QColor(Qt::green));
}

} // namespace
} // namespace dayscape::test
