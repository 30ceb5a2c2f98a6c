#pragma once

#include <wx/event.h>

// The program's own command events, sent by the notebook pages to the main
// frame. Each type is a new event type number, registered once when the
// program starts (static initialisation). As command events they travel up
// the window tree from the page to the frame; the page processes them
// synchronously, so the frame has reacted before the page's operation
// returns. Handle them in a static event table with
//
//   EVT_COMMAND(wxID_ANY, EVT_FILE_LIST_CHANGED, CMainFrame::OnFileListChanged)
//   EVT_COMMAND(wxID_ANY, EVT_OPTIONS_CHANGED, CMainFrame::OnOptionsChanged)
//
// (handlers take a wxCommandEvent&), or with Bind.

// From the file list page (CListBoxPanel), once per change of the list.
// Id: the page's window id; event object: the page.
// GetString(): the path that was added or removed; empty for a move and for
//   clearing the list.
// GetInt(): +1 when a file was added or an entry moved, -1 when a file was
//   removed or the list cleared.
wxDECLARE_EVENT(EVT_FILE_LIST_CHANGED, wxCommandEvent);

// From the options page (COptionsPanel) when a click changed "Split files
// separately" (directly, or by checking "Merge files before split"). Id: the
// page's window id; event object: the page; no string, no integer. The
// frame passes IsSplitAllFilesSeparately() on to the ID3 tag page.
wxDECLARE_EVENT(EVT_OPTIONS_CHANGED, wxCommandEvent);
