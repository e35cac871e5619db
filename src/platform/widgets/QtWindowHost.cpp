// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/QtWindowHost.h"

#include "platform/pictures/BitmapFile.h"
#include "platform/pictures/PictureSource.h"
#include "platform/widgets/DesignedPalette.h"
#include "platform/widgets/QtConvert.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QStyle>

namespace dayscape::qt {

namespace {

TwipsRect toTwips(const QRect& rect) {
    return {qt::toTwips(rect.left()), qt::toTwips(rect.top()), qt::toTwips(rect.width()), qt::toTwips(rect.height())};
}

QIcon iconOf(const std::string& picture) {
    const PictureSource pictures;
    QIcon icon;
    for (int side : {16, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(pictures.image(picture, QSize(side, side))));
    return icon;
}

} // namespace

QtWindowHost::QtWindowHost() : m_form(std::make_unique<FormWidget>()) {
    // A fixed single border with a minimise button and no maximise button.
    m_form->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    useDesignedPalette(*m_form);
}

QtWindowHost::~QtWindowHost() { unbind(); }

void QtWindowHost::bind(ControlModel& model, EventSink& sink, const QtPictureLoader* pictures) {
    m_binding = std::make_unique<ControlBinding>(model, sink, *m_form, pictures);
    m_input = std::make_unique<ControlInput>(*m_binding, sink);
    m_accessibility = std::make_unique<ControlAccessibility>(*m_binding);
    const std::string& picture = model.get(0).picture;
    // Drawn from its artwork in four sizes, the icon is made only for a window that is shown: a
    // picture run never shows its window.
    m_form->onFirstShow = [form = m_form.get(), icon = picture.empty() ? std::string("asset:icon_app") : picture] {
        form->setWindowIcon(iconOf(icon));
    };
    ControlBinding* binding = m_binding.get();
    m_form->onPaint = [binding] { binding->reportFormEvent(EventKind::Paint); };
    m_form->onHelp = [binding] { binding->reportFormEvent(EventKind::Help); };
    m_form->onClose = [binding] {
        binding->reportFormEvent(EventKind::Unload);
        // Other windows of the program (the help viewer) must not keep it running.
        QCoreApplication::quit();
    };
}

void QtWindowHost::unbind() {
    m_form->onPaint = nullptr;
    m_form->onHelp = nullptr;
    m_form->onFirstShow = nullptr;
    m_form->onClose = nullptr;
    m_accessibility.reset();
    m_input.reset();
    m_binding.reset();
}

QImage QtWindowHost::renderClientArea(double pixelRatio) {
    QImage image(m_form->size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(m_form->palette().color(QPalette::Window));
    // The keyboard's mark belongs to the window on the screen, not to its picture.
    QPointer<QWidget> focused = m_form->focusWidget();
    if (focused && focused->hasFocus())
        focused->clearFocus();
    else
        focused = nullptr;
    m_form->render(&image, QPoint(), QRegion(m_form->rect()));
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
    return image;
}

TwipsRect QtWindowHost::screen() const {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return {};
    const QRect area = primary->geometry();
    return {0, 0, qt::toTwips(area.width()), qt::toTwips(area.height())};
}

std::vector<TwipsRect> QtWindowHost::screens() const {
    // The part of each screen that panels and docks leave free: a title bar under a panel is as
    // hard to reach as one off the screen.
    std::vector<TwipsRect> areas;
    for (const QScreen* each : QGuiApplication::screens())
        areas.push_back(toTwips(each->availableGeometry()));
    return areas;
}

TwipsRect QtWindowHost::frame() const {
    QRect frame = m_form->frameGeometry();
    // Before the window is first shown the window manager has not framed it yet; a title bar and a
    // border of the usual size stand in, so that the placement keeps room for them.
    if (frame == m_form->geometry() && !m_form->testAttribute(Qt::WA_WState_Visible) &&
        !m_form->testAttribute(Qt::WA_DontShowOnScreen)) {
        const int border = m_form->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
        const int title = m_form->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        frame.adjust(-border, -title - border, border, border);
        frame.moveTopLeft(m_form->pos());
    }
    return toTwips(frame);
}

void QtWindowHost::moveTo(int leftTwips, int topTwips) { m_form->move(toPixels(leftTwips), toPixels(topTwips)); }

void QtWindowHost::processPendingEvents() {
    // Repaints and the program's own posted work, but no clicks or keys: a handler is running.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QCoreApplication::sendPostedEvents();
}

double QtWindowHost::pixelRatio() const {
    // The offscreen platform has screens of its own, but none that anybody sees.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return 0;
    const QScreen* screen = m_form->screen();
    return screen ? screen->devicePixelRatio() : 0;
}

bool QtWindowHost::captureClientArea(const std::string& bitmapPath, double pixelRatio) {
    // Rendered by the window itself: nothing that covers it on the screen can end up in the picture,
    // and it works where programs may not read the screen.
    QImage picture = renderClientArea(pixelRatio > 0 ? pixelRatio : 1);
    // A plain picture of the screen's pixels: the desktop shows it pixel for pixel.
    picture.setDevicePixelRatio(1);
    const QString bitmap = QString::fromStdString(bitmapPath);
    if (m_captureListener)
        m_captureListener(picture, bitmap);
    return saveReplacing(picture, bitmap);
}

void QtWindowHost::hideWindow() {
    m_form->hide();
    // Without this the compositor may keep showing the last frame until the event loop runs again.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtWindowHost::endProgram() {
    m_form->markEnding();
    if (m_binding)
        m_binding->setReporting(false);
    m_form->close();
    QCoreApplication::exit(0);
}

} // namespace dayscape::qt
