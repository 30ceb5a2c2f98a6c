/*
 * Converts file names between wx strings and the program's wide form by going through native
 * bytes, with fallbacks when a conversion yields nothing, and reads the GTK chooser's selection
 * directly.
 */
#include "ui/ToolkitPath.h"

#include <string_view>

#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/strconv.h>

#include "base/Utf8.h"

std::wstring PathFromToolkit(const wxString& name)
{
    const wxScopedCharBuffer bytes = name.fn_str();
    // An empty buffer for a non-empty name means the name did not convert.
    if (bytes.length() == 0 && !name.empty()) {
        // Not in the file-name charset: taken as it is.
        return name.ToStdWstring();
    }
    return WideFromNative(std::string_view(bytes.data(), bytes.length()));
}

wxString ToolkitFromPath(const std::wstring& path)
{
    const std::string bytes = PathFromWide(path).native();
    const wxString name(bytes.data(), *wxConvFileName, bytes.size());
    // The same fallback in reverse: bytes that wxConvFileName cannot read are shown as display
    // text.
    return name.empty() && !bytes.empty() ? wxString(DisplayText(path)) : name;
}

std::vector<std::wstring> ChosenPaths(wxDialog& dialog)
{
    std::vector<std::wstring> paths;
    GtkWidget* widget = dialog.GetHandle();
    if (widget == nullptr || !GTK_IS_FILE_CHOOSER(widget)) {
        return paths;
    }
    GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(widget));
    for (GSList* at = names; at != nullptr; at = at->next) {
        // Each name and the list itself belong to the caller, hence the frees.
        paths.push_back(WideFromNative(static_cast<const char*>(at->data)));
        g_free(at->data);
    }
    g_slist_free(names);
    return paths;
}
