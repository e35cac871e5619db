/*
 * Reads Windows bitmaps straight from an open file descriptor, so that a large one can be shown
 * small without its whole content in memory. readBitmapHeader checks the headers against the
 * file's size and gathers the palette; isPlainBitmap then tells whether the layout is one
 * readScaledBitmap can decode. That function fetches sampled rows one at a time and averages them
 * into an image no larger than the picture itself. Reads name their own offset, so no step depends
 * on a file position left by another.
 */
#include "platform/qt/BitmapReader.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include <unistd.h>

namespace dayscape::qt {

namespace {

constexpr qint64 FileHeaderBytes = 14;
constexpr qint64 CoreHeaderBytes = 12;
constexpr qint64 InfoHeaderBytes = 40;
constexpr quint32 Uncompressed = 0; // BI_RGB
constexpr quint32 BitFields = 3;    // BI_BITFIELDS: uncompressed, with channel masks
// Each shown row averages at most this many rows of the picture, spread evenly over its share; all
// the columns of those rows count. Reading every row of a tall picture would cost the whole file.
constexpr qint64 RowsPerShownRow = 8;

// Reads exactly the asked number of bytes or fails: pread may return fewer, so the loop goes on
// from where it stopped. The end of the file, a result of zero, counts as failure.
bool readAt(int fd, void* buffer, qint64 bytes, qint64 offset) {
    auto* out = static_cast<char*>(buffer);
    while (bytes > 0) {
        const ssize_t got = ::pread(fd, out, static_cast<size_t>(bytes), static_cast<off_t>(offset));
        // A signal can interrupt the read before any byte arrives; that is no error, and the same
        // read is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        out += got;
        bytes -= got;
        offset += got;
    }
    return true;
}

// Little-endian whatever the machine: the bytes 0x34 0x12 give 0x1234. The result is 32 bits wide
// so that u32 can shift it by 16 without losing bits.
quint32 u16(const uchar* p) { return quint32(p[0]) | quint32(p[1]) << 8; }
quint32 u32(const uchar* p) { return u16(p) | u16(p + 2) << 16; }

// Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 *
// 4 = 16 bytes, one of them padding.
qint64 rowBytesOf(const BitmapHeader& h) { return (h.width * h.bits + 31) / 32 * 4; }

} // namespace

std::optional<BitmapHeader> readBitmapHeader(int fd, qint64 fileSize) {
    std::array<uchar, FileHeaderBytes + InfoHeaderBytes> raw{};
    // Only the 26 bytes of the smallest header are read at first, since a tiny file with a core
    // header may hold fewer than the 54 bytes of the larger one.
    if (fileSize < FileHeaderBytes + CoreHeaderBytes || !readAt(fd, raw.data(), FileHeaderBytes + CoreHeaderBytes, 0))
        return std::nullopt;
    if (raw[0] != 'B' || raw[1] != 'M')
        return std::nullopt;
    BitmapHeader h;
    h.dataOffset = u32(&raw[10]);
    const qint64 infoBytes = u32(&raw[14]);
    h.coreHeader = infoBytes == CoreHeaderBytes;
    if (!h.coreHeader && (infoBytes < InfoHeaderBytes || !readAt(fd, raw.data(), FileHeaderBytes + InfoHeaderBytes, 0)))
        return std::nullopt;
    const uchar* info = &raw[FileHeaderBytes];
    if (h.coreHeader) {
        h.width = u16(info + 4);
        h.height = u16(info + 6);
        h.bits = int(u16(info + 10));
    } else {
        // Width and height are signed here. A negative height marks rows stored top first and is
        // negated in 64 bits, where even the lowest 32-bit value fits; a negative width is refused
        // below.
        h.width = qint32(u32(info + 4));
        const qint64 height = qint32(u32(info + 8));
        h.topDown = height < 0;
        h.height = height < 0 ? -height : height;
        h.bits = int(u16(info + 14));
        h.compression = u32(info + 16);
    }
    const quint32 planes = u16(info + (h.coreHeader ? 8 : 12));
    constexpr std::array<int, 6> Depths{1, 4, 8, 16, 24, 32};
    if (planes != 1 || std::find(Depths.begin(), Depths.end(), h.bits) == Depths.end() || h.width <= 0 ||
        h.height <= 0)
        return std::nullopt;
    const qint64 paletteStart = FileHeaderBytes + infoBytes;
    // Pixel data may not begin inside the headers. This also keeps the room for the palette,
    // computed below from the same difference, from being negative.
    if (h.dataOffset < paletteStart || h.dataOffset >= fileSize)
        return std::nullopt;

    if (h.compression == Uncompressed || h.compression == BitFields) {
        // Checked before any multiplication can overflow: no file this size holds more rows.
        if (h.height > fileSize)
            return std::nullopt;
        h.dataEnd = h.dataOffset + rowBytesOf(h) * h.height;
    } else {
        // Run-length coded: only the stated size of the data says where it ends.
        const qint64 stated = h.coreHeader ? 0 : u32(info + 20);
        // A stated size of zero counts as one byte, so the end still lies past the start.
        h.dataEnd = h.dataOffset + std::max<qint64>(stated, 1);
    }
    if (h.dataEnd > fileSize)
        return std::nullopt;

    if (h.bits <= 8) {
        const qint64 entryBytes = h.coreHeader ? 3 : 4;
        const qint64 used = h.coreHeader ? 0 : u32(info + 32);
        // A count of zero means a full palette, 16 entries for 4 bits. The count is then cut to
        // the room before the pixels: data at 118 and a palette at 54 leave 64 / 4 = 16 entries.
        qint64 entries = used > 0 ? std::min<qint64>(used, 256) : qint64(1) << h.bits;
        entries = std::min(entries, (h.dataOffset - paletteStart) / entryBytes);
        std::vector<uchar> bytes(static_cast<std::size_t>(entries * entryBytes));
        if (!bytes.empty() && !readAt(fd, bytes.data(), qint64(bytes.size()), paletteStart))
            return std::nullopt;
        for (qint64 i = 0; i < entries; ++i) {
            const uchar* e = &bytes[static_cast<std::size_t>(i * entryBytes)];
            // Entries are stored blue, green, red; the fourth byte of the longer form is not used.
            h.palette.push_back(qRgb(e[2], e[1], e[0]));
        }
    }
    return h;
}

bool isPlainBitmap(const BitmapHeader& h) {
    return !h.coreHeader && h.compression == Uncompressed && h.bits != 16;
}

// Needs a header that passed readBitmapHeader and isPlainBitmap: pixel has no case for 16 bits or
// coded data. The descriptor must still be open on the same file.
QImage readScaledBitmap(int fd, const BitmapHeader& h, QSize size) {
    const bool sized = size.isValid() && !size.isEmpty();
    // The picture is never enlarged. With no more shown columns and rows than stored ones, each
    // shown pixel has at least one source pixel, so the division at the end cannot be by zero.
    const qint64 outWidth = sized ? std::min<qint64>(h.width, size.width()) : h.width;
    const qint64 outHeight = sized ? std::min<qint64>(h.height, size.height()) : h.height;
    QImage out(int(outWidth), int(outHeight), QImage::Format_RGB32);
    if (out.isNull())
        return {};

    // The shown column of every column of the picture, and how many columns each shown one averages.
    std::vector<qint32> shownColumn(static_cast<std::size_t>(h.width));
    std::vector<quint32> columns(static_cast<std::size_t>(outWidth), 0);
    for (qint64 x = 0; x < h.width; ++x) {
        // Ten columns shown as four map to 0 0 0 1 1 2 2 2 3 3, so the counts are 3, 2, 3, 2.
        shownColumn[std::size_t(x)] = qint32(x * outWidth / h.width);
        ++columns[std::size_t(shownColumn[std::size_t(x)])];
    }

    const qint64 rowBytes = rowBytesOf(h);
    std::vector<uchar> row(static_cast<std::size_t>(rowBytes));
    std::vector<quint64> sums(static_cast<std::size_t>(outWidth) * 3);
    auto pixel = [&h, &row](qint64 x) -> QRgb {
        const uchar* p = row.data();
        switch (h.bits) {
        case 32:
            return qRgb(p[x * 4 + 2], p[x * 4 + 1], p[x * 4]);
        case 24:
            return qRgb(p[x * 3 + 2], p[x * 3 + 1], p[x * 3]);
        default: {
            const qint64 bit = x * h.bits;
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12: byte
            // 1, shift 8 - 4 - 4 = 0, its low half.
            const unsigned shift = unsigned(8 - h.bits - bit % 8);
            const unsigned index = (p[bit / 8] >> shift) & ((1u << h.bits) - 1);
            // A short palette can leave an index without an entry; it shows as black.
            return index < h.palette.size() ? h.palette[index] : qRgb(0, 0, 0);
        }
        }
    };

    for (qint64 oy = 0; oy < outHeight; ++oy) {
        const qint64 first = oy * h.height / outHeight;
        // Shares meet without gap or overlap: 10 rows shown as 4 start at 0, 2, 5 and 7 and span
        // 2, 3, 2 and 3.
        const qint64 span = (oy + 1) * h.height / outHeight - first;
        const qint64 samples = std::min(span, RowsPerShownRow);
        std::fill(sums.begin(), sums.end(), 0);
        for (qint64 s = 0; s < samples; ++s) {
            // Takes the middle of each of the equal parts: a span of 100 with 8 samples reads rows
            // 6, 18, 31 and so on to 93. With 8 rows or fewer this gives each row once.
            const qint64 y = first + (2 * s + 1) * span / (2 * samples);
            // Unless marked top-down, the file stores the bottom row first.
            const qint64 fileRow = h.topDown ? y : h.height - 1 - y;
            // One unreadable row gives up the whole picture rather than returning part of it.
            if (!readAt(fd, row.data(), rowBytes, h.dataOffset + fileRow * rowBytes))
                return {};
            for (qint64 x = 0; x < h.width; ++x) {
                const QRgb c = pixel(x);
                quint64* sum = &sums[std::size_t(shownColumn[std::size_t(x)]) * 3];
                sum[0] += quint64(qRed(c));
                sum[1] += quint64(qGreen(c));
                sum[2] += quint64(qBlue(c));
            }
        }
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(int(oy)));
        for (qint64 ox = 0; ox < outWidth; ++ox) {
            const quint64 count = quint64(columns[std::size_t(ox)]) * quint64(samples);
            const quint64* sum = &sums[std::size_t(ox) * 3];
            line[ox] = qRgb(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count));
        }
    }
    return out;
}

} // namespace dayscape::qt
