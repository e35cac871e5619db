// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window-layer tests share: one QApplication for the whole test program, a recording event
// sink and user input sent as real events.

#include "platform/Events.h"
#include "platform/widgets/Fonts.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace dayscape::test {

// The application object, made on first use; ctest runs the tests on the offscreen platform.
inline QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "qt_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // Another test of this program may have made it already.
        auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance());
        auto* made = existing ? existing : new QApplication(argc, argv);
        qt::installFontSubstitutions();
        return made;
    }();
    return *app;
}

// Base of fixtures whose members are widgets: bases are built before members.
struct WithQtApp {
    WithQtApp() { qtApp(); }
};

class RecordingSink final : public EventSink {
public:
    void handle(const ControlEvent& event) override {
        events.push_back(event);
        if (onEvent)
            onEvent(event);
    }
    // "name(index) Kind" for each event, for readable comparisons.
    std::vector<std::string> log() const {
        std::vector<std::string> out;
        for (const ControlEvent& e : events) {
            static const char* kinds[] = {"Load", "Paint",     "Unload",  "Click", "Change",  "Scroll",
                                          "Help", "ClockTick", "KeyDown", "Wheel", "SyncDue", "SyncSettings"};
            std::string line = e.name;
            if (e.index >= 0)
                line += "(" + std::to_string(e.index) + ")";
            out.push_back(line + " " + kinds[int(e.kind)]);
        }
        return out;
    }
    std::vector<ControlEvent> events;
    std::function<void(const ControlEvent&)> onEvent;
};

// A left click in the middle of the widget, as the window system delivers it.
inline void leftClick(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

} // namespace dayscape::test
