/*
 * Sets and reads a window's accessible name and description through GTK's ATK objects. On other
 * ports, the setters do nothing and the getters return empty strings.
 */
#include "ui/Accessibility.h"

#include <wx/window.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace {

#ifdef __WXGTK__
AtkObject* Accessible(const wxWindow* window)
{
    // A window without a native widget gives null, and callers skip it.
    auto* widget = static_cast<GtkWidget*>(window->GetHandle());
    return widget != nullptr ? gtk_widget_get_accessible(widget) : nullptr;
}

// The inner view of a control that GTK wraps in a scrolled window (the
// list box's GtkTreeView, a multi-line text's GtkTextView): the widget that
// takes the focus, and so the one the reader announces.
AtkObject* InnerAccessible(const wxWindow* window)
{
    auto* widget = static_cast<GtkWidget*>(window->GetHandle());
    if (widget == nullptr || !GTK_IS_SCROLLED_WINDOW(widget)) {
        return nullptr;
    }
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget));
    return child != nullptr ? gtk_widget_get_accessible(child) : nullptr;
}

wxString FromAtk(const char* text)
{
    // A missing ATK string yields an empty wxString.
    return text != nullptr ? wxString::FromUTF8(text) : wxString();
}
#endif

} // namespace

void SetAccessibleName(wxWindow* window, const wxString& name)
{
#ifdef __WXGTK__
    // Converted once, so both ATK objects receive the same UTF-8 text.
    const wxScopedCharBuffer utf8 = name.utf8_str();
    // Sets the outer widget and, for a scrolled window, its inner view, because the inner view is
    // the one that takes focus. A null from either is skipped.
    for (AtkObject* accessible : {Accessible(window), InnerAccessible(window)}) {
        if (accessible != nullptr) {
            atk_object_set_name(accessible, utf8.data());
        }
    }
#else
    (void)window;
    (void)name;
#endif
}

void SetAccessibleDescription(wxWindow* window, const wxString& description)
{
#ifdef __WXGTK__
    const wxScopedCharBuffer utf8 = description.utf8_str();
    for (AtkObject* accessible : {Accessible(window), InnerAccessible(window)}) {
        if (accessible != nullptr) {
            atk_object_set_description(accessible, utf8.data());
        }
    }
#else
    (void)window;
    (void)description;
#endif
}

wxString GetAccessibleName(const wxWindow* window)
{
#ifdef __WXGTK__
    AtkObject* accessible = Accessible(window);
    // Reads only the outer object, which the setters always write whenever it exists.
    return accessible != nullptr ? FromAtk(atk_object_get_name(accessible)) : wxString();
#else
    (void)window;
    return wxString();
#endif
}

wxString GetAccessibleDescription(const wxWindow* window)
{
#ifdef __WXGTK__
    AtkObject* accessible = Accessible(window);
    return accessible != nullptr ? FromAtk(atk_object_get_description(accessible)) : wxString();
#else
    (void)window;
    return wxString();
#endif
}
