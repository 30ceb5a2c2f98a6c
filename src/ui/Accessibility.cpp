#include "ui/Accessibility.h"

#include <wx/window.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

void SetAccessibleName(wxWindow* window, const wxString& name)
{
#ifdef __WXGTK__
    auto* widget = static_cast<GtkWidget*>(window->GetHandle());
    if (widget == nullptr) {
        return;
    }
    const wxScopedCharBuffer utf8 = name.utf8_str();
    atk_object_set_name(gtk_widget_get_accessible(widget), utf8.data());
    // wxListBox is a GtkTreeView and a multi-line wxTextCtrl a GtkTextView
    // inside a GtkScrolledWindow; the reader announces the inner view.
    if (GTK_IS_SCROLLED_WINDOW(widget)) {
        if (GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget))) {
            atk_object_set_name(gtk_widget_get_accessible(child), utf8.data());
        }
    }
#else
    (void)window;
    (void)name;
#endif
}

wxString GetAccessibleName(const wxWindow* window)
{
#ifdef __WXGTK__
    auto* widget = static_cast<GtkWidget*>(window->GetHandle());
    if (widget == nullptr) {
        return wxString();
    }
    const char* name = atk_object_get_name(gtk_widget_get_accessible(widget));
    return name != nullptr ? wxString::FromUTF8(name) : wxString();
#else
    (void)window;
    return wxString();
#endif
}
