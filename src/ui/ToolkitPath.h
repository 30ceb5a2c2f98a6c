#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

class wxDialog;

// Paths between wx and the program. The program keeps a path in the wide
// form of base/Utf8.h (bytes that are no UTF-8 escaped, so open() gets them
// back). wx hands out file names in its own form: dropped files and
// directories through wxConvFileName (in a UTF-8 locale, bytes that are no
// UTF-8 go to the private use area U+F780-U+F7FF), file dialogs through
// UTF-8 only (such a name comes back empty). Both convert through the
// native bytes, so either form names the same file.
std::wstring PathFromToolkit(const wxString& name);
wxString ToolkitFromPath(const std::wstring& path);

// The files (or the folder) chosen in a file or directory dialog that has
// just been closed with OK, read from the GTK chooser as native bytes, in
// the program's form. Empty when the dialog is no GTK chooser.
std::vector<std::wstring> ChosenPaths(wxDialog& dialog);
