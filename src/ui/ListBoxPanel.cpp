#include "ui/ListBoxPanel.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <fmt/xchar.h>
#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "base/Utf8.h"
#include "engine/NumericalStringCompare.h"
#include "localization/LocalStrings.h"
#include "loudness/LoudnessMeter.h"
#include "ui/Accessibility.h"
#include "ui/PageEvents.h"
#include "ui/PageIds.h"
#include "ui/Resources.h"
#include "ui/ToolkitPath.h"

namespace {

// Catalog texts.
constexpr int kTextRemove = 8;
constexpr int kTextMoveUp = 17;
constexpr int kTextMoveDown = 18;
constexpr int kTextClearAll = 19;
constexpr int kTextFileList = 29;
constexpr int kTextColumnFile = 282;
constexpr int kTextColumnDuration = 283;
constexpr int kTextColumnFormat = 284;
constexpr int kTextColumnTitle = 285;   // "Title / Album"
constexpr int kTextKbits = 286;      // "%d kbit/s"
constexpr int kTextVbr = 287;        // "VBR ~%d kbit/s"
constexpr int kTextMono = 288;
constexpr int kTextStereo = 289;
constexpr int kTextUnreadable = 290;
constexpr int kTextScanning = 296;
constexpr int kTextAuthor = 127;
constexpr int kTextShowDetails = 420;  // "Show Tags and Chapters"
constexpr int kTextChapters = 421;
constexpr int kTextDropHint = 423;     // "Drop MP3 files or folders here"
constexpr int kTextColumnLoudness = 305;
constexpr int kTextLufs = 471;         // "%s LUFS"
constexpr int kTextSilent = 472;       // "silent"

// The Loudness column until the file is measured, and for a file that
// cannot be measured.
constexpr wchar_t kTextMeasuring[] = L"…";
constexpr wchar_t kTextNotMeasured[] = L"—";

// The ids of the two workers' results.
constexpr int kScannedEventId = 1;
constexpr int kMeasuredEventId = 2;

enum EColumn {
    EColumnFile = 0,
    EColumnDuration = 1,
    EColumnFormat = 2,
    EColumnTitle = 3,
    EColumnAuthor = 4,
    EColumnChapters = 5,
    EColumnLoudness = 6,
    EColumnCount = 7,
};
// Each column's width at the list's natural size, in DIPs; `share` is how
// much of the width beyond the natural size the column takes (the text
// columns grow, the numbers and the format keep their width).
struct TColumn {
    int width;
    int share;
};
constexpr TColumn kColumns[EColumnCount] = {
    {240, 3},  // file
    {90, 0},   // duration
    {200, 0},  // format
    {240, 4},  // title / album
    {160, 2},  // author
    {80, 0},   // chapters
    {100, 0},  // loudness
};

// The button pictures: 24 x 24 logical pixels; the bundle renders the
// vector art anew on a screen with a scale factor.
const wxSize kButtonBitmapSize(24, 24);
constexpr int kButtonBorder = 3;
constexpr int kListBorder = 3;
constexpr int kMinimumHeight = 200;
const wxSize kInitialListSize(400, 200);

// An MP3 file name: more than the extension alone, and the extension in any
// case.
bool IsMp3FileName(const wxString& path)
{
    return path.length() > 4 && path.Right(4).Lower() == ".mp3";
}

// The title column: "Part 3 / The Book" when the tags name both, else the
// one they name.
wxString TitleAndAlbum(const std::wstring& title, const std::wstring& album)
{
    if (title.empty() || album.empty() || title == album) {
        return title.empty() ? album : title;
    }
    return title + L" / " + album;
}

wxBitmapButton* MakeButton(wxWindow* parent, wxWindowID id, const char* pictureName, const wxString& label)
{
    auto* button = new wxBitmapButton(parent, id, res::LoadBitmapBundle(pictureName, kButtonBitmapSize));
    button->SetBitmapDisabled(res::LoadDisabledBitmapBundle(pictureName, kButtonBitmapSize));
    // The button shows only its picture: the name is what a screen reader
    // says, the tooltip what a mouse user sees.
    SetAccessibleName(button, label);
    button->SetToolTip(label);
    return button;
}

} // namespace

std::wstring FormatSourceDuration(std::int64_t duration)
{
    // 100 ns units to whole seconds, rounded.
    const std::int64_t seconds = (std::max<std::int64_t>(duration, 0) + 5000000) / 10000000;
    return fmt::format(L"{}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

wxBEGIN_EVENT_TABLE(CListBoxPanel, wxPanel)
    EVT_BUTTON(ID_BUTTON_UP, CListBoxPanel::OnButtonUp)
    EVT_BUTTON(ID_BUTTON_DOWN, CListBoxPanel::OnButtonDown)
    EVT_BUTTON(ID_BUTTON_DELETE, CListBoxPanel::OnButtonDelete)
    EVT_BUTTON(ID_BUTTON_CLEAR, CListBoxPanel::OnButtonClear)
    EVT_DROP_FILES(CListBoxPanel::OnDropFiles)
wxEND_EVENT_TABLE()

CListBoxPanel::CListBoxPanel(wxWindow* parent, const std::shared_ptr<loc::CLocalStrings>& strings, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    const loc::CLocalStrings& text = *strings;
    m_strings = strings;
    m_textDropHint = text.Get(kTextDropHint);
    m_textShowDetails = text.Get(kTextShowDetails);
    m_textUnreadable = text.Get(kTextUnreadable);
    m_textScanning = text.Get(kTextScanning);
    m_textKbits = text.Get(kTextKbits);
    m_textVbr = text.Get(kTextVbr);
    m_textMono = text.Get(kTextMono);
    m_textStereo = text.Get(kTextStereo);
    m_textLufs = text.Get(kTextLufs);
    m_textSilent = text.Get(kTextSilent);

    // Created in the order of the tab sequence: the buttons, then the list
    // below them.
    m_buttonUp = MakeButton(this, ID_BUTTON_UP, "button_up", text.Get(kTextMoveUp));
    m_buttonDown = MakeButton(this, ID_BUTTON_DOWN, "button_down", text.Get(kTextMoveDown));
    m_buttonDelete = MakeButton(this, ID_BUTTON_DELETE, "button_delete", text.Get(kTextRemove));
    m_buttonClear = MakeButton(this, ID_BUTTON_CLEAR, "button_clear", text.Get(kTextClearAll));
    m_list = new CFileListView(this, ID_FILE_LIST, wxDefaultPosition, wxDefaultSize,
                               wxLC_REPORT | wxLC_SINGLE_SEL);
    const struct {
        int text;
        wxListColumnFormat format;
    } headers[EColumnCount] = {
        {kTextColumnFile, wxLIST_FORMAT_LEFT},     {kTextColumnDuration, wxLIST_FORMAT_RIGHT},
        {kTextColumnFormat, wxLIST_FORMAT_LEFT},   {kTextColumnTitle, wxLIST_FORMAT_LEFT},
        {kTextAuthor, wxLIST_FORMAT_LEFT},         {kTextChapters, wxLIST_FORMAT_RIGHT},
        {kTextColumnLoudness, wxLIST_FORMAT_RIGHT},
    };
    for (int column = 0; column < EColumnCount; ++column) {
        m_list->AppendColumn(text.Get(headers[column].text), headers[column].format,
                             FromDIP(kColumns[column].width));
    }
    // The full path of the row under the pointer as the tooltip; the hint
    // on the empty list.
    for (wxWindow* child : m_list->GetChildren()) {
        child->Bind(wxEVT_MOTION, &CListBoxPanel::OnListMotion, this);
    }
    m_list->GetRowsWindow()->Bind(wxEVT_PAINT, &CListBoxPanel::OnRowsPaint, this);
    m_list->Bind(wxEVT_SIZE, &CListBoxPanel::OnListSize, this);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CListBoxPanel::OnRowActivated, this);
    m_list->Bind(wxEVT_CONTEXT_MENU, &CListBoxPanel::OnContextMenu, this);
    Bind(wxEVT_THREAD, &CListBoxPanel::OnScanned, this, kScannedEventId);
    Bind(wxEVT_THREAD, &CListBoxPanel::OnMeasured, this, kMeasuredEventId);
    // Before the worker starts: it decodes covers with these.
    RegisterCoverImageHandlers();
    SetAccessibleName(m_list, text.Get(kTextFileList));
    // Room for its scroll bars until the sizer lays the page out: GTK
    // complains when it must fit them into the list's tiny default size.
    m_list->SetSize(kInitialListSize);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const wxSizerFlags buttonFlags = wxSizerFlags(0).Border(wxALL, kButtonBorder);
    buttons->Add(m_buttonUp, buttonFlags);
    buttons->Add(m_buttonDown, buttonFlags);
    buttons->Add(m_buttonDelete, buttonFlags);
    buttons->Add(m_buttonClear, buttonFlags);

    auto* page = new wxBoxSizer(wxVERTICAL);
    page->Add(buttons, wxSizerFlags(0));
    page->Add(m_list, wxSizerFlags(1).Expand().Border(wxALL, kListBorder));
    page->SetMinSize(wxSize(-1, kMinimumHeight));
    SetSizer(page);

    DisableButtons();
    Enable();
    DragAcceptFiles(true);
    m_scanThread = std::thread([this] { ScanLoop(); });
    m_measureThread = std::thread([this] { MeasureLoop(); });
}

CListBoxPanel::~CListBoxPanel()
{
    // The running scan stops at its next item; results not yet handled go
    // with the page's pending events.
    {
        std::lock_guard lock(m_scanMutex);
        m_stop = true;
        m_scanQueue.clear();
    }
    m_scanWake.notify_all();
    StopMeasuring({}, true);
    m_scanThread.join();
    m_measureThread.join();
}

void CListBoxPanel::ScanLoop()
{
    for (;;) {
        std::pair<std::uint64_t, std::wstring> job;
        {
            std::unique_lock lock(m_scanMutex);
            m_scanWake.wait(lock, [this] { return m_stop || !m_scanQueue.empty(); });
            if (m_stop) {
                return;
            }
            job = std::move(m_scanQueue.front());
            m_scanQueue.pop_front();
        }
        TScanResult result;
        result.info = ScanSourceFile(job.second, m_stop);
        if (result.info.result == ESourceCancelled) {
            return;
        }
        if (result.info.result == ESourceScanOk) {
            result.details = ReadSourceDetails(job.second);
        }
        auto* event = new wxThreadEvent(wxEVT_THREAD, kScannedEventId);
        event->SetExtraLong(static_cast<long>(job.first));
        event->SetPayload(result);
        wxQueueEvent(this, event);
    }
}

void CListBoxPanel::MeasureLoop()
{
    // The least share of the processor a thread can be given (Linux: the
    // nice value is the thread's own): the page's scans and a split started
    // meanwhile come first. Not the idle class, which could starve the
    // measure so long on a busy machine that closing the window waits.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
    for (;;) {
        std::pair<std::uint64_t, std::wstring> job;
        {
            std::unique_lock lock(m_measureMutex);
            m_measureWake.wait(lock, [this] { return m_stop || !m_measureQueue.empty(); });
            if (m_stop) {
                return;
            }
            job = std::move(m_measureQueue.front());
            m_measureQueue.pop_front();
            m_measuringId = job.first;
            m_measureCancel = false;
        }
        // As the even loudness of a split measures it, so that the number
        // shown is the one the split acts on (and the split may take it).
        TKnownLoudness measured;
        ReadFileStamp(job.second, measured.stamp);
        measured.loudness = MeasureFileLoudness(job.second, &m_measureCancel, false, &kLongFileSampling);
        {
            std::lock_guard lock(m_measureMutex);
            m_measuringId = 0;
        }
        if (measured.loudness.result == EMeasureCancelled) {
            continue;  // removed, or the page goes
        }
        auto* event = new wxThreadEvent(wxEVT_THREAD, kMeasuredEventId);
        event->SetExtraLong(static_cast<long>(job.first));
        event->SetPayload(measured);
        wxQueueEvent(this, event);
    }
}

void CListBoxPanel::StopMeasuring(const std::vector<std::uint64_t>& ids, bool all)
{
    std::lock_guard lock(m_measureMutex);
    auto listed = [&](std::uint64_t id) { return all || std::find(ids.begin(), ids.end(), id) != ids.end(); };
    std::erase_if(m_measureQueue, [&](const auto& job) { return listed(job.first); });
    if (m_measuringId != 0 && listed(m_measuringId)) {
        m_measureCancel = true;
    }
    if (all) {
        m_measureCancel = true;
    }
    m_measureWake.notify_all();
}

void CListBoxPanel::OnMeasured(wxThreadEvent& event)
{
    const auto id = static_cast<std::uint64_t>(event.GetExtraLong());
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const TEntry& e) { return e.id == id; });
    if (it == m_entries.end()) {
        return;  // removed meanwhile
    }
    it->measure = event.GetPayload<TKnownLoudness>();
    it->measured = true;
    ShowRow(static_cast<int>(it - m_entries.begin()));
}

void CListBoxPanel::OnScanned(wxThreadEvent& event)
{
    const auto id = static_cast<std::uint64_t>(event.GetExtraLong());
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const TEntry& e) { return e.id == id; });
    if (it == m_entries.end()) {
        return;  // removed meanwhile
    }
    it->scan = event.GetPayload<TScanResult>();
    it->scanned = true;
    if (it->scan.info.result == ESourceScanOk) {
        {
            std::lock_guard lock(m_measureMutex);
            m_measureQueue.emplace_back(id, it->path.ToStdWstring());
        }
        m_measureWake.notify_one();
    }
    const int row = static_cast<int>(it - m_entries.begin());
    ShowRow(row);
    SendFileListChanged(it->path, 2);
}

void CListBoxPanel::OnListSize(wxSizeEvent& event)
{
    event.Skip();
    StretchColumns();
    // The hint is drawn in the middle of the rows.
    if (m_entries.empty()) {
        m_list->GetRowsWindow()->Refresh();
    }
}

void CListBoxPanel::StretchColumns()
{
    // The width inside the list's border and vertical scroll bar.
    const int available = m_list->GetClientSize().GetWidth();
    int natural = 0;
    int shares = 0;
    for (const TColumn& column : kColumns) {
        natural += FromDIP(column.width);
        shares += column.share;
    }
    const int extra = std::max(0, available - natural);
    int given = 0;
    int lastShared = 0;
    for (int column = 0; column < EColumnCount; ++column) {
        const int add = extra * kColumns[column].share / shares;
        given += add;
        if (kColumns[column].share > 0) {
            lastShared = column;
        }
        m_list->SetColumnWidth(column, FromDIP(kColumns[column].width) + add);
    }
    // What the division left over goes to the last growing column, so that
    // the columns end at the list's right edge.
    if (extra > given) {
        m_list->SetColumnWidth(lastShared, m_list->GetColumnWidth(lastShared) + extra - given);
    }
}

void CListBoxPanel::OnRowsPaint(wxPaintEvent& event)
{
    if (!m_entries.empty()) {
        event.Skip();
        return;
    }
    // An empty list says what it takes; the list draws nothing else then.
    wxWindow* rows = m_list->GetRowsWindow();
    wxPaintDC dc(rows);
    dc.SetBackground(wxBrush(m_list->GetBackgroundColour()));
    dc.Clear();
    dc.SetFont(m_list->GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    const wxSize area = rows->GetClientSize();
    const wxSize text = dc.GetTextExtent(m_textDropHint);
    dc.DrawText(m_textDropHint, std::max(0, (area.x - text.x) / 2), std::max(0, (area.y - text.y) / 2));
}

void CListBoxPanel::OnRowActivated(wxListEvent& event)
{
    ShowSourceDetails(static_cast<int>(event.GetIndex()));
}

void CListBoxPanel::OnContextMenu(wxContextMenuEvent& event)
{
    // The row under the pointer, or the selected one for the menu key.
    int row = m_list->GetSelection();
    const wxPoint screen = event.GetPosition();
    if (screen != wxDefaultPosition) {
        wxWindow* rows = m_list->GetRowsWindow();
        int flags = 0;
        const long hit = m_list->HitTest(rows->ScreenToClient(screen), flags);
        if (hit < 0 || hit >= static_cast<long>(m_entries.size())) {
            return;
        }
        row = static_cast<int>(hit);
        m_list->SetSelection(row);
    }
    if (row == wxNOT_FOUND) {
        return;
    }
    wxMenu menu;
    constexpr int kShowDetails = 1;
    menu.Append(kShowDetails, m_textShowDetails);
    menu.Enable(kShowDetails, m_entries[static_cast<std::size_t>(row)].scanned);
    if (m_list->GetPopupMenuSelectionFromUser(menu) == kShowDetails) {
        ShowSourceDetails(row);
    }
}

void CListBoxPanel::ShowSourceDetails(int index)
{
    if (index < 0 || index >= GetFileCount()) {
        return;
    }
    const TEntry& entry = m_entries[static_cast<std::size_t>(index)];
    if (!entry.scanned) {
        return;
    }
    if (m_detailsDialog != nullptr) {
        m_detailsDialog->Destroy();
    }
    m_detailsDialog = new CSourceDetailsDialog(this, m_strings, entry.path.ToStdWstring(), entry.scan.info,
                                               entry.scan.details);
    m_detailsDialog->Show();
}

void CListBoxPanel::OnListMotion(wxMouseEvent& event)
{
    event.Skip();
    wxWindow* rows = m_list->GetRowsWindow();
    if (event.GetEventObject() != rows) {
        return;  // over the column headers
    }
    int flags = 0;
    const long row = m_list->HitTest(event.GetPosition(), flags);
    const wxString tip = row >= 0 && row < static_cast<long>(m_entries.size())
                             ? wxString(DisplayText(m_entries[row].path.ToStdWstring()))
                             : wxString();
    if (rows->GetToolTipText() != tip) {
        rows->SetToolTip(tip);
    }
}

void CListBoxPanel::ShowRow(int row)
{
    const TEntry& entry = m_entries[static_cast<std::size_t>(row)];
    const wxString name = DisplayText(entry.path.AfterLast('/').ToStdWstring());
    m_list->SetItem(row, EColumnFile, name);
    m_list->SetItemTextColour(row, entry.scanned && entry.scan.info.result != ESourceScanOk
                                       ? *wxRED
                                       : m_list->GetForegroundColour());
    if (!entry.scanned) {
        m_list->SetItem(row, EColumnDuration, m_textScanning);
        for (int column : {EColumnFormat, EColumnTitle, EColumnAuthor, EColumnChapters, EColumnLoudness}) {
            m_list->SetItem(row, column, wxString());
        }
        return;
    }
    const TSourceInfo& info = entry.scan.info;
    const TSourceTags& tags = *entry.scan.details.tags;
    m_list->SetItem(row, EColumnTitle, TitleAndAlbum(tags.title, tags.album));
    m_list->SetItem(row, EColumnAuthor, tags.artist);
    m_list->SetItem(row, EColumnChapters,
                    tags.chapters.empty() ? wxString() : wxString(std::to_wstring(tags.chapters.size())));
    if (info.result != ESourceScanOk) {
        m_list->SetItem(row, EColumnDuration, m_textUnreadable);
        m_list->SetItem(row, EColumnFormat, wxString());
        m_list->SetItem(row, EColumnLoudness, wxString());
        return;
    }
    m_list->SetItem(row, EColumnLoudness, LoudnessText(entry));
    m_list->SetItem(row, EColumnDuration, FormatSourceDuration(info.duration));
    const wxString rate = info.IsVariableBitrate()
                              ? loc::FormatText(m_textVbr.ToStdWstring(), info.AverageBitrate())
                              : loc::FormatText(m_textKbits.ToStdWstring(), info.maxBitrate);
    // Channel mode 3 is a single channel (ISO/IEC 11172-3, 2.4.2.3).
    const wxString channels = info.channelMode == 3 ? m_textMono : m_textStereo;
    m_list->SetItem(row, EColumnFormat, fmt::format(L"{}, {} Hz, {}", rate.ToStdWstring(), info.sampleRate,
                                                    channels.ToStdWstring()));
}

wxString CListBoxPanel::LoudnessText(const TEntry& entry) const
{
    if (!entry.measured) {
        return kTextMeasuring;
    }
    const TFileLoudness& loudness = entry.measure.loudness;
    if (loudness.result != EMeasureOk) {
        return kTextNotMeasured;
    }
    if (loudness.integratedLufs <= kNoLoudness) {
        return m_textSilent;
    }
    return loc::FormatText(m_textLufs.ToStdWstring(), loc::FormatDecimal(*m_strings, loudness.integratedLufs, 1));
}

void CListBoxPanel::AddFile(const wxString& path)
{
    if (Insert(path) == EAlreadyListed) {
        SendFileListChanged(path, 0, 1);
    }
}

void CListBoxPanel::AddFiles(std::vector<std::wstring> paths)
{
    SortNumerically(paths);
    std::vector<std::wstring> refused;
    wxString added;
    long addedCount = 0;
    for (const std::wstring& path : paths) {
        const EInsert result = Insert(path);
        if (result == EAlreadyListed) {
            refused.push_back(path);
        } else if (result == EInserted) {
            added += (addedCount++ == 0 ? L"" : L"\n") + path;
        }
    }
    // Each addition told the one file; the status line then names them all.
    if (addedCount > 1) {
        wxCommandEvent event(EVT_FILE_LIST_CHANGED, GetId());
        event.SetEventObject(this);
        event.SetString(added);
        event.SetInt(3);
        event.SetExtraLong(addedCount);
        GetEventHandler()->ProcessEvent(event);
    }
    // After the additions, so that the status line ends with it.
    if (!refused.empty()) {
        SendFileListChanged(refused.front(), 0, static_cast<long>(refused.size()));
    }
}

CListBoxPanel::EInsert CListBoxPanel::Insert(const wxString& path)
{
    if (!IsMp3FileName(path)) {
        return ENotMp3;
    }
    TEntry entry;
    struct stat status {};
    if (::stat(PathFromWide(path.ToStdWstring()).c_str(), &status) == 0) {
        entry.identified = true;
        entry.device = static_cast<std::uint64_t>(status.st_dev);
        entry.inode = static_cast<std::uint64_t>(status.st_ino);
    }
    const bool listed = std::any_of(m_entries.begin(), m_entries.end(), [&](const TEntry& other) {
        return other.path == path ||
               (entry.identified && other.identified && other.device == entry.device && other.inode == entry.inode);
    });
    if (listed) {
        return EAlreadyListed;
    }
    const int selected = m_list->GetSelection();
    const int position = selected != wxNOT_FOUND ? selected + 1 : GetFileCount();
    entry.id = m_nextId++;
    entry.path = path;
    m_entries.insert(m_entries.begin() + position, entry);
    if (m_entries.size() == 1) {
        m_list->GetRowsWindow()->Refresh();  // the hint goes
    }
    m_list->InsertItem(position, wxString());
    ShowRow(position);
    {
        std::lock_guard lock(m_scanMutex);
        m_scanQueue.emplace_back(entry.id, path.ToStdWstring());
    }
    m_scanWake.notify_one();
    m_list->SetSelection(position);
    EnableButtons();
    SendFileListChanged(path, +1);
    return EInserted;
}

wxString CListBoxPanel::RemoveSelectedFile()
{
    const int selected = m_list->GetSelection();
    if (selected == wxNOT_FOUND) {
        return wxString();
    }
    const wxString path = m_entries[static_cast<std::size_t>(selected)].path;
    StopMeasuring({m_entries[static_cast<std::size_t>(selected)].id}, false);
    m_entries.erase(m_entries.begin() + selected);
    m_list->DeleteItem(selected);
    const int count = GetFileCount();
    if (selected < count) {
        m_list->SetSelection(selected);
    } else if (count > 0) {
        m_list->SetSelection(count - 1);
    } else {
        DisableButtons();
        m_list->GetRowsWindow()->Refresh();  // the hint comes back
    }
    SendFileListChanged(path, -1);
    return path;
}

void CListBoxPanel::ClearFiles()
{
    StopMeasuring({}, true);
    m_list->DeleteAllItems();
    m_entries.clear();
    m_list->GetRowsWindow()->Refresh();
    DisableButtons();
    SendFileListChanged(wxString(), -1);
}

void CListBoxPanel::EnableButtons()
{
    m_buttonUp->Enable();
    m_buttonDown->Enable();
    m_buttonDelete->Enable();
    m_buttonClear->Enable();
}

void CListBoxPanel::DisableButtons()
{
    m_buttonUp->Disable();
    m_buttonDown->Disable();
    m_buttonDelete->Disable();
    m_buttonClear->Disable();
}

int CListBoxPanel::GetFileCount() const
{
    return static_cast<int>(m_entries.size());
}

wxString CListBoxPanel::GetFile(int index) const
{
    return m_entries.at(static_cast<std::size_t>(index)).path;
}

std::vector<wxString> CListBoxPanel::GetFiles() const
{
    std::vector<wxString> files;
    files.reserve(m_entries.size());
    for (const TEntry& entry : m_entries) {
        files.push_back(entry.path);
    }
    return files;
}

const TSourceInfo* CListBoxPanel::GetSourceInfo(int index) const
{
    const TEntry& entry = m_entries.at(static_cast<std::size_t>(index));
    return entry.scanned ? &entry.scan.info : nullptr;
}

const TFileLoudness* CListBoxPanel::GetLoudness(int index) const
{
    const TEntry& entry = m_entries.at(static_cast<std::size_t>(index));
    return entry.measured ? &entry.measure.loudness : nullptr;
}

const TKnownLoudness* CListBoxPanel::GetKnownLoudness(int index) const
{
    const TEntry& entry = m_entries.at(static_cast<std::size_t>(index));
    return entry.measured ? &entry.measure : nullptr;
}

const TSourceDetails* CListBoxPanel::GetSourceDetails(int index) const
{
    const TEntry& entry = m_entries.at(static_cast<std::size_t>(index));
    return entry.scanned ? &entry.scan.details : nullptr;
}

void CListBoxPanel::OnButtonUp(wxCommandEvent&)
{
    const int selected = m_list->GetSelection();
    if (selected == wxNOT_FOUND || selected == 0) {
        return;
    }
    SwapEntries(selected - 1, selected);
    m_list->SetSelection(selected - 1);
    SendFileListChanged(wxString(), +1);
}

void CListBoxPanel::OnButtonDown(wxCommandEvent&)
{
    const int selected = m_list->GetSelection();
    if (selected == wxNOT_FOUND || selected + 1 >= GetFileCount()) {
        return;
    }
    SwapEntries(selected, selected + 1);
    m_list->SetSelection(selected + 1);
    SendFileListChanged(wxString(), +1);
}

void CListBoxPanel::OnButtonDelete(wxCommandEvent&)
{
    RemoveSelectedFile();
}

void CListBoxPanel::OnButtonClear(wxCommandEvent&)
{
    ClearFiles();
}

void CListBoxPanel::OnDropFiles(wxDropFilesEvent& event)
{
    // Sorted in natural order, so that "Part 9" comes before "Part 10";
    // each AddFile selects its entry, so the files stay together in that
    // order after the entry that was selected before the drop. A folder
    // is never a source file, whatever its name: its books are queued.
    std::vector<std::wstring> paths;
    std::vector<std::wstring> folders;
    const wxString* files = event.GetFiles();
    for (int i = 0; i < event.GetNumberOfFiles(); ++i) {
        (wxDirExists(files[i]) ? folders : paths).push_back(PathFromToolkit(files[i]));
    }
    AddFiles(std::move(paths));
    if (!folders.empty() && m_folderDrop) {
        m_folderDrop(folders);
    }
}

void CListBoxPanel::SwapEntries(int first, int second)
{
    std::swap(m_entries[static_cast<std::size_t>(first)], m_entries[static_cast<std::size_t>(second)]);
    ShowRow(first);
    ShowRow(second);
}

void CListBoxPanel::SendFileListChanged(const wxString& path, int change, long refused)
{
    wxCommandEvent event(EVT_FILE_LIST_CHANGED, GetId());
    event.SetEventObject(this);
    event.SetString(path);
    event.SetInt(change);
    event.SetExtraLong(refused);
    GetEventHandler()->ProcessEvent(event);
}
