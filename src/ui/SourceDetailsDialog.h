#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/dialog.h>

#include "engine/SourceScan.h"
#include "ui/SourceDetails.h"

class wxListView;
class wxStaticBitmap;

namespace loc {
class CLocalStrings;
}

// "Show Tags and Chapters": what the file list's scan found in one source
// file: its title, album, author, genre and length, the cover the tracks
// would get, and its chapter marks (from the tag or a CUE sheet), with a
// Close button. Modeless; the file list opens one at a time. Everything is
// placed while it is built from the scan's result; nothing is read here.
class CSourceDetailsDialog : public wxDialog {
public:
    CSourceDetailsDialog(wxWindow* parent, const std::shared_ptr<loc::CLocalStrings>& strings,
                         const std::wstring& path, const TSourceInfo& info, const TSourceDetails& details);

    // For tests: the value shown beside a caption (catalog id of the
    // caption: title 122, album 123, genre 124, author 127, length 283),
    // the chapter list and the cover.
    wxString GetValue(int captionId) const;
    wxListView* GetChapterList() const { return m_chapters; }
    wxStaticBitmap* GetCover() const { return m_cover; }

private:
    std::vector<std::pair<int, wxString>> m_values;
    wxListView* m_chapters = nullptr;
    wxStaticBitmap* m_cover = nullptr;
};
