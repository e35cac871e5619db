// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real main window: a fixed-size top-level window whose client area holds the controls of the
// main window's model.

#include "platform/ControlModel.h"
#include "platform/Events.h"
#include "platform/WindowHost.h"
#include "platform/widgets/ControlAccessibility.h"
#include "platform/widgets/ControlBinding.h"
#include "platform/widgets/ControlInput.h"
#include "platform/widgets/FormWidget.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace dayscape::qt {

class QtPictureLoader;

class QtWindowHost final : public WindowHost {
public:
    QtWindowHost();
    ~QtWindowHost() override;

    // Builds the widgets from the model; the window's events go to sink. Call once, before Load.
    void bind(ControlModel& model, EventSink& sink, const QtPictureLoader* pictures);
    // Stops following the model; call before the model goes away.
    void unbind();
    ControlBinding* binding() const { return m_binding.get(); }
    FormWidget& window() { return *m_form; }
    // The client area as the window draws it, pixelRatio device pixels to a pixel of the window.
    QImage renderClientArea(double pixelRatio = 1);
    // Told of each captured picture and its bitmap's name before the bitmap is written, so that a
    // desktop needing the picture in another format can have it made meanwhile, and never decoded
    // from the bitmap.
    using CaptureListener = std::function<void(const QImage& picture, const QString& bitmapPath)>;
    void setCaptureListener(CaptureListener listener) { m_captureListener = std::move(listener); }
    bool ended() const { return m_form->ending(); }

    TwipsRect screen() const override;
    std::vector<TwipsRect> screens() const override;
    TwipsRect frame() const override;
    void moveTo(int leftTwips, int topTwips) override;
    void processPendingEvents() override;
    double pixelRatio() const override;
    bool captureClientArea(const std::string& bitmapPath, double pixelRatio) override;
    void hideWindow() override;
    void endProgram() override;

private:
    std::unique_ptr<FormWidget> m_form;
    std::unique_ptr<ControlBinding> m_binding;
    std::unique_ptr<ControlInput> m_input;
    std::unique_ptr<ControlAccessibility> m_accessibility;
    CaptureListener m_captureListener;
};

} // namespace dayscape::qt
