// The about, help and splash dialogs as real windows under the test display.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "GuiTest.h"
#include "localization/LocalStrings.h"
#include "ui/AboutDialog.h"
#include "ui/HtmlDialog.h"
#include "ui/HtmlWindow.h"
#include "ui/HyperlinkCtrl.h"
#include "ui/SplashDialog.h"

namespace {

using DialogsGuiTest = CGuiTest;

// Fills a bitmap with one colour; an alpha of −1 means no alpha channel, and any other value gives
// every pixel that alpha. The depth goes to wxBitmap, so cases can mix 24-bit and 32-bit bitmaps;
// the default size is 8×4.
wxBitmap Filled(int depth, const wxColour& colour, int alpha = -1, wxSize size = wxSize(8, 4))
{
    wxImage image(size);
    image.SetRGB(wxRect(size), colour.Red(), colour.Green(), colour.Blue());
    if (alpha >= 0) {
        image.InitAlpha();
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                image.SetAlpha(x, y, static_cast<unsigned char>(alpha));
            }
        }
    }
    return wxBitmap(image, depth);
}

// Runs the dialog modally; script runs inside its modal loop once the loop
// is up and should end it. A dialog the script left open is ended with
// wxID_ABORT (and the test fails) rather than hanging the test. Returns
// ShowModal's result.
int RunModal(wxDialog& dialog, const std::function<void()>& script)
{
    // CallAfter queues the script, so it runs only once the event loop started by ShowModal below
    // dispatches events, that is, with the dialog already modal.
    dialog.CallAfter([&dialog, script] {
        script();
        // The script's own close is given two seconds to take effect before the dialog is ended by
        // force.
        if (dialog.IsModal() && !WaitFor([&] { return !dialog.IsModal(); }, 2000)) {
            ADD_FAILURE() << "the dialog is still open";
            // wxID_ABORT differs from the wxID_OK the tests expect, so their result checks fail as
            // well.
            dialog.EndModal(wxID_ABORT);
        }
    });
    return dialog.ShowModal();
}

// Shown and laid out by the X server: only then do simulated clicks and
// keys reach it.
bool WaitUntilMapped(const wxWindow& window)
{
    // A screen width of 1 or less is taken to mean the window has not been laid out yet.
    return WaitFor([&] { return window.IsShownOnScreen() && window.GetScreenRect().width > 1; });
}

wxPoint ScreenCentre(const wxWindow& window)
{
    // The simulator works in screen coordinates, so the centre is computed from the screen
    // rectangle.
    return window.GetScreenRect().GetPosition() + window.GetSize() / 2;
}

korvane::CHyperlinkCtrl* FindLink(wxWindow& window)
{
    // Only direct children are searched; the first link found is returned, or null if there is
    // none.
    for (wxWindow* child : window.GetChildren()) {
        if (auto* link = dynamic_cast<korvane::CHyperlinkCtrl*>(child)) {
            return link;
        }
    }
    return nullptr;
}

TEST_F(DialogsGuiTest, BlendBitmapComposesEveryPixelDepth)
{
    struct TCase {
        const char* name;
        wxBitmap destination;
        wxBitmap source;
        float opacity;
        unsigned char expected;  // each channel of pixel (1, 1)
    };
    // Opacity 0.5 gives an alpha of 127, so black over white is 128. A source alpha of 128 at full
    // opacity gives a weight of 255 × 128 and therefore 127.
    const std::vector<TCase> cases = {
        {"24 over 24, half", Filled(24, *wxWHITE), Filled(24, *wxBLACK), 0.5f, 128},
        {"24 over 24, full", Filled(24, *wxWHITE), Filled(24, wxColour(30, 30, 30)), 1.0f, 30},
        {"24 over 24, none", Filled(24, *wxWHITE), Filled(24, *wxBLACK), 0.0f, 255},
        {"alpha source weighs by its alpha", Filled(24, *wxWHITE), Filled(32, *wxBLACK, 128), 1.0f, 127},
        {"transparent source pixels leave the destination", Filled(24, *wxWHITE), Filled(32, *wxBLACK, 0), 1.0f, 255},
        {"32-bit destination", Filled(32, *wxWHITE, 200), Filled(24, *wxBLACK), 0.5f, 128},
        {"sizes differ: nothing", Filled(24, *wxWHITE), Filled(24, *wxBLACK, -1, wxSize(9, 4)), 1.0f, 255},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        wxBitmap destination = c.destination;
        BlendBitmap(destination, c.source, c.opacity);
        const wxImage result = destination.ConvertToImage();
        EXPECT_EQ(result.GetRed(1, 1), c.expected);
        EXPECT_EQ(result.GetGreen(1, 1), c.expected);
        EXPECT_EQ(result.GetBlue(1, 1), c.expected);
        // Only the 32-bit-destination case converts with alpha; its own 200 must survive the
        // blend.
        if (result.HasAlpha()) {
            EXPECT_EQ(result.GetAlpha(1, 1), 200) << "the destination's alpha is its own";
        }
    }
}

TEST_F(DialogsGuiTest, SplashDrawsItsLinesAndFrameIntoThePicture)
{
    wxBitmap picture = Filled(24, *wxWHITE, -1, wxSize(500, 130));
    // The constructor draws into the bitmap it is given, so the picture can be inspected without
    // showing the dialog.
    CSplashDialog splash(picture, "0.9", "Copyright line", "Warranty line", 1200, nullptr);
    const wxImage drawn = picture.ConvertToImage();
    // The frame makes all four corner pixels dark.
    for (const wxPoint corner : {wxPoint(0, 0), wxPoint(499, 0), wxPoint(0, 129), wxPoint(499, 129)}) {
        EXPECT_LT(drawn.GetRed(corner.x, corner.y), 64) << corner.x << "," << corner.y;
    }
    // The print sits at the bottom right, ending 7 pixels from the edge.
    auto inkIn = [&](int x0, int y0, int x1, int y1) {
        int ink = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                ink += drawn.GetRed(x, y) < 200 ? 1 : 0;
            }
        }
        return ink;
    };
    // Ink must appear in the bottom-right block where the right-aligned print goes.
    EXPECT_GT(inkIn(300, 70, 493, 125), 40);
    // Columns 494 to 497 lie between the end of the text (7 pixels from the edge) and the frame at
    // column 499, so they must be blank.
    EXPECT_EQ(inkIn(494, 2, 498, 128), 0);
    // The left half carries no print.
    EXPECT_EQ(inkIn(2, 2, 250, 128), 0);
    EXPECT_EQ(splash.GetClientSize(), wxSize(500, 130));
}

TEST_F(DialogsGuiTest, SplashFadesInAndCountsDown)
{
    wxBitmap picture = Filled(24, *wxWHITE, -1, wxSize(500, 130));
    CSplashDialog splash(picture, "", "", "", 1200, nullptr);
    EXPECT_EQ(splash.GetOpacity(), 0.0f);
    for (int tick = 1; tick <= 20; ++tick) {
        splash.Tick();
    }
    EXPECT_EQ(BlendAlpha(splash.GetOpacity()), 255);
    // A 1200 ms display time with 400 ms left after 20 ticks means each tick counts 40 ms; ten
    // more ticks bring it to 0.
    EXPECT_EQ(splash.GetRemainingMs(), 400);
    for (int tick = 21; tick <= 30; ++tick) {
        splash.Tick();
    }
    EXPECT_EQ(splash.GetOpacity(), 1.0f);
    EXPECT_EQ(splash.GetRemainingMs(), 0);  // 31st tick closes: 0 - 40 < 0
}

TEST_F(DialogsGuiTest, SplashWithNoDisplayTimeClosesOnTheFirstTick)
{
    wxBitmap picture = Filled(24, *wxWHITE, -1, wxSize(500, 130));
    // With no display time the first tick closes the dialog, so ShowModal returns wxID_OK without
    // any script.
    CSplashDialog splash(picture, "", "", "", 0, nullptr);
    EXPECT_EQ(splash.ShowModal(), wxID_OK);
    EXPECT_EQ(splash.GetRemainingMs(), 0);
}

TEST_F(DialogsGuiTest, SplashClosesOnLeftClickButNotOnMotionOrMiddleClick)
{
    wxBitmap picture = Filled(24, *wxWHITE, -1, wxSize(500, 130));
    // The 60000 ms display time keeps the timer from closing the dialog during the test; the check
    // at the end tells a click from a timeout.
    CSplashDialog splash(picture, "", "", "", 60000, nullptr);
    bool middleSeen = false;
    // Skip lets the middle click go on to the dialog's own handling after it has been recorded.
    splash.Bind(wxEVT_MIDDLE_DOWN, [&](wxMouseEvent& event) {
        middleSeen = true;
        event.Skip();
    });
    bool stillOpenAfterMiddle = false;
    const int result = RunModal(splash, [&] {
        ASSERT_TRUE(WaitUntilMapped(splash));
        wxUIActionSimulator simulator;
        simulator.MouseMove(ScreenCentre(splash));
        // The pointer moves inside the dialog first, because motion alone must not close it.
        simulator.MouseMove(ScreenCentre(splash) + wxPoint(20, 5));
        simulator.MouseClick(wxMOUSE_BTN_MIDDLE);
        // Waiting until the middle click has arrived makes the IsModal check below meaningful.
        ASSERT_TRUE(WaitFor([&] { return middleSeen; }));
        stillOpenAfterMiddle = splash.IsModal();
        simulator.MouseClick(wxMOUSE_BTN_LEFT);
        WaitFor([&] { return !splash.IsModal(); });
    });
    EXPECT_TRUE(stillOpenAfterMiddle);
    EXPECT_EQ(result, wxID_OK);
    EXPECT_GT(splash.GetRemainingMs(), 50000) << "closed by the click, not by the timer";
}

TEST_F(DialogsGuiTest, SplashClosesOnATypedCharacter)
{
    wxBitmap picture = Filled(24, *wxWHITE, -1, wxSize(500, 130));
    CSplashDialog splash(picture, "", "", "", 60000, nullptr);
    const int result = RunModal(splash, [&] {
        ASSERT_TRUE(WaitUntilMapped(splash));
        wxUIActionSimulator simulator;
        simulator.MouseMove(ScreenCentre(splash));
        simulator.Char('x');
        WaitFor([&] { return !splash.IsModal(); });
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_GT(splash.GetRemainingMs(), 50000);
}

TEST_F(DialogsGuiTest, AboutBoxShowsNameVersionNoticeCreditAndLink)
{
    // The German strings are used for the about box.
    auto strings = std::make_shared<loc::CLocalStrings>("de");
    CAboutDialog about(strings, nullptr, wxID_ANY, strings->Get(25));
    std::vector<wxString> labels;
    korvane::CHyperlinkCtrl* link = nullptr;
    for (wxWindow* child : about.GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child)) {
            labels.push_back(text->GetLabel());
        }
        if (auto* found = dynamic_cast<korvane::CHyperlinkCtrl*>(child)) {
            link = found;
        }
    }
    // The labels are expected in this exact order, including the empty spacer labels.
    const std::vector<wxString> expected = {
        "\n" + strings->Get(0) + " " + strings->Get(4) + "\n",
        strings->Get(36) + ". " + strings->Get(37) + ".",
        "",
        strings->Get(87),
        "",
        strings->Get(40),
        strings->Get(83),
        "",
    };
    EXPECT_EQ(labels, expected);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetUrl(), "https://korvane.example.org");
    EXPECT_EQ(link->GetToolTipText(), link->GetUrl());
    EXPECT_TRUE(link->GetFont().GetUnderlined());
    EXPECT_FALSE(about.HasFlag(wxRESIZE_BORDER));
    EXPECT_EQ(about.GetTitle(), strings->Get(25));
}

TEST_F(DialogsGuiTest, LinkCopiesItsAddressToTheClipboard)
{
    wxDialog owner(nullptr, wxID_ANY, "link");
    auto* link = new korvane::CHyperlinkCtrl(&owner, wxID_ANY, "https://korvane.example.org/a?b=1&c=2");
    // The copy command is sent straight to the link's handler without opening its menu.
    wxCommandEvent copy(wxEVT_MENU, korvane::CHyperlinkCtrl::IdCopyUrl);
    link->GetEventHandler()->ProcessEvent(copy);
    // The regular clipboard is read rather than the primary selection.
    wxTheClipboard->UsePrimarySelection(false);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject data;
    EXPECT_TRUE(wxTheClipboard->GetData(data));
    wxTheClipboard->Close();
    EXPECT_EQ(data.GetText(), "https://korvane.example.org/a?b=1&c=2");
}

TEST_F(DialogsGuiTest, RightClickOnTheLinkOffersToCopyItsAddress)
{
    auto strings = std::make_shared<loc::CLocalStrings>("en");
    CAboutDialog about(strings, nullptr, wxID_ANY, strings->Get(25));
    auto* link = FindLink(about);
    ASSERT_NE(link, nullptr);
    wxString item;
    about.Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        // Only a one-item menu is inspected, and its item must carry the copy command's id.
        if (event.GetMenu() != nullptr && event.GetMenu()->GetMenuItemCount() == 1) {
            item = event.GetMenu()->FindItemByPosition(0)->GetItemLabelText();
            EXPECT_EQ(event.GetMenu()->FindItemByPosition(0)->GetId(), korvane::CHyperlinkCtrl::IdCopyUrl);
        }
        // Closes the menu again, as a user pressing Escape would.
        about.CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
        event.Skip();
    });
    bool closed = false;
    about.Bind(wxEVT_MENU_CLOSE, [&](wxMenuEvent& event) {
        closed = true;
        event.Skip();
    });
    about.Show();
    ASSERT_TRUE(WaitUntilMapped(about));
    wxUIActionSimulator simulator;
    simulator.MouseMove(ScreenCentre(*link));
    simulator.MouseClick(wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(WaitFor([&] { return !item.empty(); }));
    EXPECT_EQ(item, "Copy");
    // A right click must not mark the link as visited.
    EXPECT_FALSE(link->IsVisited()) << "only a left click opens the address";
    // No key of this test may be left for the next one.
    EXPECT_TRUE(WaitFor([&] { return closed; }));
    PumpEvents();
}

TEST_F(DialogsGuiTest, HelpPageTakesTheDialogColoursAndCtrlASelectsAll)
{
    CHtmlDialog help("<h4><b>Korvane</b></h4><p>First paragraph.</p><p>Second paragraph.</p>", nullptr, wxID_ANY,
                     "Korvane Help", wxDefaultPosition, wxSize(600, 400));
    CHtmlWindow* view = help.GetView();
    EXPECT_EQ(view->GetBackgroundColour(), help.GetBackgroundColour());
    // Nothing is selected before any key is pressed.
    EXPECT_TRUE(view->SelectionToText().empty());
    help.Show();
    ASSERT_TRUE(WaitUntilMapped(help));
    // Ctrl+A must reach the view, so the test waits until the view really has the focus.
    view->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return view->HasFocus(); }));
    wxUIActionSimulator simulator;
    simulator.MouseMove(ScreenCentre(help));
    simulator.Char('A', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return !view->SelectionToText().empty(); }));
    // Select-all must cover the whole text, including the last paragraph.
    EXPECT_EQ(view->SelectionToText(), view->ToText());
    EXPECT_NE(view->ToText().Find("Second paragraph."), wxNOT_FOUND);
}

TEST_F(DialogsGuiTest, HelpDialogClosesWithEscapeOrOk)
{
    CHtmlDialog help("<p>text</p>", nullptr, wxID_ANY, "Korvane Help", wxDefaultPosition, wxSize(400, 300));
    const int result = RunModal(help, [&] {
        ASSERT_TRUE(WaitUntilMapped(help));
        ASSERT_TRUE(WaitFor([&] { return help.GetView()->HasFocus(); }));
        wxUIActionSimulator simulator;
        // Without a window manager the keyboard may follow the pointer.
        simulator.MouseMove(ScreenCentre(help));
        // The expected result shows that Escape closes the dialog with wxID_OK.
        simulator.Char(WXK_ESCAPE);
        WaitFor([&] { return !help.IsModal(); });
    });
    EXPECT_EQ(result, wxID_OK);
    // The dialog may grow beyond the requested size but never be smaller.
    EXPECT_GE(help.GetSize().x, 400) << "at least the size asked for";
    EXPECT_GE(help.GetSize().y, 300);
}

} // namespace
