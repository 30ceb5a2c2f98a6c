#include "ui/ListBoxPanel.h"

#include <string>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/filefn.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include "engine/NumericalStringCompare.h"
#include "localization/LocalStrings.h"
#include "ui/Accessibility.h"
#include "ui/PageEvents.h"
#include "ui/PageIds.h"
#include "ui/Resources.h"

namespace {

// Catalog texts.
constexpr int kTextRemove = 8;
constexpr int kTextMoveUp = 17;
constexpr int kTextMoveDown = 18;
constexpr int kTextClearAll = 19;
constexpr int kTextFileList = 29;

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

    // Created in the order of the tab sequence: the buttons, then the list
    // below them.
    m_buttonUp = MakeButton(this, ID_BUTTON_UP, "button_up", text.Get(kTextMoveUp));
    m_buttonDown = MakeButton(this, ID_BUTTON_DOWN, "button_down", text.Get(kTextMoveDown));
    m_buttonDelete = MakeButton(this, ID_BUTTON_DELETE, "button_delete", text.Get(kTextRemove));
    m_buttonClear = MakeButton(this, ID_BUTTON_CLEAR, "button_clear", text.Get(kTextClearAll));
    m_list = new wxListBox(this, ID_FILE_LIST, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                           wxLB_SINGLE | wxLB_HSCROLL | wxLB_NEEDED_SB);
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
}

void CListBoxPanel::AddFile(const wxString& path)
{
    if (!IsMp3FileName(path)) {
        return;
    }
    const int selected = m_list->GetSelection();
    const int position = selected != wxNOT_FOUND ? selected + 1 : static_cast<int>(m_list->GetCount());
    m_list->Insert(path, position);
    m_list->SetSelection(position);
    EnableButtons();
    SendFileListChanged(path, +1);
}

wxString CListBoxPanel::RemoveSelectedFile()
{
    const int selected = m_list->GetSelection();
    if (selected == wxNOT_FOUND) {
        return wxString();
    }
    const wxString path = m_list->GetString(selected);
    m_list->Delete(selected);
    const int count = static_cast<int>(m_list->GetCount());
    if (selected < count) {
        m_list->SetSelection(selected);
    } else if (count > 0) {
        m_list->SetSelection(count - 1);
    } else {
        DisableButtons();
    }
    SendFileListChanged(path, -1);
    return path;
}

void CListBoxPanel::ClearFiles()
{
    m_list->Clear();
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
    return static_cast<int>(m_list->GetCount());
}

wxString CListBoxPanel::GetFile(int index) const
{
    return m_list->GetString(index);
}

std::vector<wxString> CListBoxPanel::GetFiles() const
{
    std::vector<wxString> files;
    files.reserve(m_list->GetCount());
    for (unsigned int i = 0; i < m_list->GetCount(); ++i) {
        files.push_back(m_list->GetString(i));
    }
    return files;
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
    if (selected == wxNOT_FOUND || selected + 1 >= static_cast<int>(m_list->GetCount())) {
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
    // is never a source file, whatever its name.
    std::vector<std::wstring> paths;
    const wxString* files = event.GetFiles();
    for (int i = 0; i < event.GetNumberOfFiles(); ++i) {
        if (!wxDirExists(files[i])) {
            paths.push_back(files[i].ToStdWstring());
        }
    }
    SortNumerically(paths);
    for (const std::wstring& path : paths) {
        AddFile(wxString(path));
    }
}

void CListBoxPanel::SwapEntries(int first, int second)
{
    const wxString firstText = m_list->GetString(first);
    m_list->SetString(first, m_list->GetString(second));
    m_list->SetString(second, firstText);
}

void CListBoxPanel::SendFileListChanged(const wxString& path, int change)
{
    wxCommandEvent event(EVT_FILE_LIST_CHANGED, GetId());
    event.SetEventObject(this);
    event.SetString(path);
    event.SetInt(change);
    GetEventHandler()->ProcessEvent(event);
}
