// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/QtTestSupport.h"

#include "core/MainWindowLayout.h"
#include "platform/widgets/ControlBinding.h"
#include "platform/widgets/QtDialogHost.h"
#include "platform/widgets/QtWindowHost.h"
#include "support/Fakes.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <array>

namespace dayscape::test {
namespace {

constexpr std::array<ControlSpec, 2> SmallWindow{{
    {.name = "FM_cal", .kind = ControlKind::Form, .width = 8280, .height = 6015, .caption = "Dayscape"},
    {.name = "PC3D_swatch",
     .kind = ControlKind::Panel3D,
     .left = 0,
     .top = 0,
     .width = 150,
     .height = 150,
     .back = colours::Red,
     .bevel = Bevel::None},
}};

class QtWindowHostTest : public ::testing::Test, public WithQtApp {
protected:
    QtWindowHostTest() { host.bind(model, sink, nullptr); }
    ~QtWindowHostTest() override { host.unbind(); }
    std::vector<std::string> formEvents() const {
        std::vector<std::string> out;
        for (const std::string& line : sink.log())
            if (line.rfind("FM_cal", 0) == 0)
                out.push_back(line);
        return out;
    }
    ControlModel model{SmallWindow};
    RecordingSink sink;
    qt::QtWindowHost host;
};

std::uint32_t le32(const QByteArray& bytes, int at) { return qFromLittleEndian<std::uint32_t>(bytes.constData() + at); }
std::uint16_t le16(const QByteArray& bytes, int at) { return qFromLittleEndian<std::uint16_t>(bytes.constData() + at); }

TEST_F(QtWindowHostTest, CapturesTheClientAreaAsA24BitWindowsBitmap) {
    TempDir dir;
    const std::string path = dir.str() + "Orbe.BMP";
    ASSERT_TRUE(host.captureClientArea(path, 1));
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), "BM");
    EXPECT_EQ(le32(bytes, 2), std::uint32_t(bytes.size()));
    EXPECT_EQ(le32(bytes, 10), 54u) << "pixels follow the headers, no palette";
    EXPECT_EQ(le32(bytes, 14), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(le32(bytes, 18), 552u);
    EXPECT_EQ(le32(bytes, 22), 401u) << "bottom-up rows";
    EXPECT_EQ(le16(bytes, 26), 1);
    EXPECT_EQ(le16(bytes, 28), 24);
    EXPECT_EQ(le32(bytes, 30), 0u) << "BI_RGB";
    const int rowBytes = (552 * 3 + 3) / 4 * 4;
    EXPECT_EQ(bytes.size(), 54 + rowBytes * 401);
    // The top-left pixel is the last row of the file: the red swatch, stored blue, green, red.
    const int topRow = 54 + rowBytes * 400;
    EXPECT_EQ(bytes.mid(topRow, 3), QByteArray("\x00\x00\xff", 3));

    EXPECT_FALSE(host.captureClientArea(dir.str() + "missing/folder/Orbe.BMP", 1));
}

TEST_F(QtWindowHostTest, ReportsPaintsAfterTheyHappenAndUnloadOnlyWhenClosedFromOutside) {
    host.window().setAttribute(Qt::WA_DontShowOnScreen);
    host.window().show();
    host.renderClientArea();
    host.renderClientArea();
    EXPECT_TRUE(formEvents().empty()) << "the paint handler never runs inside a paint";
    host.processPendingEvents();
    ASSERT_FALSE(formEvents().empty());
    EXPECT_EQ(formEvents().back(), "FM_cal Paint");
    sink.events.clear();

    host.window().close();
    EXPECT_EQ(formEvents(), std::vector<std::string>{"FM_cal Unload"});
}

TEST_F(QtWindowHostTest, TheWindowGetsItsIconWhenFirstShown) {
    EXPECT_TRUE(host.window().windowIcon().isNull()) << "a picture run never shows the window";
    host.window().setAttribute(Qt::WA_DontShowOnScreen);
    host.window().show();
    EXPECT_EQ(host.window().windowIcon().availableSizes().size(), 4);
}

TEST_F(QtWindowHostTest, EndingTheProgramSkipsUnloadAndEveryLaterEvent) {
    host.window().setAttribute(Qt::WA_DontShowOnScreen);
    host.window().show();
    host.processPendingEvents();
    sink.events.clear();
    host.endProgram();
    host.renderClientArea();
    host.processPendingEvents();
    EXPECT_TRUE(host.window().isHidden());
    EXPECT_TRUE(sink.events.empty());

    // The program would end here. Running the application's loop once takes the request to quit
    // back, or every later modal loop of this test program would return at once.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

TEST_F(QtWindowHostTest, WindowHasTheFixedClientAreaAndReportsPlacesInTwips) {
    EXPECT_EQ(host.window().minimumSize(), QSize(552, 401));
    EXPECT_EQ(host.window().maximumSize(), QSize(552, 401));
    EXPECT_FALSE(host.window().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(host.window().windowFlags() & Qt::WindowMinimizeButtonHint);
    host.moveTo(1500, 300);
    EXPECT_EQ(host.frame().left, 1500);
    EXPECT_EQ(host.frame().top, 300);
    EXPECT_GT(host.screen().width, 0);
    EXPECT_EQ(host.screen().width % 15, 0);
    EXPECT_FALSE(host.screens().empty());
}

constexpr std::array<ControlSpec, 3> SmallDialog{{
    {.name = "F_box", .kind = ControlKind::Form, .width = 3000, .height = 1500, .caption = "A propos de"},
    {.name = "PC3D_text", .kind = ControlKind::Panel3D, .left = 150, .top = 150, .width = 2700, .height = 300},
    {.name = "B_ok",
     .kind = ControlKind::Button,
     .left = 900,
     .top = 900,
     .width = 1215,
     .height = 375,
     .caption = "&OK",
     .focusOrder = 0},
}};

// Closes the dialog through the host when its OK button is clicked, as the about box does.
class ClosingSink final : public EventSink {
public:
    explicit ClosingSink(DialogHost& host) : m_host(host) {}
    void handle(const ControlEvent& event) override {
        log.push_back(event.name);
        if (event.name == "B_ok" && event.kind == EventKind::Click)
            m_host.close();
    }
    std::vector<std::string> log;

private:
    DialogHost& m_host;
};

// A picture box reads its record's drawing at its next paint; a box left behind by the binding would
// read it through a binding that is gone.
TEST(QtWindowHostUnbind, LeavesNoControlThatCanOutliveTheBinding) {
    qtApp();
    constexpr std::array<ControlSpec, 2> table{{
        {.name = "FM_cal", .kind = ControlKind::Form, .width = 1500, .height = 1500},
        {.name = "P_year", .kind = ControlKind::PictureBox, .width = 1200, .height = 1200},
    }};
    ControlModel model{table};
    RecordingSink sink;
    qt::QtWindowHost host;
    host.bind(model, sink, nullptr);
    host.window().setAttribute(Qt::WA_DontShowOnScreen);
    host.window().show();
    host.processPendingEvents();
    // The picture box takes a new drawing at its next paint, which comes after the unbind.
    model("P_year").drawText({.x = 0, .y = 0, .points = 9, .text = "1995"});

    host.unbind();
    EXPECT_EQ(host.window().findChild<QWidget*>(QStringLiteral("P_year")), nullptr);
    // Under the sanitizers a picture box kept past the binding fails here with a use after free.
    host.renderClientArea();
    host.window().repaint();
}

TEST(QtDialogHost, ShowsTheModelModallyAndEscPressesItsButton) {
    qtApp();
    ControlModel box(SmallDialog);
    box.form().setCaption("About Dayscape");
    box("PC3D_text").setCaption("Dayscape 1.2");
    qt::QtDialogHost host;
    ClosingSink sink(host);
    QString title;
    QSize size;
    bool isDefault = false;
    int presses = 0;
    host.setOnShown([&](QDialog& dialog) {
        title = dialog.windowTitle();
        size = dialog.size();
        isDefault = dialog.findChild<QPushButton*>("B_ok")->isDefault();
        // Esc first, then Enter would close it again; the handler closes at the first.
        ++presses;
        dialog.reject();
    });
    host.runModal(box, sink);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(title, "About Dayscape");
    EXPECT_EQ(size, QSize(200, 100));
    EXPECT_TRUE(isDefault);
    EXPECT_EQ(sink.log, std::vector<std::string>{"B_ok"});
    EXPECT_EQ(host.current(), nullptr);
}

} // namespace
} // namespace dayscape::test
