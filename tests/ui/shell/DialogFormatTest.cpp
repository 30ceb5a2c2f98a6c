// The dialogs' arithmetic and text composition: the splash fade's integer
// blend, the help page's colours and which links leave for the browser.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/colour.h>

#include "ui/HtmlDialog.h"
#include "ui/HtmlWindow.h"
#include "ui/SplashDialog.h"

namespace {

// ColourToHex is expected to return only the six digits with no '#'; the composed page below puts
// the '#' in front of the same digits.
TEST(DialogFormatTest, ColourToHexWritesRedGreenBlueAsUpperCaseDigitPairs)
{
    struct TCase {
        unsigned char r, g, b;
        std::wstring hex;
    };
    const std::vector<TCase> cases = {
        {10, 200, 255, L"0AC8FF"},  // a value below 16 gets its leading zero
        {0, 0, 0, L"000000"},
        {255, 255, 255, L"FFFFFF"},
        {1, 16, 171, L"0110AB"},
        {0xFE, 0x0F, 0xA0, L"FE0FA0"},  // channel order red, green, blue
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(ColourToHex(wxColour(c.r, c.g, c.b)), c.hex);
    }
}

TEST(DialogFormatTest, PageUsesTheDialogColoursForBackgroundTextAndLinks)
{
    // The first colour becomes the page background, and the second is used both for the text and
    // for the links.
    const wxString page = CHtmlDialog::ComposePage("<p>Hi</p>", wxColour(10, 200, 255), wxColour(1, 2, 3));
    EXPECT_EQ(page, "<html><body bgcolor=\"#0AC8FF\" text=\"#010203\" link=\"#010203\" ><p>Hi</p></html>");
}

TEST(DialogFormatTest, OnlyWebAddressesGoToTheBrowser)
{
    struct TCase {
        const char* href;
        bool browser;
    };
    const std::vector<TCase> cases = {
        {"http://korvane.example.org", true},
        {"https://korvane.example.org/help", true},
        {"#shortcuts", false},
        {"help.html", false},
        {"file:///tmp/x.html", false},
        {"HTTP-notes.html", false},
        {"", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.href);
        EXPECT_EQ(CHtmlWindow::OpensInBrowser(c.href), c.browser);
    }
}

TEST(DialogFormatTest, OpacityBecomesAnAlphaOf0To255)
{
    struct TCase {
        float opacity;
        int alpha;
    };
    // Worked values: 0.003 × 255 = 0.765 gives 0, 0.05 × 255 = 12.75 gives 12, 0.5 × 255 = 127.5
    // gives 127, and 1.05 × 255 ≈ 267.75 is held at 255.
    const std::vector<TCase> cases = {
        {0.0f, 0},     {-0.5f, 0},  {0.003f, 0},  // nothing is composed
        {0.5f, 127},   {0.05f, 12}, {1.0f, 255},  // truncated, not rounded
        {1.05f, 255},  {2.0f, 255},               // 256 and more count as 255
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.opacity);
        EXPECT_EQ(BlendAlpha(c.opacity), c.alpha);
    }
}

TEST(DialogFormatTest, ChannelBlendUsesIntegerDivisionBy65025)
{
    struct TCase {
        const char* name;
        int f;
        unsigned char source, destination, expected;
    };
    // f is a weight of up to 255 × 255 = 65025, and every case fits (f × source + (65025 − f) ×
    // destination) / 65025; for example, f = 127 × 255 = 32385 for black over white gives 32640 ×
    // 255 / 65025 = 128.
    const std::vector<TCase> cases = {
        {"half opacity, black over white", 127 * 255, 0, 255, 128},
        {"half opacity, white over black", 127 * 255, 255, 0, 127},
        {"full weight gives the source", 255 * 255, 37, 200, 37},
        {"zero weight leaves the destination", 0, 0, 200, 200},
        {"the smallest weight still rounds down", 1, 255, 0, 0},
        {"equal channels stay", 12 * 255, 90, 90, 90},
        {"a transparent source pixel at full opacity", 255 * 0, 0, 77, 77},
        {"a half transparent source pixel", 255 * 128, 0, 255, 127},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BlendChannel(c.f, c.source, c.destination), c.expected);
    }
}

TEST(DialogFormatTest, FadeStepsReachFullOpacityAfterTwentyTicks)
{
    // The splash adds 0.05 as a 32-bit float while below 1; where that sum
    // lands decides the alpha of every frame of the fade.
    float opacity = 0.0f;
    std::vector<int> alphas;
    for (int tick = 0; tick < 22; ++tick) {
        alphas.push_back(BlendAlpha(opacity));
        // This repeats the splash's step: opacity grows by 0.05 only while it is below 1, and
        // after that it is held at 1.
        opacity = opacity < 1.0f ? opacity + 0.05f : 1.0f;
    }
    EXPECT_EQ(alphas.front(), 0);
    // Ten additions land close enough to 0.5 for the truncation in BlendAlpha to give 127.
    EXPECT_EQ(alphas[10], 127);
    EXPECT_EQ(alphas[20], 255);
    EXPECT_EQ(alphas[21], 255);
    // Every frame must be at least as opaque as the one before, so the fade never flickers
    // backwards.
    for (std::size_t i = 1; i < alphas.size(); ++i) {
        EXPECT_GE(alphas[i], alphas[i - 1]) << "tick " << i;
    }
}

} // namespace
