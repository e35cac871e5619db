// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/JpegDamage.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace dayscape::qt {

namespace {

// Qt's reader hands libjpeg's warnings to this logging category.
constexpr const char* JpegCategory = "qt.gui.imageio.jpeg";

// libjpeg's warnings that mean part of the picture was never decoded. Others, such as stray bytes
// between two segments, are common in cameras' files and harm no pixel.
constexpr std::array DamageWarnings{
    "premature end of data segment", // a marker where pixel data should be
    "Premature end of JPEG file",    // the file ends first
    "bad Huffman code",
    "bad arithmetic code",
    "instead of RST", // a restart marker missing or out of order
    "Inconsistent progression sequence",
};

bool isDamage(const QString& message) {
    const QByteArray text = message.toUtf8();
    for (const char* warning : DamageWarnings) {
        if (std::strstr(text.constData(), warning))
            return true;
    }
    return false;
}

thread_local JpegDamageWatch* t_watch = nullptr;
std::atomic<QtMessageHandler> g_previous = nullptr;

} // namespace

struct JpegWarnings {
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (t_watch && type == QtWarningMsg && context.category && std::strcmp(context.category, JpegCategory) == 0 &&
            isDamage(message))
            t_watch->m_damaged = true;
        // Everything is still told as before.
        if (const QtMessageHandler previous = g_previous.load())
            previous(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
};

JpegDamageWatch::JpegDamageWatch() : m_outer(t_watch) {
    static std::once_flag installed;
    std::call_once(installed, [] { g_previous = qInstallMessageHandler(&JpegWarnings::handle); });
    t_watch = this;
}

JpegDamageWatch::~JpegDamageWatch() { t_watch = m_outer; }

} // namespace dayscape::qt
