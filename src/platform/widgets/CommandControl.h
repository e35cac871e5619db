// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 3D push button with a picture face and no caption.

#include "platform/pictures/PictureSource.h"

#include <QAbstractButton>
#include <QImage>

#include <string>

namespace dayscape::qt {

class CommandControl final : public QAbstractButton {
    Q_OBJECT
public:
    CommandControl(const PictureSource& pictures, QWidget* parent = nullptr);

    void setPicture(const std::string& picture);
    const std::string& picture() const { return m_picture; }
    QSize sizeHint() const override { return {41, 41}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The face is drawn at its design size of 32 x 32 pixels, smaller only when the button is.
    QSize faceSize() const;

    const PictureSource& m_pictures;
    std::string m_picture;
    QImage m_face;
};

} // namespace dayscape::qt
