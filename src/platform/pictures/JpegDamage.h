// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether Qt's JPEG reader met pixel data that is not whole. libjpeg decodes past a damaged stretch
// (a marker in the middle of the data, a code no table holds, the end of the file) by filling the
// rest with grey, and Qt's reader calls that a picture; libjpeg only says so in a warning.

namespace dayscape::qt {

// Watches the JPEG reader's warnings on this thread while it lives.
class JpegDamageWatch {
public:
    JpegDamageWatch();
    ~JpegDamageWatch();
    JpegDamageWatch(const JpegDamageWatch&) = delete;
    JpegDamageWatch& operator=(const JpegDamageWatch&) = delete;

    // Whether a decode since the watch began said that the pixel data is damaged.
    bool damaged() const { return m_damaged; }

private:
    friend struct JpegWarnings;
    JpegDamageWatch* m_outer;
    bool m_damaged = false;
};

} // namespace dayscape::qt
