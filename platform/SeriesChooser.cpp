// Series dialog on GTK 3: a list of the series of a folder, one row each.
#include "SeriesChooser.h"

#include "Gtk.h"

#include <gtk/gtk.h>

namespace {

// The list's columns, in the model's order.
enum Column {
    NUMBER_COLUMN,      // int: 1-based place in the caller's list, read back on confirm
    DESCRIPTION_COLUMN, // string: the description, or NO_DESCRIPTION
    STYLE_COLUMN,       // PangoStyle: italic for NO_DESCRIPTION
    TOOLTIP_COLUMN,     // string: the whole description as markup; null when there is none
    MODALITY_COLUMN,    // string
    SIZE_COLUMN,        // string
    IMAGES_COLUMN,      // int
    DATE_COLUMN,        // string
    COLUMN_COUNT
};

const char* const NO_DESCRIPTION = "(no description)";

// The smallest visible part of the list, in pixels; the dialog can be made larger.
const int LIST_WIDTH = 640;
const int LIST_HEIGHT = 240;

// Text read from a file, as GTK can show it: bytes that are not UTF-8 become U+FFFD.
std::string validUtf8(const std::string& text)
{
    gchar* valid = g_utf8_make_valid(text.c_str(), gssize(text.size()));
    std::string result = valid;
    g_free(valid);
    return result;
}

GtkListStore* newSeriesStore(const std::vector<SeriesChoice>& series)
{
    GtkListStore* store =
        gtk_list_store_new(COLUMN_COUNT, G_TYPE_INT, G_TYPE_STRING, PANGO_TYPE_STYLE, G_TYPE_STRING,
                           G_TYPE_STRING, G_TYPE_STRING, G_TYPE_INT, G_TYPE_STRING);
    for (size_t i = 0; i < series.size(); ++i) {
        const SeriesChoice& s = series[i];
        const std::string description = validUtf8(s.description);
        const bool none = description.empty();
        // The tooltip is markup: a description holding '<' or '&' is escaped first.
        gchar* tooltip = none ? nullptr : g_markup_escape_text(description.c_str(), -1);
        GtkTreeIter row;
        gtk_list_store_append(store, &row);
        gtk_list_store_set(store, &row, NUMBER_COLUMN, int(i + 1), DESCRIPTION_COLUMN,
                           none ? NO_DESCRIPTION : description.c_str(), STYLE_COLUMN,
                           none ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL, TOOLTIP_COLUMN, tooltip,
                           MODALITY_COLUMN, validUtf8(s.modality).c_str(), SIZE_COLUMN,
                           validUtf8(s.size).c_str(), IMAGES_COLUMN, s.images, DATE_COLUMN,
                           validUtf8(s.date).c_str(), -1);
        g_free(tooltip);
    }
    return store;
}

// A column showing a model column as plain text ("text", never "markup"), on one line; xalign
// 1 puts numbers and their title on the right.
GtkCellRenderer* addTextColumn(GtkTreeView* view, const char* title, int column, float xalign)
{
    GtkCellRenderer* cell = gtk_cell_renderer_text_new();
    g_object_set(cell, "xalign", xalign, "single-paragraph-mode", TRUE, nullptr);
    GtkTreeViewColumn* viewColumn =
        gtk_tree_view_column_new_with_attributes(title, cell, "text", column, nullptr);
    gtk_tree_view_column_set_alignment(viewColumn, xalign);
    gtk_tree_view_column_set_resizable(viewColumn, TRUE);
    gtk_tree_view_append_column(view, viewColumn);
    return cell;
}

GtkWidget* newSeriesView(GtkListStore* store)
{
    GtkWidget* widget = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
    GtkTreeView* view = GTK_TREE_VIEW(widget);
    addTextColumn(view, "Series", NUMBER_COLUMN, 1.0f);
    // The description takes the room the other columns leave, at least 16 characters; a longer
    // one ends in "…" (the tooltip shows it whole) rather than widening the dialog.
    GtkCellRenderer* description = addTextColumn(view, "Description", DESCRIPTION_COLUMN, 0.0f);
    g_object_set(description, "ellipsize", PANGO_ELLIPSIZE_END, "width-chars", 16, nullptr);
    GtkTreeViewColumn* descriptionColumn = gtk_tree_view_get_column(view, 1);
    gtk_tree_view_column_add_attribute(descriptionColumn, description, "style", STYLE_COLUMN);
    gtk_tree_view_column_set_expand(descriptionColumn, TRUE);
    addTextColumn(view, "Modality", MODALITY_COLUMN, 0.0f);
    addTextColumn(view, "Size", SIZE_COLUMN, 0.0f);
    addTextColumn(view, "Images", IMAGES_COLUMN, 1.0f);
    addTextColumn(view, "Date", DATE_COLUMN, 0.0f);
    gtk_tree_view_set_tooltip_column(view, TOOLTIP_COLUMN);
    // Typing a few letters finds a series by its description.
    gtk_tree_view_set_search_column(view, DESCRIPTION_COLUMN);
    gtk_tree_selection_set_mode(gtk_tree_view_get_selection(view), GTK_SELECTION_BROWSE);
    return widget;
}

// A double click, or Enter in the list, opens the row.
void openActivatedRow(GtkTreeView* view, GtkTreePath* path, GtkTreeViewColumn*, gpointer dialog)
{
    gtk_tree_selection_select_path(gtk_tree_view_get_selection(view), path);
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
}

// The caller's 0-based index of the selected row; -1 when none is.
int selectedSeries(GtkTreeView* view)
{
    GtkTreeModel* model = nullptr;
    GtkTreeIter row;
    if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(view), &model, &row))
        return -1;
    int number = 0;
    gtk_tree_model_get(model, &row, NUMBER_COLUMN, &number, -1);
    return number - 1;
}

} // namespace

bool chooseSeries(const std::vector<SeriesChoice>& series, int& chosen, int owner)
{
    if (series.empty() || !startGtk())
        return false;
    GtkWidget* dialog =
        gtk_dialog_new_with_buttons("Choose a Series", nullptr, GTK_DIALOG_MODAL, "_Cancel",
                                    GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);

    GtkListStore* store = newSeriesStore(series);
    GtkWidget* list = newSeriesView(store);
    g_object_unref(store);
    g_signal_connect(list, "row-activated", G_CALLBACK(openActivatedRow), dialog);

    gchar* text =
        g_strdup_printf("This folder holds %zu series. Choose the one to _open:", series.size());
    GtkWidget* label = gtk_label_new_with_mnemonic(text);
    g_free(text);
    gtk_label_set_mnemonic_widget(GTK_LABEL(label), list);
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);

    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC,
                                   GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
    gtk_scrolled_window_set_min_content_width(GTK_SCROLLED_WINDOW(scrolled), LIST_WIDTH);
    gtk_scrolled_window_set_min_content_height(GTK_SCROLLED_WINDOW(scrolled), LIST_HEIGHT);
    gtk_widget_set_hexpand(scrolled, TRUE);
    gtk_widget_set_vexpand(scrolled, TRUE);
    gtk_container_add(GTK_CONTAINER(scrolled), list);

    GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    gtk_container_set_border_width(GTK_CONTAINER(content), 8);
    gtk_box_set_spacing(GTK_BOX(content), 6);
    gtk_box_pack_start(GTK_BOX(content), label, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(content), scrolled, TRUE, TRUE, 0);
    gtk_widget_show_all(content);

    // The first row selected, shown and holding the keyboard focus, so that arrow keys and
    // Enter work at once.
    const int start = chosen >= 0 && size_t(chosen) < series.size() ? chosen : 0;
    GtkTreePath* path = gtk_tree_path_new_from_indices(start, -1);
    gtk_tree_view_set_cursor(GTK_TREE_VIEW(list), path, nullptr, FALSE);
    gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(list), path, nullptr, TRUE, 0.5f, 0.0f);
    gtk_tree_path_free(path);
    gtk_widget_grab_focus(list);
    setDialogOwner(dialog, owner);

    int picked = -1;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT)
        picked = selectedSeries(GTK_TREE_VIEW(list));
    gtk_widget_destroy(dialog);
    drainGtkEvents();
    if (picked < 0)
        return false;
    chosen = picked;
    return true;
}
