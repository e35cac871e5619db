// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture the control tables name must be in the resources, readable and drawn at the size
// its control expects.

#include "support/QtTestSupport.h"

#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <ostream>

// The resources live in the static library dayscape_platform_pictures; naming them here links them in even when
// nothing else in this test program refers to them.
static void loadAssets() { Q_INIT_RESOURCE(assets); }

namespace {

struct AssetCase {
    const char* name;
    int width;
    int height;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const AssetCase& asset, std::ostream* out) { *out << asset.name; }

constexpr AssetCase kAssets[] = {
    {"icon_app", 32, 32},        {"icon_options", 32, 32}, {"icon_quit", 32, 32},     {"icon_ok", 32, 32},
    {"icon_cancel", 32, 32},     {"arrow_back", 20, 20},   {"arrow_next", 20, 20},    {"ring", 32, 32},
    {"note_backdrop", 337, 121}, {"logo", 392, 140},       {"about_banner", 181, 56},
};

class AssetsTest : public ::testing::TestWithParam<AssetCase> {
protected:
    static void SetUpTestSuite() {
        dayscape::test::qtApp();
        loadAssets();
    }
};

TEST_P(AssetsTest, LoadsAtItsDesignSize) {
    const AssetCase& asset = GetParam();
    QSvgRenderer renderer(QStringLiteral(":/assets/%1.svg").arg(QLatin1String(asset.name)));
    ASSERT_TRUE(renderer.isValid()) << asset.name;
    EXPECT_EQ(renderer.defaultSize(), QSize(asset.width, asset.height)) << asset.name;
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, asset.width, asset.height)) << asset.name;
}

INSTANTIATE_TEST_SUITE_P(Pictures, AssetsTest, ::testing::ValuesIn(kAssets),
                         [](const ::testing::TestParamInfo<AssetCase>& each) { return std::string(each.param.name); });

} // namespace
