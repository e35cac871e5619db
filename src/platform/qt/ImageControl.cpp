#include "platform/qt/ImageControl.h"

#include <QPainter>

namespace dayscape::qt {

ImageControl::ImageControl(const PictureSource& pictures, QWidget* parent) : ClickableWidget(parent), m_pictures(pictures) {}

void ImageControl::setPicture(const std::string& picture, bool stretch) {
    // A file picture may have been loaded afresh under the same name, so a repeated name redraws.
    m_picture = picture;
    m_stretch = stretch;
    m_imageValid = false;
    update();
}

const QImage& ImageControl::shownImage() {
    if (!m_imageValid) {
        m_image = m_pictures.image(m_picture, m_stretch ? size() : QSize());
        m_imageValid = true;
    }
    return m_image;
}

void ImageControl::resizeEvent(QResizeEvent*) {
    if (m_stretch)
        m_imageValid = false;
}

void ImageControl::paintEvent(QPaintEvent*) {
    const QImage& image = shownImage();
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image);
}

} // namespace dayscape::qt
