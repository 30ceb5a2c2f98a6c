// A small program that shows the four pages in a notebook, as the main
// frame holds them, for looking at them and for checking them from outside:
//
//   korvane_page_gallery [--lang CODE] [--screenshots DIR]
//
// With --screenshots it saves each page as DIR/pages-<lang>-<n>-<page>.png (and
// the ID3 tag page once more with "Default Settings" off) and exits;
// without, it stays open until it is closed or killed (the accessibility
// check reads its controls through AT-SPI meanwhile) and writes "ready"
// to standard output once the window is shown.

#include <cstdio>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/cmdline.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

#include "base/Log.h"
#include "localization/LocalStrings.h"
#include "ui/ID3TagPanel.h"
#include "ui/ListBoxPanel.h"
#include "ui/OptionsPanel.h"
#include "ui/PageIds.h"
#include "ui/Resources.h"
#include "ui/SplitPanel.h"

namespace {

// Builds the same four-page notebook as the main frame in one window, then either saves a PNG of
// each page or stays open for outside checks. OnInit parses the options, loads the catalog for the
// chosen language, fills the file list with three sample paths and shows the frame. It then uses
// CallAfter to queue either TakeScreenshots or the "ready" line, so that step runs only once the
// event loop has started. TakeScreenshots walks the pages through Shoot, which lets the display
// settle and captures the frame with GDK. Shoot records any failure so that OnExit can return 1.
constexpr int kMinimumFrameWidth = 668;  // as the main frame

// Keeps the event loop running for the given time instead of only sleeping, so queued paint and
// layout events get handled. Yield(true) returns quietly if a yield is already in progress, and
// the 10 ms sleep keeps the loop from spinning.
void Settle(int milliseconds)
{
    const wxLongLong end = wxGetLocalTimeMillis() + milliseconds;
    while (wxGetLocalTimeMillis() < end) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

// Under wxGTK the handle is a GtkWidget. The capture copies what the X server currently shows over
// the window's full size. It returns false if either the capture or the PNG write fails, and the
// pixbuf is released once it exists.
bool SaveWindow(wxWindow* window, const std::string& path)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(static_cast<GtkWidget*>(window->GetHandle()));
    const wxSize size = window->GetSize();
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdkWindow, 0, 0, size.x, size.y);
    if (pixbuf == nullptr) {
        return false;
    }
    const bool saved = gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr) != FALSE;
    g_object_unref(pixbuf);
    return saved;
}

class CGalleryApp : public wxApp {
public:
    bool OnInit() override
    {
        SetLogEcho(false);
        wxCmdLineParser parser(argc, argv);
        parser.AddOption("", "lang", "catalog language", wxCMD_LINE_VAL_STRING);
        parser.AddOption("", "screenshots", "directory for the PNG files", wxCMD_LINE_VAL_STRING);
        // A nonzero result covers both a bad option and a help request; returning false ends the
        // program before any window exists.
        if (parser.Parse() != 0) {
            return false;
        }
        // Found leaves the variable untouched when --lang is absent, so "en" is the default.
        wxString language = "en";
        parser.Found("lang", &language);
        const bool screenshots = parser.Found("screenshots", &m_directory);

        m_strings = std::make_shared<loc::CLocalStrings>(language.ToStdString());
        m_language = language.ToStdString();
        m_frame = new wxFrame(nullptr, wxID_ANY, m_strings->Get(0), wxPoint(0, 0));
        auto* panel = new wxPanel(m_frame, wxID_ANY);
        m_notebook = new wxNotebook(panel, wxID_ANY);
        // One 32x32 icon per tab, in page order; the last AddPage argument picks the icon by its
        // index, and AssignImageList hands the list to the notebook.
        auto* images = new wxImageList(32, 32);
        for (const char* name : {"tab_audiofiles", "tab_split_options", "tab_id3", "tab_options"}) {
            images->Add(res::LoadBitmap(name, wxSize(32, 32)));
        }
        m_notebook->AssignImageList(images);
        auto* list = new CListBoxPanel(m_notebook, m_strings);
        for (const char* file : {"/home/anna/Hörbücher/Moby Dick/CD1 - 01 Loomings.mp3",
                                 "/home/anna/Hörbücher/Moby Dick/CD1 - 02 The Carpet-Bag.mp3",
                                 "/home/anna/Hörbücher/Moby Dick/CD1 - 10 A Bosom Friend.mp3"}) {
            list->AddFile(wxString::FromUTF8(file));
        }
        m_notebook->AddPage(list, m_strings->Get(29), true, 0);
        m_notebook->AddPage(new CSplitPanel(m_notebook, m_strings), m_strings->Get(31), false, 1);
        m_id3 = new CID3TagPanel(m_notebook, m_strings);
        m_notebook->AddPage(m_id3, m_strings->Get(30), false, 2);
        m_notebook->AddPage(new COptionsPanel(m_notebook, m_strings), m_strings->Get(32), false, 3);

        auto* panelSizer = new wxBoxSizer(wxVERTICAL);
        panelSizer->Add(m_notebook, wxSizerFlags(1).Expand());
        panel->SetSizer(panelSizer);
        auto* frameSizer = new wxBoxSizer(wxVERTICAL);
        // Only the width is fixed as a minimum; the height of -1 is left to the content, and
        // SetSizerAndFit sizes the frame to the sizer's minimum.
        frameSizer->SetMinSize(wxSize(kMinimumFrameWidth, -1));
        frameSizer->Add(panel, wxSizerFlags(1).Expand());
        m_frame->SetSizerAndFit(frameSizer);
        m_frame->Show();

        if (screenshots) {
            // CallAfter defers the call until OnInit has returned and the event loop is running,
            // so the frame is already shown.
            CallAfter(&CGalleryApp::TakeScreenshots);
        } else {
            CallAfter([] {
                // The flush matters because standard output may be a pipe that a waiting process
                // reads for this line.
                std::printf("ready\n");
                std::fflush(stdout);
            });
        }
        return true;
    }

private:
    void Shoot(const std::string& name)
    {
        Settle(400);
        // Builds paths such as DIR/pages-de-2-split.png. A failed save is only noted, so the
        // remaining pages are still captured.
        const std::string path = m_directory.ToStdString() + "/pages-" + m_language + "-" + name + ".png";
        if (!SaveWindow(m_frame, path)) {
            std::fprintf(stderr, "could not save %s\n", path.c_str());
            m_failed = true;
        }
    }

    void TakeScreenshots()
    {
        // Four names for the four pages, in page order; a fifth page would index past this array.
        const char* names[] = {"1-files", "2-split", "3-id3", "4-options"};
        for (size_t page = 0; page < m_notebook->GetPageCount(); ++page) {
            m_notebook->SetSelection(page);
            Shoot(names[page]);
        }
        // Back to the ID3 tag page. SetValue emits no checkbox event, so a matching wxEVT_CHECKBOX
        // with the value 0 is sent to the box's handlers, letting the page react as it would to a
        // click.
        m_notebook->SetSelection(2);
        auto* defaults = static_cast<wxCheckBox*>(m_id3->FindWindow(ID_ID3_DEFAULT_SETTINGS));
        defaults->SetValue(false);
        wxCommandEvent event(wxEVT_CHECKBOX, ID_ID3_DEFAULT_SETTINGS);
        event.SetEventObject(defaults);
        event.SetInt(0);
        defaults->HandleWindowEvent(event);
        Shoot("3-id3-unlocked");
        // Destroying the only frame ends the program, and OnExit turns any failed capture into
        // exit code 1.
        m_frame->Destroy();
    }

    int OnExit() override { return m_failed ? 1 : 0; }

    std::shared_ptr<loc::CLocalStrings> m_strings;
    std::string m_language;
    wxString m_directory;
    wxFrame* m_frame = nullptr;
    wxNotebook* m_notebook = nullptr;
    CID3TagPanel* m_id3 = nullptr;
    bool m_failed = false;
};

} // namespace

wxIMPLEMENT_APP(CGalleryApp);
