#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "GuiTest.h"
#include "base/Log.h"
#include "resources/EmbeddedResources.h"
#include "ui/Resources.h"

namespace {

struct TPictureCase {
    const char* name;
    int width;
    int height;
};

// Every picture the windows load by name, at the size they load it.
const std::vector<TPictureCase> kProgramPictures = {
    // toolbar tools, normal and disabled
    {"tb_add", 48, 48},
    {"tb_add_inactive", 48, 48},
    {"tb_add_folder", 48, 48},
    {"tb_add_folder_inactive", 48, 48},
    {"tb_split", 48, 48},
    {"tb_split_inactive", 48, 48},
    {"tb_help", 48, 48},
    {"tb_help_inactive", 48, 48},
    {"tb_info", 48, 48},
    {"tb_info_inactive", 48, 48},
    {"tb_quit", 48, 48},
    {"tb_quit_inactive", 48, 48},
    // a Join tool, should the toolbar offer one
    {"tb_join", 48, 48},
    {"tb_join_inactive", 48, 48},
    // notebook tabs
    {"tab_audiofiles", 32, 32},
    {"tab_split_options", 32, 32},
    {"tab_id3", 32, 32},
    {"tab_options", 32, 32},
    {"tab_queue", 32, 32},
    // file list buttons
    {"button_up", 24, 24},
    {"button_down", 24, 24},
    {"button_delete", 24, 24},
    {"button_clear", 24, 24},
    // splash window and window icon
    {"splash", 500, 130},
    {"application", 48, 48},
};

bool LoggedError()
{
    for (const std::wstring& line : GetLogLines()) {
        if (line.starts_with(L"ERROR")) {
            return true;
        }
    }
    return false;
}

struct TPixelStats {
    long visible = 0;        // alpha above zero
    long coloured = 0;       // visible and not grey
    long notWhite = 0;       // visible and darker than near-white
};

TPixelStats Measure(const wxImage& image)
{
    TPixelStats stats;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.HasAlpha() && image.GetAlpha(x, y) == 0) {
                continue;
            }
            ++stats.visible;
            const int r = image.GetRed(x, y);
            const int g = image.GetGreen(x, y);
            const int b = image.GetBlue(x, y);
            if (r != g || g != b) {
                ++stats.coloured;
            }
            if (r < 235 || g < 235 || b < 235) {
                ++stats.notWhite;
            }
        }
    }
    return stats;
}

// Bitmaps need the toolkit running: the fixtures skip without a display.
class Resources : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        ClearLog();
    }
};

class ProgramPicture : public Resources, public ::testing::WithParamInterface<TPictureCase> {};

TEST_P(ProgramPicture, LoadsAtItsSizeWithVisibleContent)
{
    const TPictureCase& c = GetParam();
    const wxSize size(c.width, c.height);

    const wxBitmap bitmap = res::LoadBitmap(c.name, size);
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetSize(), size);
    EXPECT_EQ(bitmap.GetLogicalSize(), wxSize(c.width, c.height));
    EXPECT_FALSE(LoggedError()) << "the picture is missing or broken";

    // Something is drawn, and not just a pale smudge: at least a tenth of
    // the area carries a visible, not near-white colour.
    const TPixelStats stats = Measure(bitmap.ConvertToImage());
    EXPECT_GE(stats.notWhite * 10, static_cast<long>(c.width) * c.height);

    // Windows with a scale factor get the picture rendered at their size.
    const wxBitmap doubled = res::LoadBitmapBundle(c.name, size).GetBitmap(size * 2);
    ASSERT_TRUE(doubled.IsOk());
    EXPECT_EQ(doubled.GetSize(), size * 2);
    EXPECT_EQ(doubled.GetLogicalSize(), wxSize(c.width, c.height)) << "drawn at twice the size";
}

INSTANTIATE_TEST_SUITE_P(Resources, ProgramPicture, ::testing::ValuesIn(kProgramPictures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Resources, InactiveIsTheGreyedLookOfThePictureWithTheSameShape)
{
    for (const char* name : {"tb_add", "tb_split", "tb_help", "tb_info", "tb_quit", "tb_join"}) {
        SCOPED_TRACE(name);
        const wxSize size(48, 48);
        const wxImage normal = res::LoadBitmap(name, size).ConvertToImage();
        const wxImage inactive = res::LoadBitmap(std::string(name) + "_inactive", size).ConvertToImage();
        ASSERT_TRUE(normal.HasAlpha());
        ASSERT_TRUE(inactive.HasAlpha());
        EXPECT_GT(Measure(normal).coloured, 0) << "the normal look has the accent colour";
        EXPECT_EQ(Measure(inactive).coloured, 0) << "the disabled look is grey only";
        long sameAlpha = 0;
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                sameAlpha += normal.GetAlpha(x, y) == inactive.GetAlpha(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(sameAlpha, size.x * size.y);
    }
}

TEST_F(Resources, MissingNamesLogAnErrorAndGiveAPlaceholderOfTheSizeAsked)
{
    for (const char* name : {"tb_merge", "tb_merge_inactive", "no_such_picture", "_inactive", ""}) {
        SCOPED_TRACE(name);
        ClearLog();
        const wxBitmap bitmap = res::LoadBitmap(name, wxSize(20, 12));
        ASSERT_TRUE(bitmap.IsOk());
        EXPECT_EQ(bitmap.GetSize(), wxSize(20, 12));
        // The placeholder is magenta, which none of our pictures uses.
        const wxImage image = bitmap.ConvertToImage();
        EXPECT_EQ(image.GetRed(10, 2), 255);
        EXPECT_EQ(image.GetGreen(10, 2), 0);
        EXPECT_EQ(image.GetBlue(10, 2), 255);
        const std::vector<std::wstring> lines = GetLogLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], L"ERROR: Resource \"" + std::wstring(name, name + std::strlen(name)) +
                                L"\" not found\n");
    }
}

TEST_F(Resources, NamesMatchWithoutRegardToCase)
{
    ASSERT_FALSE(res::FindResource("tb_add").empty());
    EXPECT_EQ(res::FindResource("TB_ADD").data(), res::FindResource("tb_add").data());
    EXPECT_EQ(res::FindResource("Splash").data(), res::FindResource("splash").data());
    EXPECT_TRUE(res::FindResource("tb_ad").empty());
    EXPECT_TRUE(res::FindResource("tb_add.svg").empty());

    ClearLog();
    EXPECT_TRUE(res::LoadBitmap("TB_SPLIT_INACTIVE", wxSize(48, 48)).IsOk());
    EXPECT_FALSE(LoggedError());
}

TEST_F(Resources, SplashIsOpaqueAndLeavesItsTextCornerLight)
{
    ClearLog();
    const wxBitmap splash = res::LoadOpaqueBitmap("splash", wxSize(500, 130));
    ASSERT_TRUE(splash.IsOk());
    EXPECT_EQ(splash.GetSize(), wxSize(500, 130));
    EXPECT_EQ(splash.GetDepth(), 24);
    EXPECT_FALSE(splash.HasAlpha());
    EXPECT_FALSE(LoggedError());

    // The splash window writes the version and the two notice lines in small
    // black print (7 points), right-aligned 7 pixels from the right edge,
    // the first line's top at 130 - 5 - 3 x 1.3 x the height of "A". The
    // German notice runs about 330 pixels, so everything right of the
    // picture's icon may carry text. Black text must stay readable there,
    // so that part stays light.
    const wxImage image = splash.ConvertToImage();
    int darkest = 255;
    for (int y = 84; y < 127; ++y) {
        for (int x = 125; x < 497; ++x) {
            const int luma = (image.GetRed(x, y) * 299 + image.GetGreen(x, y) * 587 +
                              image.GetBlue(x, y) * 114) / 1000;
            darkest = std::min(darkest, luma);
        }
    }
    EXPECT_GE(darkest, 200);
}

// Mean luminance of the pixels that are mostly opaque.
double MeanLuma(const wxImage& image)
{
    double sum = 0;
    long count = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (!image.HasAlpha() || image.GetAlpha(x, y) > 128) {
                sum += image.GetRed(x, y) * 0.299 + image.GetGreen(x, y) * 0.587 + image.GetBlue(x, y) * 0.114;
                ++count;
            }
        }
    }
    return count > 0 ? sum / count : -1;
}

class Appearance : public Resources {
protected:
    void TearDown() override
    {
        res::SetAppearance(res::EAppearanceSystem);
        Resources::TearDown();
    }
};

TEST_F(Appearance, InkTurnsLightOnADarkDesktopAndDisabledFadesTowardsTheBackground)
{
    const wxSize button(24, 24);
    const wxSize tool(48, 48);

    res::SetAppearance(res::EAppearanceLight);
    const double upOnLight = MeanLuma(res::LoadBitmap("button_up", button).ConvertToImage());
    const double splitOnLight = MeanLuma(res::LoadBitmap("tb_split", tool).ConvertToImage());
    const double splitOffOnLight = MeanLuma(res::LoadBitmap("tb_split_inactive", tool).ConvertToImage());
    const wxImage splashOnLight = res::LoadOpaqueBitmap("splash", wxSize(500, 130)).ConvertToImage();

    res::SetAppearance(res::EAppearanceDark);
    const double upOnDark = MeanLuma(res::LoadBitmap("button_up", button).ConvertToImage());
    const double splitOnDark = MeanLuma(res::LoadBitmap("tb_split", tool).ConvertToImage());
    const double splitOffOnDark = MeanLuma(res::LoadBitmap("tb_split_inactive", tool).ConvertToImage());
    const wxImage splashOnDark = res::LoadOpaqueBitmap("splash", wxSize(500, 130)).ConvertToImage();

    EXPECT_LT(upOnLight, 100);
    EXPECT_GT(upOnDark, 180);
    EXPECT_GT(splitOffOnLight, splitOnLight);   // faded towards a light background
    EXPECT_LT(splitOffOnDark, splitOnDark);     // and towards a dark one
    // The splash brings its own background and looks the same on both.
    ASSERT_EQ(splashOnLight.GetSize(), splashOnDark.GetSize());
    EXPECT_EQ(std::memcmp(splashOnLight.GetData(), splashOnDark.GetData(), 500 * 130 * 3), 0);
}

TEST_F(Resources, WindowIconComesInTheSizesDesktopsAskFor)
{
    const wxIconBundle icons = res::LoadIconBundle("application");
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(side);
        const wxIcon icon = icons.GetIconOfExactSize(wxSize(side, side));
        ASSERT_TRUE(icon.IsOk());
        EXPECT_EQ(icon.GetSize(), wxSize(side, side));
        wxBitmap bitmap;
        bitmap.CopyFromIcon(icon);
        EXPECT_EQ(bitmap.GetLogicalSize(), wxSize(side, side)) << "an icon that claims another size";
    }
}

TEST_F(Resources, InstalledThemeIconsAreRenderedAtTheirSizes)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(side);
        const std::string path = std::string(KORVANE_SOURCE_DIR) + "/resources/icons/hicolor/" +
                                 std::to_string(side) + "x" + std::to_string(side) + "/apps/korvane.png";
        wxImage image;
        ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_PNG));
        EXPECT_EQ(image.GetSize(), wxSize(side, side));
        EXPECT_TRUE(image.HasAlpha());
    }
}

} // namespace
