/*
 * On GTK, this code finds the GtkToolbar under a wxToolBar's native handle. It works out which
 * toolbar item holds the toplevel window's focus widget, and from there hands the focus on to a
 * neighbouring item. Both public functions start from ToolbarWidget and FocusedItem. On other
 * toolkits they report nothing: false and -1.
 */
#include "ui/ToolBarFocus.h"

#include <wx/toolbar.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace {

#ifdef __WXGTK__
// wx's toolbar window is the GtkToolbar itself, or a box around it.
GtkToolbar* ToolbarWidget(wxToolBar& toolBar)
{
    auto* widget = static_cast<GtkWidget*>(toolBar.GetHandle());
    // Descends through single-child GtkBin containers until a toolbar turns up; a non-bin that is
    // no toolbar ends the walk and yields nullptr.
    while (widget != nullptr && !GTK_IS_TOOLBAR(widget) && GTK_IS_BIN(widget)) {
        widget = gtk_bin_get_child(GTK_BIN(widget));
    }
    return widget != nullptr && GTK_IS_TOOLBAR(widget) ? GTK_TOOLBAR(widget) : nullptr;
}

// The toolbar item that holds the window's focus widget, as its position;
// -1 when the focus is elsewhere.
int FocusedItem(GtkToolbar* bar)
{
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(bar));
    if (!GTK_IS_WINDOW(top)) {
        return -1;
    }
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top));
    // The focus may sit in a widget nested inside an item rather than on the item itself, so both
    // here and below containment is tested with gtk_widget_is_ancestor.
    if (focus == nullptr || !gtk_widget_is_ancestor(focus, GTK_WIDGET(bar))) {
        return -1;
    }
    const int count = gtk_toolbar_get_n_items(bar);
    for (int i = 0; i < count; ++i) {
        auto* item = GTK_WIDGET(gtk_toolbar_get_nth_item(bar, i));
        if (focus == item || gtk_widget_is_ancestor(focus, item)) {
            return i;
        }
    }
    return -1;
}
#endif

} // namespace

bool MoveFocusWithinToolBar(wxToolBar& toolBar, bool forward)
{
#ifdef __WXGTK__
    GtkToolbar* bar = ToolbarWidget(toolBar);
    if (bar == nullptr) {
        return false;
    }
    const int current = FocusedItem(bar);
    if (current < 0) {
        return false;
    }
    const int count = gtk_toolbar_get_n_items(bar);
    const int step = forward ? 1 : -1;
    // Starts at the neighbour of the current item and stops at either end without wrapping; for
    // example current 0 moving backward starts at -1 and returns false.
    for (int i = current + step; i >= 0 && i < count; i += step) {
        auto* item = GTK_WIDGET(gtk_toolbar_get_nth_item(bar, i));
        if (GTK_IS_SEPARATOR_TOOL_ITEM(item) || !gtk_widget_get_visible(item) || !gtk_widget_is_sensitive(item)) {
            continue;
        }
        // An item that refuses the focus makes this return false, and the search goes on to the
        // next item.
        if (gtk_widget_child_focus(item, forward ? GTK_DIR_TAB_FORWARD : GTK_DIR_TAB_BACKWARD)) {
            return true;
        }
    }
    return false;
#else
    (void)toolBar;
    (void)forward;
    return false;
#endif
}

int FocusedToolPosition(wxToolBar& toolBar)
{
#ifdef __WXGTK__
    GtkToolbar* bar = ToolbarWidget(toolBar);
    // The index is GTK's item index, so separators count; -1 also covers a handle in which no
    // toolbar widget is found.
    return bar != nullptr ? FocusedItem(bar) : -1;
#else
    (void)toolBar;
    return -1;
#endif
}
