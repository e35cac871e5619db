// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/ImageControl.h"

#include <QPainter>

namespace dayscape::qt {

ImageControl::ImageControl(const PictureSource& pictures, QWidget* parent)
    : ClickableWidget(parent), m_pictures(pictures) {}

void ImageControl::setPicture(const std::string& picture, bool stretch) {
    // A file picture may have been loaded afresh under the same name, so a repeated name redraws.
    m_picture = picture;
    m_stretch = stretch;
    m_imageValid = false;
    update();
}

const QImage& ImageControl::shownImage(qreal scale) {
    if (!m_imageValid || m_imageScale != scale) {
        // Drawn afresh for a painter of more device pixels (a capture for a HiDPI screen), so that
        // the artwork is as sharp as the rest of the window instead of a stretched copy.
        const QSize logical = m_stretch ? size() : m_pictures.ownSize(m_picture);
        m_image = scale == 1 || logical.isEmpty() ? m_pictures.image(m_picture, m_stretch ? size() : QSize())
                                                  : m_pictures.image(m_picture, logical * scale);
        if (!m_image.isNull() && scale != 1 && !logical.isEmpty())
            m_image.setDevicePixelRatio(scale);
        m_imageScale = scale;
        m_imageValid = true;
    }
    return m_image;
}

void ImageControl::resizeEvent(QResizeEvent*) {
    if (m_stretch)
        m_imageValid = false;
}

void ImageControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Device pixels per pixel of the control: the screen's ratio, or that of a capture's picture.
    const qreal scale = painter.deviceTransform().m11();
    const QImage& image = shownImage(scale > 1 ? scale : 1);
    if (image.isNull())
        return;
    painter.drawImage(QPoint(0, 0), image);
}

} // namespace dayscape::qt
