// Renders every picture through the program's resource layer into contact
// sheets (PNG), at the sizes the windows use and magnified, for looking at
// the art: art_sheet <output directory>. Needs a display (xvfb-run).

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/bmpbuttn.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "ui/Resources.h"

namespace {

// One row of a contact sheet: each name in names is loaded as a square of side pixels, and the
// pictures are drawn left to right.
struct TRow {
    std::vector<std::string> names;
    int side;
};

// kWindow is the background of the light sheet and of the magnified sheets; kDark is used only for
// the dark-appearance sheet.
const wxColour kWindow(246, 245, 244);   // GTK's default window background
const wxColour kDark(48, 48, 48);        // a dark theme's

// Nearest-neighbour sampling turns each source pixel into a factor × factor block without
// smoothing, so single pixels stay visible; for example, a 16×16 bitmap at factor 6 becomes 96×96.
wxBitmap Magnified(const wxBitmap& bitmap, int factor)
{
    wxImage image = bitmap.ConvertToImage();
    image.Rescale(image.GetWidth() * factor, image.GetHeight() * factor, wxIMAGE_QUALITY_NEAREST);
    return wxBitmap(image);
}

void Save(const wxBitmap& bitmap, const std::string& path)
{
    // Saving goes through wxImage because the PNG handler writes the file; main registers that
    // handler with wxInitAllImageHandlers before any sheet is saved.
    bitmap.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG);
}

// The sheet is sized from the rows before anything is drawn: every cell is side × zoom pixels with
// an 8-pixel margin and gap, the width is that of the widest row, and the height is the sum of the
// row heights.
void IconSheet(const std::vector<TRow>& rows, const wxColour& background, int zoom, const std::string& path)
{
    int width = 0;
    int height = 8;
    for (const TRow& row : rows) {
        // For example, the first row (7 names, side 48) at zoom 1 gives 8 + 7 × (48 + 8) = 400
        // pixels; at zoom 4 it gives 8 + 7 × (192 + 8) = 1408.
        width = std::max(width, 8 + static_cast<int>(row.names.size()) * (row.side * zoom + 8));
        height += row.side * zoom + 8;
    }
    // The sheet is 24-bit with no alpha, so every cell ends up opaque on the chosen background.
    wxBitmap sheet(width, height, 24);
    wxMemoryDC dc(sheet);
    dc.SetBackground(wxBrush(background));
    // Clear fills the whole sheet with the background brush, so the gaps and the short rows show
    // that colour.
    dc.Clear();
    int y = 8;
    for (const TRow& row : rows) {
        int x = 8;
        for (const std::string& name : row.names) {
            // The window icon as the desktop gets it (small sizes drawn apart).
            wxBitmap bitmap;
            // The icon is taken from the bundle at exactly the row's size instead of being
            // rendered, so the sheet shows the very image handed to the desktop at that size.
            if (name == "application") {
                bitmap.CopyFromIcon(res::LoadIconBundle(name).GetIconOfExactSize(row.side));
            } else {
                bitmap = res::LoadBitmap(name, wxSize(row.side, row.side));
            }
            if (zoom > 1) {
                bitmap = Magnified(bitmap, zoom);
            }
            // The true flag draws with the bitmap's transparency, so the background colour shows
            // through and light and dark sheets differ only there and in the themed ink.
            dc.DrawBitmap(bitmap, x, y, true);
            // The step is the same cell-plus-gap width used for sizing, so the widest row ends
            // exactly 8 pixels before the right edge.
            x += row.side * zoom + 8;
        }
        y += row.side * zoom + 8;
    }
    // The bitmap is deselected from the DC before saving, so the drawing is complete in the bitmap
    // when it is converted.
    dc.SelectObject(wxNullBitmap);
    Save(sheet, path);
}

// The splash as the splash window shows it: small print at the bottom right
// and a black frame drawn into the picture.
void SplashSheet(const std::string& path)
{
    // This is the same 500×130 opaque load the splash test checks; the text and the frame are
    // drawn straight into that bitmap.
    wxBitmap splash = res::LoadOpaqueBitmap("splash", wxSize(500, 130));
    wxMemoryDC dc(splash);
    dc.SetFont(wxFont(7, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT));
    // The line step is 1.3 times the height of "A" at 7 points, the same spacing the splash test
    // describes.
    const int lineHeight = static_cast<int>(dc.GetTextExtent("A").GetHeight() * 1.3);
    const int w = splash.GetWidth();
    const int h = splash.GetHeight();
    // The longest notice the catalog has (German).
    const wxString lines[3] = {"0.9.0", wxString::FromUTF8("Copyright \u00A9 2026 The Korvane developers"),
                               wxString::FromUTF8("Dies ist freie Software und wird ohne jegliche "
                                                  "Gew\u00E4hrleistung bereitgestellt")};
    for (int i = 0; i < 3; ++i) {
        const int textWidth = dc.GetTextExtent(lines[i]).GetWidth();
        // Each line ends 7 pixels from the right edge, and line i's top is at h − 5 − (3 − i) ×
        // lineHeight; with a lineHeight of 12 the tops fall at 89, 101 and 113.
        dc.DrawText(lines[i], w - 7 - textWidth, h - 5 - (3 - i) * lineHeight);
    }
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // With the transparent brush only a one-pixel black outline is drawn along the picture's outer
    // edge, and the inside is left alone.
    dc.DrawRectangle(0, 0, w, h);
    dc.SelectObject(wxNullBitmap);
    Save(splash, path);
}

// The pictures where the program shows them: a toolbar with Split disabled,
// the notebook tabs and the file list buttons. Stays open until closed, so a
// screenshot can be taken from outside (e.g. ffmpeg -f x11grab).
class CMockFrame : public wxFrame {
public:
    // Everything is built in the constructor, so the appearance must be chosen before the frame is
    // created; the fixed size and the move to 0,0 put the window where an outside capture expects
    // it.
    CMockFrame() : wxFrame(nullptr, wxID_ANY, "Korvane")
    {
        SetIcons(res::LoadIconBundle("application"));
        wxToolBar* toolbar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT);
        // The tool size is set before any tool is added, so the toolbar lays out 48-pixel cells
        // for the bundles.
        toolbar->SetToolBitmapSize(wxSize(48, 48));
        const wxSize tool(48, 48);
        // The second bundle is the disabled look that the toolbar shows while the tool is
        // disabled.
        toolbar->AddTool(1, "Add", res::LoadBitmapBundle("tb_add", tool), res::LoadBitmapBundle("tb_add_inactive", tool));
        toolbar->AddSeparator();
        // Tools 3 and 4 are the same Split pair; only tool 3 is disabled, so both looks sit side
        // by side.
        toolbar->AddTool(3, "Split", res::LoadBitmapBundle("tb_split", tool), res::LoadBitmapBundle("tb_split_inactive", tool));
        toolbar->AddTool(4, "Split", res::LoadBitmapBundle("tb_split", tool), res::LoadBitmapBundle("tb_split_inactive", tool));
        toolbar->EnableTool(3, false);
        toolbar->AddSeparator();
        toolbar->AddTool(5, "Help", res::LoadBitmapBundle("tb_help", tool), res::LoadBitmapBundle("tb_help_inactive", tool));
        toolbar->AddTool(6, "About", res::LoadBitmapBundle("tb_info", tool), res::LoadBitmapBundle("tb_info_inactive", tool));
        toolbar->AddTool(7, "Quit", res::LoadBitmapBundle("tb_quit", tool), res::LoadBitmapBundle("tb_quit_inactive", tool));
        // Realize lays out the tools only after all of them have been added.
        toolbar->Realize();

        auto* notebook = new wxNotebook(this, wxID_ANY);
        const wxSize tab(32, 32);
        wxVector<wxBitmapBundle> images;
        // The order of this list gives the image indices 0 to 3 that AddPage uses below.
        for (const char* name : {"tab_audiofiles", "tab_split_options", "tab_id3", "tab_options"}) {
            images.push_back(res::LoadBitmapBundle(name, tab));
        }
        // The images are set before the pages are added, because AddPage's last argument indexes
        // this list.
        notebook->SetImages(images);
        auto* page = new wxPanel(notebook);
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        const wxSize button(24, 24);
        for (const char* name : {"button_up", "button_down", "button_delete", "button_clear"}) {
            buttons->Add(new wxBitmapButton(page, wxID_ANY, res::LoadBitmapBundle(name, button)), 0, wxALL, 3);
        }
        // A second Clear button is disabled to show how the toolkit greys a bundle that has no
        // separate inactive picture.
        auto* disabled = new wxBitmapButton(page, wxID_ANY, res::LoadBitmapBundle("button_clear", button));
        disabled->Disable();
        buttons->Add(disabled, 0, wxALL, 3);
        column->Add(buttons);
        auto* list = new wxListBox(page, wxID_ANY);
        list->Append("/home/user/Audiobooks/Book/Part 1.mp3");
        list->Append("/home/user/Audiobooks/Book/Part 2.mp3");
        column->Add(list, 1, wxEXPAND | wxALL, 3);
        page->SetSizer(column);
        notebook->AddPage(page, "Audiobook MP3 Files", true, 0);
        notebook->AddPage(new wxPanel(notebook), "Split", false, 1);
        notebook->AddPage(new wxPanel(notebook), "ID3 Tag", false, 2);
        notebook->AddPage(new wxPanel(notebook), "Options", false, 3);
        SetSize(wxSize(668, 400));
        Move(0, 0);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // With no argument there is neither an output directory nor --frame, so the program exits with
    // 2; it exits with 1 if the toolkit cannot start.
    if (argc < 2) {
        return 2;
    }
    // "--frame" selects the live window; any other first argument is taken as the output
    // directory.
    const bool frame = std::string(argv[1]) == "--frame";
    // The application object must exist before wxEntryStart so that wxEntryStart initialises it; a
    // plain wxApp is enough because nothing runs in OnInit.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        return 1;
    }
    wxInitAllImageHandlers();
    if (frame) {
        // --dark is read only in frame mode and is applied before the frame is built, because the
        // frame loads its bundles in its constructor.
        if (argc > 2 && std::string(argv[2]) == "--dark") {
            res::SetAppearance(res::EAppearanceDark);
        }
        (new CMockFrame)->Show();
        // OnRun runs the event loop until the window is closed; only then are the toolkit and the
        // process shut down.
        wxTheApp->OnRun();
        wxEntryCleanup();
        return 0;
    }
    const std::string out = argv[1];

    // Rows 0 to 4 are the named pictures at the sizes the windows use, and rows 5 to 11 are the
    // application icon at each size a desktop may ask for; the magnified sheets below pick rows by
    // index, so reordering this list changes them.
    const std::vector<TRow> rows = {
        {{"tb_add", "tb_add_folder", "tb_split", "tb_help", "tb_info", "tb_quit", "tb_join"}, 48},
        {{"tb_add_inactive", "tb_split_inactive", "tb_help_inactive", "tb_info_inactive", "tb_quit_inactive",
          "tb_join_inactive"}, 48},
        {{"tab_audiofiles", "tab_split_options", "tab_id3", "tab_options", "tab_queue"}, 32},
        {{"button_up", "button_down", "button_delete", "button_clear"}, 24},
        {{"tab_audiofiles", "tab_split_options", "tab_id3", "tab_options", "button_up", "button_down",
          "button_delete", "button_clear"}, 16},
        {{"application"}, 16},
        {{"application"}, 24},
        {{"application"}, 32},
        {{"application"}, 48},
        {{"application"}, 64},
        {{"application"}, 128},
        {{"application"}, 256},
    };
    IconSheet(rows, kWindow, 1, out + "/art-sheet.png");
    // The appearance is switched only for the dark sheet and then set back to light, so the
    // magnified sheets and the splash use the light look.
    res::SetAppearance(res::EAppearanceDark);
    IconSheet(rows, kDark, 1, out + "/art-sheet-dark.png");
    res::SetAppearance(res::EAppearanceLight);
    IconSheet({rows[0], rows[2], rows[3]}, kWindow, 4, out + "/art-zoom.png");
    // The 16-pixel row and the icon at 16, 24 and 32 are magnified 6 times, so an icon cell is 6 ×
    // 32 = 192 pixels.
    IconSheet({rows[4], rows[5], rows[6], rows[7]}, kWindow, 6, out + "/art-zoom-small.png");
    SplashSheet(out + "/art-splash.png");

    // This pairs with the wxEntryStart above, after every sheet has been written.
    wxEntryCleanup();
    return 0;
}
