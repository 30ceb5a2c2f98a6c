/*
 * Builds a resizable, modeless window about one source file. It shows the path as a bold heading,
 * a caption and value grid of title, album, author, genre and duration, and the cover thumbnail
 * with its size. Below these come the chapter marks, or a line saying there are none, and a Close
 * button. Each grid value is also kept in m_values by its caption's catalog number, so GetValue
 * returns exactly the text shown. Closing the window destroys it.
 */
#include "ui/SourceDetailsDialog.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "base/Utf8.h"
#include "localization/LocalStrings.h"
#include "ui/Accessibility.h"
#include "ui/ListBoxPanel.h"

namespace {

// Catalog texts.
constexpr int kTextTitle = 122;
constexpr int kTextAlbum = 123;
constexpr int kTextGenre = 124;
constexpr int kTextAuthor = 127;
constexpr int kTextDuration = 283;
constexpr int kTextShowDetails = 420;  // "Show Tags and Chapters", the window's title
constexpr int kTextChapters = 421;
constexpr int kTextStart = 422;
constexpr int kTextCoverSize = 427;     // "Cover (%d × %d pixels)"
constexpr int kTextNoChapters = 428;
constexpr int kTextFromCueSheet = 429;  // "From the CUE sheet %s"
constexpr int kTextNoCover = 430;
constexpr int kTextClose = 338;

// kBorder separates the window edge and the grid's columns, and kInnerBorder separates grid rows
// and sits under the cover. Only the chapter column widths go through FromDIP.
constexpr int kBorder = 10;
constexpr int kInnerBorder = 4;
constexpr int kStartColumnWidth = 90;
constexpr int kTitleColumnWidth = 320;
constexpr int kChapterRows = 10;
// A text without a value shows this, so that the row is seen as empty.
constexpr wchar_t kNoValue[] = L"\u2013";

} // namespace

// details.tags is dereferenced unchecked, so it must not be null, as a scan result guarantees.
CSourceDetailsDialog::CSourceDetailsDialog(wxWindow* parent, const std::shared_ptr<loc::CLocalStrings>& strings,
                                           const std::wstring& path, const TSourceInfo& info,
                                           const TSourceDetails& details)
    : wxDialog(parent, wxID_ANY, strings->Get(kTextShowDetails), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    const loc::CLocalStrings& text = *strings;
    const TSourceTags& tags = *details.tags;

    auto* heading = new wxStaticText(this, wxID_ANY, wxEmptyString);
    // As text: an '&' in a file name is no mnemonic.
    heading->SetLabelText(DisplayText(path));
    heading->SetFont(heading->GetFont().Bold());

    // Captions and values; a value can be selected and copied.
    auto* grid = new wxFlexGridSizer(2, wxSize(kBorder, kInnerBorder));
    grid->AddGrowableCol(1, 1);
    // The duration is shown only for a scan that succeeded; otherwise the field is empty and shows
    // the dash.
    const std::wstring length = info.result == ESourceScanOk ? FormatSourceDuration(info.duration) : std::wstring();
    // This array's order is the grid's order from top to bottom. The Author row shows the tags'
    // artist field.
    const std::pair<int, std::wstring> rows[] = {
        {kTextTitle, tags.title},   {kTextAlbum, tags.album},   {kTextAuthor, tags.artist},
        {kTextGenre, tags.genre},   {kTextDuration, length},
    };
    for (const auto& [caption, value] : rows) {
        // The dash replaces an empty value both on screen and in m_values, so GetValue returns the
        // dash for an empty field.
        const wxString shown = value.empty() ? wxString(kNoValue) : wxString(value);
        m_values.emplace_back(caption, shown);
        grid->Add(new wxStaticText(this, wxID_ANY, text.Get(caption)), wxSizerFlags(0).CenterVertical());
        auto* field = new wxTextCtrl(this, wxID_ANY, shown, wxDefaultPosition, wxDefaultSize,
                                     wxTE_READONLY | wxBORDER_NONE);
        // A read-only, borderless field painted with the window's background looks like a label
        // but can still be selected and copied.
        field->SetBackgroundColour(GetBackgroundColour());
        // The caption is a separate static text, so the field gets it as its accessible name.
        SetAccessibleName(field, text.Get(caption));
        grid->Add(field, wxSizerFlags(1).Expand().CenterVertical());
    }

    // The cover as the tracks would get it.
    wxString coverCaption = text.Get(kTextNoCover);
    // m_cover is assigned only here. Without a decoded thumbnail the caption stays the "no cover"
    // text.
    if (details.coverThumbnail.IsOk()) {
        m_cover = new wxStaticBitmap(this, wxID_ANY, wxBitmap(details.coverThumbnail));
        // The caption shows the cover's full decoded size, not the thumbnail's: a 1200×800 cover
        // shown at 160×107 reads 1200 × 800.
        coverCaption = loc::FormatText(text.Get(kTextCoverSize), details.coverSize.GetWidth(),
                                       details.coverSize.GetHeight());
        SetAccessibleName(m_cover, coverCaption);
    }
    auto* coverColumn = new wxBoxSizer(wxVERTICAL);
    if (m_cover != nullptr) {
        coverColumn->Add(m_cover, wxSizerFlags(0).CenterHorizontal());
    }
    coverColumn->Add(new wxStaticText(this, wxID_ANY, coverCaption),
                     wxSizerFlags(0).CenterHorizontal().Border(wxTOP, kInnerBorder));

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    // The grid takes all the spare width, so the value fields widen with the window while the
    // cover column keeps its own width.
    top->Add(grid, wxSizerFlags(1).Expand());
    top->Add(coverColumn, wxSizerFlags(0).Border(wxLEFT, kBorder));

    auto* page = new wxBoxSizer(wxVERTICAL);
    page->Add(heading, wxSizerFlags(0).Border(wxALL, kBorder));
    // Proportion 0 keeps the top block at its natural height, so when the window grows taller the
    // chapter list, with proportion 1, takes the extra space.
    page->Add(top, wxSizerFlags(0).Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, kBorder));

    // The chapter marks, with where they come from.
    wxString chaptersCaption = text.Get(kTextChapters);
    // When the chapters come from a CUE sheet, its path is appended to the caption after an en
    // dash.
    if (!tags.cueSheetPath.empty()) {
        chaptersCaption += " \u2013 " + loc::FormatText(text.Get(kTextFromCueSheet), DisplayText(tags.cueSheetPath));
    }
    page->Add(new wxStaticText(this, wxID_ANY, chaptersCaption), wxSizerFlags(0).Border(wxLEFT | wxRIGHT, kBorder));
    // With no chapters a plain text replaces the list, so m_chapters is created only when there
    // are chapter marks.
    if (tags.chapters.empty()) {
        page->Add(new wxStaticText(this, wxID_ANY, text.Get(kTextNoChapters)),
                  wxSizerFlags(0).Border(wxALL, kBorder));
    } else {
        m_chapters = new wxListView(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxLC_REPORT | wxLC_SINGLE_SEL);
        SetAccessibleName(m_chapters, text.Get(kTextChapters));
        m_chapters->AppendColumn(text.Get(kTextStart), wxLIST_FORMAT_RIGHT, FromDIP(kStartColumnWidth));
        m_chapters->AppendColumn(text.Get(kTextTitle), wxLIST_FORMAT_LEFT, FromDIP(kTitleColumnWidth));
        for (std::size_t i = 0; i < tags.chapters.size(); ++i) {
            const TChapter& chapter = tags.chapters[i];
            // The start time is widened to 64 bits before scaling to the units
            // FormatSourceDuration takes. One hour is 3,600,000 ms, which times 10,000 is 3.6e10,
            // beyond 32 bits.
            const long row = m_chapters->InsertItem(static_cast<long>(i),
                                                    FormatSourceDuration(std::int64_t{chapter.startMs} * 10000));
            m_chapters->SetItem(row, 1, chapter.title);
        }
        // The minimum height allows two character heights per row, so ten rows need 20 character
        // heights. The minimum width is both columns plus two borders.
        m_chapters->SetMinSize(wxSize(FromDIP(kStartColumnWidth + kTitleColumnWidth + 2 * kBorder),
                                      m_chapters->GetCharHeight() * 2 * kChapterRows));
        page->Add(m_chapters, wxSizerFlags(1).Expand().Border(wxALL, kBorder));
    }

    auto* close = new wxButton(this, wxID_CLOSE, text.Get(kTextClose));
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
    // Escape then acts like the Close button, which goes through Close and so reaches the
    // destroying close handler.
    SetEscapeId(wxID_CLOSE);
    page->Add(close, wxSizerFlags(0).Right().Border(wxALL, kBorder));
    // The window is fitted to its content, and that size becomes its minimum.
    SetSizerAndFit(page);
    close->SetFocus();
    // Modeless: closing destroys it.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
}

// A linear search over the five rows by caption catalog number. It returns an empty string for a
// number that is not a row caption.
wxString CSourceDetailsDialog::GetValue(int captionId) const
{
    for (const auto& [caption, value] : m_values) {
        if (caption == captionId) {
            return value;
        }
    }
    return wxString();
}
