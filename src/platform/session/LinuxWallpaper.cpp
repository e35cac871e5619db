// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session/LinuxWallpaper.h"

#include "platform/pictures/PngFile.h"
#include "platform/session/DesktopTools.h"
#include "platform/session/GSettingsChange.h"
#include "platform/session/WallpaperCopies.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cstdio>

namespace dayscape {

LinuxDesktopWallpaper::LinuxDesktopWallpaper(Environment environment, std::chrono::milliseconds budget,
                                             WallpaperPortal portal)
    : m_environment(std::move(environment)), m_budget(budget), m_portal(std::move(portal)) {}

LinuxDesktopWallpaper::~LinuxDesktopWallpaper() { dropUntakenCopy(); }

void LinuxDesktopWallpaper::pictureCaptured(const QImage& picture, const QString& bitmapPath) {
    dropUntakenCopy();
    const DesktopRoute& desktop = RouteOf(SessionDesktop(m_environment));
    // GIO sets itself up while the bitmap is written.
    if (!m_portal.preferred() && desktop.gsettings)
        PrepareGSettings();
    // Decided before the WallpaperCommand is known: with one, the copy was made for nothing, on a
    // thread of its own, and is removed again.
    if (!m_portal.mayAnswer() && !NeedsPngCopy(desktop, m_environment))
        return;
    const QString bitmap = QFileInfo(bitmapPath).absoluteFilePath();
    // Where no thread can be started the copy is made when a route asks for it.
    m_capturedCopy = std::async(std::launch::async | std::launch::deferred,
                                [picture, bitmap] { return FreshPngCopy(bitmap, qt::encodeFastPng(picture)); });
}

QString LinuxDesktopWallpaper::takeCopy(const QString& bitmap) {
    if (m_capturedCopy.valid()) {
        const QString copy = m_capturedCopy.get();
        if (copy.isEmpty() || QFileInfo(copy).absolutePath() == QFileInfo(bitmap).absolutePath())
            return copy;
        QFile::remove(copy); // made for a bitmap of another folder
    }
    const QImage image(bitmap);
    return image.isNull() ? QString() : FreshPngCopy(bitmap, qt::encodeFastPng(image));
}

void LinuxDesktopWallpaper::dropUntakenCopy() {
    if (!m_capturedCopy.valid())
        return;
    // One that was put off for want of a thread is simply never made.
    if (m_capturedCopy.wait_for(std::chrono::seconds::zero()) == std::future_status::deferred) {
        m_capturedCopy = {};
        return;
    }
    const QString copy = m_capturedCopy.get();
    if (!copy.isEmpty())
        QFile::remove(copy);
}

bool LinuxDesktopWallpaper::set(const std::string& bitmapPath, const std::string& command) {
    const QString bitmap = QFileInfo(QString::fromStdString(bitmapPath)).absoluteFilePath();
    WallpaperAttempt attempt(m_environment, m_budget);

    bool done = false;
    if (!command.empty()) {
        done = runUserCommand(attempt, QString::fromStdString(command), bitmap);
    } else {
        const DesktopRoute& desktop = RouteOf(SessionDesktop(m_environment));
        // The copy is made the first time a way to the desktop needs it. The portal hands the picture
        // to a desktop that may lack BMP, so it gets one whenever there is a bus to reach it by.
        QString copy;
        const bool portalCopy = m_portal.mayAnswer();
        const auto pictureFor = [&](bool needsCopy) {
            if (needsCopy && copy.isEmpty())
                copy = takeCopy(bitmap);
            return needsCopy && !copy.isEmpty() ? copy : bitmap;
        };
        // In a sandbox the desktop's tools cannot reach the desktop; elsewhere the portal is the
        // route for a desktop none of them serves.
        done = m_portal.preferred() && setThroughPortal(attempt, pictureFor(portalCopy));
        if (!done && !attempt.timeIsUp())
            done = SetWallpaperOn(desktop, attempt, [&] { return pictureFor(NeedsPngCopy(desktop, m_environment)); });
        if (!done && !attempt.timeIsUp() && !m_portal.preferred())
            done = setThroughPortal(attempt, pictureFor(portalCopy));
        RemoveCopies(QFileInfo(bitmap).absolutePath(), copy, done, attempt.copyTakenInPart());
    }
    // The copy belongs to this picture only.
    dropUntakenCopy();
    if (!done && attempt.timeIsUp())
        attempt.noteTimeIsUp(QStringLiteral("the desktop setting"));
    // Out of time after a part was done (some of XFCE's backdrops): said as plainly as a failure.
    if (!done || attempt.outOfTime()) {
        const QString desktop =
            CurrentDesktop(m_environment).isEmpty() ? QStringLiteral("unknown") : CurrentDesktop(m_environment);
        std::fprintf(stderr, "dayscape: the desktop wallpaper was %s (desktop %s: %s); the picture is %s\n",
                     done ? "set only in part" : "not set", qPrintable(desktop), qPrintable(attempt.problem()),
                     qPrintable(bitmap));
    }
    return done;
}

bool LinuxDesktopWallpaper::runUserCommand(WallpaperAttempt& attempt, const QString& commandLine,
                                           const QString& bitmap) {
    QStringList words = SplitCommandWords(commandLine);
    const QString program = words.isEmpty() ? QString() : FindTool(words.takeFirst());
    if (program.isEmpty()) {
        attempt.setProblem(QStringLiteral("the WallpaperCommand program was not found"));
        return false;
    }
    words.append(bitmap);
    if (!attempt.run(program, words)) {
        attempt.failed(QStringLiteral("the WallpaperCommand failed"));
        return false;
    }
    return true;
}

bool LinuxDesktopWallpaper::setThroughPortal(WallpaperAttempt& attempt, const QString& picture) {
    // What the desktop's own route found stays in the message, the portal's answer after it.
    const QString before = attempt.problem().isEmpty() ? QString() : attempt.problem() + QStringLiteral("; ");
    switch (m_portal.setWallpaper(picture, attempt.timeLeft())) {
    case PortalAnswer::Done: return true;
    case PortalAnswer::Refused:
        attempt.setProblem(before + QStringLiteral("the desktop portal did not set it"));
        return false;
    case PortalAnswer::NoPortal: attempt.setProblem(before + QStringLiteral("no desktop portal")); return false;
    case PortalAnswer::NoAnswer: attempt.noteTimeIsUp(QStringLiteral("the desktop portal")); return false;
    }
    return false;
}

} // namespace dayscape
