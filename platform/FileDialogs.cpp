// File dialogs on GTK 3.
#include "FileDialogs.h"

#include "Gtk.h"

#include <gtk/gtk.h>

#include <cctype>
#include <sstream>

namespace {

bool runFileDialog(GtkFileChooserAction action, const char* title, const char* accept,
                   const std::vector<FileFilter>& filters, std::string& path, int owner)
{
    if (!startGtk())
        return false;
    GtkWidget* dialog = gtk_file_chooser_dialog_new(title, nullptr, action, "_Cancel",
                                                    GTK_RESPONSE_CANCEL, accept,
                                                    GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    for (const FileFilter& f : filters) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, f.name);
        for (const std::string& glob : filterGlobs(f.pattern))
            gtk_file_filter_add_pattern(filter, glob.c_str());
        gtk_file_chooser_add_filter(chooser, filter);
        if (&f == &filters.front())
            gtk_file_chooser_set_filter(chooser, filter);
    }
    gtk_file_chooser_set_local_only(chooser, TRUE);
    // Start in the working directory, where relative names lead.
    gchar* folder = g_get_current_dir();
    gtk_file_chooser_set_current_folder(chooser, folder);
    g_free(folder);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    setDialogOwner(dialog, owner);

    const bool confirmed = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT;
    if (confirmed) {
        gchar* name = gtk_file_chooser_get_filename(chooser);
        path = name ? name : "";
        g_free(name);
    }
    gtk_widget_destroy(dialog);
    drainGtkEvents();
    return confirmed && !path.empty();
}

} // namespace

std::vector<std::string> filterGlobs(const char* pattern)
{
    std::vector<std::string> globs;
    std::istringstream text(pattern);
    std::string part;
    while (std::getline(text, part, ';')) {
        if (part == "*.*") {
            globs.push_back("*");
            continue;
        }
        std::string glob;
        for (char c : part) {
            if (std::isalpha(static_cast<unsigned char>(c)))
                glob += std::string("[") + char(std::tolower(c)) + char(std::toupper(c)) + "]";
            else
                glob += c;
        }
        globs.push_back(glob);
    }
    return globs;
}

bool chooseFileToOpen(const std::vector<FileFilter>& filters, std::string& path, int owner)
{
    return runFileDialog(GTK_FILE_CHOOSER_ACTION_OPEN, "Open", "_Open", filters, path, owner);
}

bool chooseFileToSave(const std::vector<FileFilter>& filters, std::string& path, int owner)
{
    return runFileDialog(GTK_FILE_CHOOSER_ACTION_SAVE, "Save", "_Save", filters, path, owner);
}
