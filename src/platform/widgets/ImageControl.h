// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The image control: a picture stretched to the control or at its own size, which reports clicks.

#include "platform/pictures/PictureSource.h"
#include "platform/widgets/ClickableWidget.h"

#include <QImage>

#include <string>

namespace dayscape::qt {

class ImageControl final : public ClickableWidget {
    Q_OBJECT
public:
    ImageControl(const PictureSource& pictures, QWidget* parent = nullptr);

    void setPicture(const std::string& picture, bool stretch);
    const std::string& picture() const { return m_picture; }
    // The picture as drawn, scale device pixels to a pixel of the control, decoded on first use;
    // null when there is none.
    const QImage& shownImage(qreal scale = 1);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const PictureSource& m_pictures;
    std::string m_picture;
    bool m_stretch = false;
    QImage m_image;
    qreal m_imageScale = 1;
    bool m_imageValid = false;
};

} // namespace dayscape::qt
