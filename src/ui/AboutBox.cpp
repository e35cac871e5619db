// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Controls.h"
#include "core/MainWindowLayout.h"
#include "core/Types.h"
#include "core/Version.h"
#include "ui/AboutText.h"
#include "ui/Handlers.h"
#include "ui/MainWindow.h"

namespace dayscape {

namespace {

// The about box's only event: its OK button, which Enter and Esc press as well.
class AboutBoxEvents final : public EventSink {
public:
    explicit AboutBoxEvents(DialogHost& host) : m_host(host) {}
    void handle(const ControlEvent& event) override {
        if (event.kind == EventKind::Click && event.name == controls::about::B_ok.name)
            m_host.close();
    }

private:
    DialogHost& m_host;
};

void loadAboutBox(ControlModel& box, MainWindow& window) {
    const int language = window.state.LanguageCode;
    box.form().setCaption(AboutTitle(language));
    // Centring on the screen is left to the window layer, which centres every modal dialog.
    box(controls::about::PC3D_app).setCaption(std::string(ProductTitle) + " " + std::string(Version));
    box(controls::about::I_app).setPicture(window.model.form()->picture);
    box(controls::about::PC3D_text1).setCaption(AboutTagline(language));
    box(controls::about::PC3D_text2).setCaption(AboutCredit(language));
    // Measured at every opening, so the figures are those of the moment.
    const SystemReadings readings = window.services.system.read();
    box(controls::about::E_cpu).setCaption(CpuLine(language, readings.winFlags));
    box(controls::about::E_mode).setCaption(ModeLine(language, readings.winFlags));
    box(controls::about::E_memory).setCaption(MemoryLine(language, readings));
}

} // namespace

void B_about_Click(MainWindow& window) {
    // A new box at each opening; it keeps nothing once closed.
    ControlModel box(AboutBoxLayout());
    loadAboutBox(box, window);
    AboutBoxEvents events(window.services.dialogs);
    window.services.dialogs.runModal(box, events);
}

} // namespace dayscape
