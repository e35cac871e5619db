// SPDX-License-Identifier: GPL-3.0-or-later
// The exported wallpaper as the real window draws it: the logo band across the calendar width, the
// view with its appointment colours, and neither arrows nor buttons.

#include "RealWindowRig.h"
#include "calendar/Dates.h"
#include "support/QtTestSupport.h"
#include "ui/Handlers.h"

#include "platform/pictures/PictureSource.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

using namespace dayscape;
using namespace dayscape::test;

namespace {

// Pixels of the client area, at 15 twips per pixel.
QRect pixels(int left, int top, int width, int height) { return {left / 15, top / 15, width / 15, height / 15}; }

bool uniform(const QImage& image, const QRect& area) {
    const QRgb first = image.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

QRgb rgbOf(Colour colour) { return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

// The data folder comes first, so the window is made with it.
struct DataFolder {
    TempDir data;
};

struct PictureRig : DataFolder, RealWindowRig {
    PictureRig() : RealWindowRig(data.str()) {}
    // Starts the window in mode with one green note on 10 March 1995 (today is the 7th) and exports.
    QImage exportIn(const char* mode) {
        profile.writePrivate("Rendez Vous", "19950310", "2/Dentist", "Orbe.INI");
        open(mode);
        RefreshWallpaper(window);
        const QImage picture(QString::fromStdString(data.str() + "Orbe.BMP"), "BMP");
        return picture.convertToFormat(QImage::Format_RGB32);
    }
    QRect placeOf(std::string_view name, int index = -1) const {
        const QWidget* control = widget(name, index);
        return {control->mapTo(&const_cast<qt::QtWindowHost&>(host).window(), QPoint(0, 0)), control->size()};
    }
};

struct WallpaperPicture : ::testing::Test, WithQtApp {};

} // namespace

TEST_F(WallpaperPicture, ShowsTheLogoBandAndTheViewWithoutControls) {
    struct Case {
        const char* mode;
        const char* frame; // the view's frame
        std::vector<QRect> arrows;
        bool noteColours; // the view shows the note's colour as a control's background
    };
    // Arrows as placed in their frame, less the frame's border.
    const std::vector<QRect> arrows = {pixels(120 + 60, 2520 + 3120, 225, 225),
                                       pixels(120 + 7785, 2520 + 3105, 225, 225)};
    const std::vector<Case> cases = {
        {"MONTHLY", "GB3D_cal", arrows, true},
        {"YEARLY", "GB3D_year", arrows, false},
        {"WEEKLY", "GB3D_hebdo", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        PictureRig run;
        const QImage picture = run.exportIn(c.mode);
        ASSERT_EQ(picture.size(), QSize(8280 / 15, 6015 / 15));
        // The window itself is hidden by now, before the desktop's tools run.
        EXPECT_TRUE(run.host.binding()->widget(c.frame)->isVisibleTo(&run.host.window()));

        // The logo frame spans the calendar's width, and the logo in it is in the picture as drawn.
        EXPECT_EQ(run.placeOf("GB3D_Orbe"), pixels(120, 0, 8055, 2415));
        const QRect logo = run.placeOf("I_logo");
        EXPECT_EQ(logo.topLeft(), QPoint((120 + 1200) / 15, 240 / 15));
        const QImage drawnLogo =
            run.host.binding()->widget("I_logo")->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(picture.copy(logo), drawnLogo);
        EXPECT_FALSE(uniform(picture, logo));

        // Where the button bar stood only the frame's background is left.
        EXPECT_TRUE(uniform(picture, pixels(120 + 60, 120, 855 - 120, 2415 - 240)));
        for (const QRect& arrow : c.arrows)
            EXPECT_TRUE(uniform(picture, arrow)) << arrow.x() << "," << arrow.y();

        if (c.noteColours) {
            int coloured = 0;
            for (ControlId id = 0; id < static_cast<ControlId>(run.window.model.size()); ++id) {
                const Control& control = run.window.model.get(id);
                if (control.back != GetColor(2) || !run.window.model.isEffectivelyVisible(id))
                    continue;
                const QRect place = run.placeOf(control.name, control.index);
                // Beside the right bevel: captions are centred or start at the left, never reach there.
                EXPECT_EQ(picture.pixel(place.right() - 3, place.center().y()), rgbOf(GetColor(2))) << control.name;
                ++coloured;
            }
            EXPECT_EQ(coloured, 1);
        } else {
            // The yearly picture with its drawing: grey ground and text on it.
            const QRect year = run.placeOf("P_year").adjusted(4, 4, -4, -4);
            EXPECT_FALSE(uniform(picture, year));
        }
    }
}

// A run without a display draws for the screen the last windowed run was on: at a ratio of 2 the
// wallpaper has the window's size on that screen, and its artwork is drawn for it, not stretched.
TEST_F(WallpaperPicture, OnADoubledScreenHasTheWindowsSizeAndSharpness) {
    PictureRig run;
    run.profile.writePrivate("Pavonet Dayscape", "WallpaperScale", "2", "Orbe.INI");
    const QImage picture = run.exportIn("MONTHLY");
    ASSERT_EQ(picture.size(), QSize(8280 / 15 * 2, 6015 / 15 * 2));

    const QRect logo = run.placeOf("I_logo");
    const QImage shown = picture.copy(QRect(logo.topLeft() * 2, logo.size() * 2));
    const QImage sharp = qt::PictureSource().image("asset:logo", logo.size() * 2).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), sharp.size());
    int differing = 0;
    for (int y = 0; y < sharp.height(); ++y)
        for (int x = 0; x < sharp.width(); ++x)
            differing += std::abs(qGray(shown.pixel(x, y)) - qGray(sharp.pixel(x, y))) > 8;
    // A stretched copy of the 392 x 140 logo differs along every edge of its letters.
    EXPECT_LT(differing, sharp.width() * sharp.height() / 1000);
}
