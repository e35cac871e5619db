// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/DesignedPalette.h"

#include <QColor>

namespace dayscape::qt {

namespace {

// Builds two fixed palettes from these constants, both through fill, which takes the two colours
// they can differ in: window and base. The active and inactive groups get identical colours, and
// the disabled group is then set by itself with greyed text. One function hands the grey palette
// straight to a widget; the white one is returned for the caller to set.
const QColor Grey{192, 192, 192};
const QColor DarkGrey{128, 128, 128};
const QColor Black{0, 0, 0};
const QColor White{255, 255, 255};
const QColor Navy{0, 0, 128};

QPalette fill(QColor window, QColor base) {
    QPalette palette;
    // Both groups match, so a selection stays white on navy when the window loses activation.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, Black);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::AlternateBase, Grey);
        palette.setColor(group, QPalette::Text, Black);
        palette.setColor(group, QPalette::Button, Grey);
        palette.setColor(group, QPalette::ButtonText, Black);
        palette.setColor(group, QPalette::BrightText, White);
        palette.setColor(group, QPalette::Light, White);
        palette.setColor(group, QPalette::Midlight, QColor(223, 223, 223));
        palette.setColor(group, QPalette::Mid, QColor(160, 160, 160));
        palette.setColor(group, QPalette::Dark, DarkGrey);
        palette.setColor(group, QPalette::Shadow, Black);
        palette.setColor(group, QPalette::Highlight, Navy);
        palette.setColor(group, QPalette::HighlightedText, White);
        palette.setColor(group, QPalette::Link, Navy);
        palette.setColor(group, QPalette::LinkVisited, QColor(128, 0, 128));
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
        palette.setColor(group, QPalette::ToolTipText, Black);
        palette.setColor(group, QPalette::PlaceholderText, DarkGrey);
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, window);
    // A disabled field takes the window colour instead of base: in the designed palette it turns
    // from white to 192 grey, while in the reading palette both are white and nothing changes.
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    palette.setColor(QPalette::Disabled, QPalette::Button, Grey);
    // Black text would look enabled, so the three text roles drop to 128 grey.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, DarkGrey);
    palette.setColor(QPalette::Disabled, QPalette::Light, White);
    palette.setColor(QPalette::Disabled, QPalette::Dark, DarkGrey);
    palette.setColor(QPalette::Disabled, QPalette::Shadow, Black);
    // A selection in a disabled widget stays visible, but grey instead of navy.
    palette.setColor(QPalette::Disabled, QPalette::Highlight, DarkGrey);
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, White);
    return palette;
}

} // namespace

QPalette designedPalette() { return fill(Grey, White); }

void useDesignedPalette(QWidget& widget) { widget.setPalette(designedPalette()); }

QPalette readingPalette() { return fill(White, White); }

} // namespace dayscape::qt
