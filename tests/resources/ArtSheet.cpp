// Renders every picture through the program's resource layer into contact
// sheets (PNG), at the sizes the windows use and magnified, for looking at
// the art: art_sheet <output directory>. Needs a display (xvfb-run).

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>

#include "ui/Resources.h"

namespace {

// Names drawn side by side in one row, each loaded as a square of side pixels.
struct TRow {
    std::vector<std::string> names;
    int side;
};

// These are the fill colours behind the icons, so transparency shows against a light and a dark
// background.
const wxColour kWindow(246, 245, 244);   // GTK's default window background
const wxColour kDark(48, 48, 48);        // a dark theme's

// Nearest-neighbour sampling turns each pixel into a factor × factor block, keeping edges hard.
wxBitmap Magnified(const wxBitmap& bitmap, int factor)
{
    wxImage image = bitmap.ConvertToImage();
    image.Rescale(image.GetWidth() * factor, image.GetHeight() * factor, wxIMAGE_QUALITY_NEAREST);
    return wxBitmap(image);
}

void Save(const wxBitmap& bitmap, const std::string& path)
{
    bitmap.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG);
}

// Rows run top to bottom with an 8-pixel margin and gap, and the sheet is as wide as its widest
// row. For example, five 48-pixel icons at zoom 1 need 8 + 5 × 56 = 288 pixels and add 56 to the
// height.
void IconSheet(const std::vector<TRow>& rows, const wxColour& background, int zoom, const std::string& path)
{
    int width = 0;
    int height = 8;
    for (const TRow& row : rows) {
        width = std::max(width, 8 + static_cast<int>(row.names.size()) * (row.side * zoom + 8));
        height += row.side * zoom + 8;
    }
    // The sheet has no alpha of its own, so the cleared background is what shows through the
    // icons.
    wxBitmap sheet(width, height, 24);
    wxMemoryDC dc(sheet);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    int y = 8;
    for (const TRow& row : rows) {
        int x = 8;
        for (const std::string& name : row.names) {
            // The size asks the resource layer for that side, not a scaled copy of one picture.
            wxBitmap bitmap = res::LoadBitmap(name, wxSize(row.side, row.side));
            if (zoom > 1) {
                bitmap = Magnified(bitmap, zoom);
            }
            // Passing true draws using the bitmap's transparency instead of an opaque rectangle.
            dc.DrawBitmap(bitmap, x, y, true);
            x += row.side * zoom + 8;
        }
        y += row.side * zoom + 8;
    }
    // Deselecting the bitmap from the DC before saving makes the drawing land in it.
    dc.SelectObject(wxNullBitmap);
    Save(sheet, path);
}

// The splash as the splash window shows it: small print at the bottom right
// and a black frame drawn into the picture.
void SplashSheet(const std::string& path)
{
    wxBitmap splash = res::LoadOpaqueBitmap("splash", wxSize(500, 130));
    wxMemoryDC dc(splash);
    dc.SetFont(wxFont(7, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT));
    // The line pitch is 1.3 times the height of one capital letter.
    const int lineHeight = static_cast<int>(dc.GetTextExtent("A").GetHeight() * 1.3);
    const int w = splash.GetWidth();
    const int h = splash.GetHeight();
    const wxString lines[3] = {"0.9.0", "Copyright (C) 2024 Brelmark. All rights reserved.",
                               "Korvane comes with ABSOLUTELY NO WARRANTY; it is free software (GPL-3.0)."};
    for (int i = 0; i < 3; ++i) {
        const int textWidth = dc.GetTextExtent(lines[i]).GetWidth();
        // Each line is right-aligned 7 pixels from the edge. Line i sits (3 − i) pitches above a
        // point 5 pixels from the bottom, so the last line is lowest.
        dc.DrawText(lines[i], w - 7 - textWidth, h - 5 - (3 - i) * lineHeight);
    }
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The transparent brush leaves only a one-pixel outline on the picture's border.
    dc.DrawRectangle(0, 0, w, h);
    dc.SelectObject(wxNullBitmap);
    Save(splash, path);
}

} // namespace

int main(int argc, char** argv)
{
    // The one argument is the output directory; any other count exits with 2.
    if (argc != 2) {
        return 2;
    }
    // An application object must exist before wxEntryStart, which fails (exit 1) when wx cannot
    // initialise.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        return 1;
    }
    // Saving PNG files needs the image handlers registered.
    wxInitAllImageHandlers();
    const std::string out = argv[1];

    const std::vector<TRow> rows = {
        {{"tb_add", "tb_split", "tb_help", "tb_info", "tb_quit"}, 48},
        {{"tb_add_inactive", "tb_split_inactive", "tb_help_inactive", "tb_info_inactive", "tb_quit_inactive"}, 48},
        {{"tab_audiofiles", "tab_split_options", "tab_id3", "tab_options"}, 32},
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
    IconSheet(rows, kDark, 1, out + "/art-sheet-dark.png");
    // The zoomed sheets reuse rows by index, so reordering rows changes what they show.
    IconSheet({rows[0], rows[2], rows[3]}, kWindow, 4, out + "/art-zoom.png");
    IconSheet({rows[4], rows[5], rows[6], rows[7]}, kWindow, 6, out + "/art-zoom-small.png");
    SplashSheet(out + "/art-splash.png");

    // This pairs with the wxEntryStart above.
    wxEntryCleanup();
    return 0;
}
