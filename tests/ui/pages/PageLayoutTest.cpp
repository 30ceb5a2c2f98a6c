// The four pages in a notebook, as the main frame holds them, in every
// language of the catalog: each control gets at least the room it asks
// for, stays inside its parent and overlaps no sibling. The longest texts
// (German, Polish, Portuguese) are where a fixed layout would cut off.
// Then the main frame itself made as small as it lets itself be: every
// page is whole or scrolls to every control.
//
// With KORVANE_SCREENSHOT_DIR set, the frame at its minimum size is saved
// as <dir>/minimum-<language>-<page>.png, and at nearly the display's size
// as <dir>/large-<language>-<page>.png, for a look by eye
// (scripts/screenshots.sh).

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

#include "PageTestSupport.h"
#include "TestSupport.h"
#include "ui/ID3TagPanel.h"
#include "ui/KeyEventProcessor.h"
#include "ui/ListBoxPanel.h"
#include "ui/MainFrame.h"
#include "ui/OptionsPanel.h"
#include "ui/SplitPanel.h"

namespace {

class PageLayoutTest : public CPageTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(PageLayoutTest, NothingIsCutOffOrOverlapping)
{
    const std::shared_ptr<loc::CLocalStrings> strings = Catalog(GetParam());
    auto* notebook = new wxNotebook(m_frame, wxID_ANY);
    auto* list = new CListBoxPanel(notebook, strings);
    list->AddFile("/home/anna/Hörbücher/Moby Dick/Kapitel 001 - Loomings.mp3");
    notebook->AddPage(list, strings->Get(29), true);
    notebook->AddPage(new CSplitPanel(notebook, strings), strings->Get(31));
    notebook->AddPage(new CID3TagPanel(notebook, strings), strings->Get(30));
    notebook->AddPage(new COptionsPanel(notebook, strings), strings->Get(32));
    ShowFrame();

    for (size_t page = 0; page < notebook->GetPageCount(); ++page) {
        SCOPED_TRACE(notebook->GetPageText(page).ToStdString());
        notebook->SetSelection(page);
        ASSERT_TRUE(WaitFor([&] { return notebook->GetPage(page)->IsShownOnScreen(); }));
        PumpEvents();
        ExpectNothingCutOffOrOverlapping(notebook->GetPage(page));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PageLayoutTest, ::testing::Values("en", "de", "es", "fr", "pl", "sv", "pt"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The window as the X server shows it, into a PNG file.
void SaveScreenshot(wxWindow* window, const std::string& path)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(static_cast<GtkWidget*>(window->GetHandle()));
    const wxSize size = window->GetSize();
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdkWindow, 0, 0, size.x, size.y);
    ASSERT_NE(pixbuf, nullptr) << path;
    EXPECT_TRUE(gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr)) << path;
    g_object_unref(pixbuf);
}

// Every control of the page can be seen: the page holds its content whole
// (at least the size its sizer asks for), or it scrolls over all of it.
void ExpectWholeOrScrolling(wxWindow* page)
{
    const wxSize need = page->GetSizer()->GetMinSize();
    const wxSize client = page->GetClientSize();
    auto* scrolled = dynamic_cast<wxScrolledWindow*>(page);
    if (scrolled == nullptr) {
        EXPECT_GE(client.x, need.x) << "the page is cut off and cannot scroll";
        EXPECT_GE(client.y, need.y) << "the page is cut off and cannot scroll";
        return;
    }
    const wxSize area = scrolled->GetVirtualSize();
    EXPECT_GE(area.x, need.x) << "the scrolled area is narrower than the content";
    EXPECT_GE(area.y, need.y) << "the scrolled area is lower than the content";
    for (const int orient : {wxHORIZONTAL, wxVERTICAL}) {
        const int length = orient == wxHORIZONTAL ? area.x : area.y;
        const int shown = orient == wxHORIZONTAL ? client.x : client.y;
        if (length > shown) {
            EXPECT_GT(scrolled->GetScrollRange(orient), scrolled->GetScrollThumb(orient))
                << (orient == wxHORIZONTAL ? "wider" : "taller") << " than shown, and no scroll bar";
        }
    }
}

class MainFrameLayoutTest : public CPageTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(MainFrameLayoutTest, AtTheMinimumSizeEveryPageIsWholeOrScrolls)
{
    const std::string language = GetParam();
    auto* frame = new CMainFrame(Catalog(language), std::make_shared<CKeyEventProcessor>());
    // A tagged book, so that the pages show what its tags propose (album
    // and author greyed, the cover, the genre offered, the chapters).
    const CTempDir temp;
    const std::filesystem::path book = temp.Path() / "Hörbücher" / "Moby Dick";
    std::filesystem::create_directories(book);
    const std::filesystem::path file = book / "Kapitel 001 - Loomings.mp3";
    WriteTextFile(file, Id3v2Tag(TextFrame("TIT2", "Kapitel 1") + TextFrame("TALB", "Moby Dick") +
                                 TextFrame("TPE1", "Herman Melville") + TextFrame("TCON", "Audiobook") +
                                 CoverFrame(300, 300) + Chap("c1", 0, "Loomings") + Chap("c2", 2000, "The Carpet-Bag")) +
                            ReadTextFile(std::filesystem::path(KORVANE_TEST_DATA_DIR) / "tone-22k.mp3"));
    frame->AddFile(wxString::FromUTF8(file.string()));
    frame->Show();
    ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }));
    ASSERT_TRUE(WaitFor([&] { return frame->GetFileList()->GetSourceDetails(0) != nullptr; }));
    wxNotebook* notebook = frame->GetNotebook();
    // It opens large enough to show every page whole, without scrolling.
    for (size_t page = 0; page < notebook->GetPageCount(); ++page) {
        SCOPED_TRACE(notebook->GetPageText(page).ToStdString());
        notebook->SetSelection(page);
        ASSERT_TRUE(WaitFor([&] { return notebook->GetPage(page)->IsShownOnScreen(); }));
        PumpEvents();
        const wxSize need = notebook->GetPage(page)->GetSizer()->GetMinSize();
        const wxSize client = notebook->GetPage(page)->GetClientSize();
        EXPECT_TRUE(client.x >= need.x && client.y >= need.y)
            << "opens at " << client.x << "x" << client.y << ", needs " << need.x << "x" << need.y;
    }
    const wxSize minimum = frame->GetMinSize();
    // Small enough for a netbook's screen (1024 x 600 less a panel).
    EXPECT_LE(minimum.x, 1000);
    EXPECT_LE(minimum.y, 560);
    frame->SetSize(minimum);
    ASSERT_TRUE(WaitFor([&] { return frame->GetSize() == minimum; }))
        << frame->GetSize().x << "x" << frame->GetSize().y;
    PumpEvents();

    wxToolBar* toolBar = frame->GetToolBar();
    EXPECT_LE(toolBar->GetBestSize().x, toolBar->GetSize().x) << "tools are hidden behind the overflow arrow";

    const char* dir = std::getenv("KORVANE_SCREENSHOT_DIR");
    const char* names[] = {"1-files", "2-split", "3-id3", "4-options", "5-queue"};
    for (size_t page = 0; page < notebook->GetPageCount(); ++page) {
        SCOPED_TRACE(notebook->GetPageText(page).ToStdString());
        notebook->SetSelection(page);
        ASSERT_TRUE(WaitFor([&] { return notebook->GetPage(page)->IsShownOnScreen(); }));
        PumpEvents();
        ExpectNothingCutOffOrOverlapping(notebook->GetPage(page));
        ExpectWholeOrScrolling(notebook->GetPage(page));
        // The tag page scrolls up and down, never sideways: the window
        // opened wider first, and its group boxes once kept that width.
        if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(notebook->GetPage(page));
            scrolled != nullptr && std::string(names[page]) == "3-id3") {
            EXPECT_LE(scrolled->GetVirtualSize().x, scrolled->GetClientSize().x) << "the page scrolls sideways";
        }
        if (dir != nullptr) {
            // The X server draws the page a little after it is shown.
            const wxLongLong until = wxGetLocalTimeMillis() + 400;
            WaitFor([&] { return wxGetLocalTimeMillis() > until; });
            SaveScreenshot(frame, std::string(dir) + "/minimum-" + language + "-" + names[page] + ".png");
        }
    }
    if (dir != nullptr) {
        // And nearly as large as the test display, as a maximised window.
        const wxSize large(1260, 980);
        frame->SetSize(large);
        WaitFor([&] { return frame->GetSize() == large; });
        for (size_t page = 0; page < notebook->GetPageCount(); ++page) {
            notebook->SetSelection(page);
            WaitFor([&] { return notebook->GetPage(page)->IsShownOnScreen(); });
            const wxLongLong until = wxGetLocalTimeMillis() + 400;
            WaitFor([&] { return wxGetLocalTimeMillis() > until; });
            SaveScreenshot(frame, std::string(dir) + "/large-" + language + "-" + names[page] + ".png");
        }
    }
    frame->Destroy();
    PumpEvents();
}

INSTANTIATE_TEST_SUITE_P(Languages, MainFrameLayoutTest,
                         ::testing::Values("en", "de", "es", "fr", "pl", "sv", "pt"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
