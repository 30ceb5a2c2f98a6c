#pragma once

#include <wx/listctrl.h>

// The file list's control: a report view with one selected row at most,
// answering the list box's selection calls the page and its users make.
class CFileListView : public wxListView {
public:
    using wxListView::wxListView;

    // The window that shows the rows, below the column headers: it gets
    // the mouse events over them. The generic list control (the one GTK
    // uses) has these two children, and the rows take the larger part.
    wxWindow* GetRowsWindow() const
    {
        wxWindow* rows = nullptr;
        for (wxWindow* child : GetChildren()) {
            if (rows == nullptr || child->GetSize().GetHeight() > rows->GetSize().GetHeight()) {
                rows = child;
            }
        }
        return rows != nullptr ? rows : const_cast<CFileListView*>(this);
    }

    // The selected row, or wxNOT_FOUND.
    int GetSelection() const { return static_cast<int>(GetFirstSelected()); }
    // Selects the row (and shows it); wxNOT_FOUND clears the selection.
    void SetSelection(int row)
    {
        const long selected = GetFirstSelected();
        if (selected != -1 && selected != row) {
            Select(selected, false);
        }
        if (row >= 0 && row < GetItemCount()) {
            Select(row, true);
            Focus(row);
        }
    }
};
