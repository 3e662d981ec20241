// File dialogs on GTK 3.
#include "FileDialogs.h"

#include "Gtk.h"

#include <gtk/gtk.h>

#include "../core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <sstream>

namespace {

// The response of the "Open Folder" button; GTK's own responses are negative.
const int FOLDER_RESPONSE = 1;

// A copy of a filter's signature, owned by the GTK filter and deleted by the destroy function
// given in newGtkFileFilter.
struct Signature {
    std::string bytes;
    long offset;
};

// GTK may give no local file name; such an entry never matches.
gboolean holdsFilterSignature(const GtkFileFilterInfo* info, gpointer data)
{
    const Signature* signature = static_cast<const Signature*>(data);
    return info->filename && holdsSignature(info->filename, signature->bytes, signature->offset);
}

// The folder "Open Folder" stands for: the selected one, else the one shown; empty when
// neither (the recent files are shown, say).
std::string chosenFolder(GtkFileChooser* chooser)
{
    // A selected plain file is ignored: the shown folder is taken instead. Both strings from GTK
    // are freed here.
    std::string folder;
    gchar* selected = gtk_file_chooser_get_filename(chooser);
    if (selected && g_file_test(selected, G_FILE_TEST_IS_DIR)) {
        folder = selected;
    } else {
        gchar* shown = gtk_file_chooser_get_current_folder(chooser);
        folder = shown ? shown : "";
        g_free(shown);
    }
    g_free(selected);
    return folder;
}

// False on cancel, on an empty name or when GTK cannot start; path is changed only when true. The
// same dialog is run again only when Open Folder finds no folder.
bool runFileDialog(GtkFileChooserAction action, const char* title, const char* accept, bool folders,
                   const std::vector<FileFilter>& filters, std::string& path, int owner)
{
    if (!startGtk())
        return false;
    GtkWidget* dialog = gtk_file_chooser_dialog_new(title, nullptr, action, "_Cancel",
                                                    GTK_RESPONSE_CANCEL, nullptr);
    if (folders)
        gtk_dialog_add_button(GTK_DIALOG(dialog), "Open _Folder", FOLDER_RESPONSE);
    gtk_dialog_add_button(GTK_DIALOG(dialog), accept, GTK_RESPONSE_ACCEPT);
    // Return in the name field accepts, as the button does.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    for (const FileFilter& f : filters) {
        GtkFileFilter* filter = newGtkFileFilter(f);
        gtk_file_chooser_add_filter(chooser, filter);
        // Only the first filter, found by address, is selected.
        if (&f == &filters.front())
            gtk_file_chooser_set_filter(chooser, filter);
    }
    // Local files only, so that get_filename gives a path.
    gtk_file_chooser_set_local_only(chooser, TRUE);
    // Start in the working directory, where relative names lead.
    gchar* folder = g_get_current_dir();
    gtk_file_chooser_set_current_folder(chooser, folder);
    g_free(folder);
    // Takes effect only for the save action.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    setDialogOwner(dialog, owner);

    std::string chosen;
    for (;;) {
        const int response = gtk_dialog_run(GTK_DIALOG(dialog));
        if (response == GTK_RESPONSE_ACCEPT) {
            gchar* name = gtk_file_chooser_get_filename(chooser);
            chosen = name ? name : "";
            g_free(name);
        } else if (response == FOLDER_RESPONSE) {
            chosen = chosenFolder(chooser);
            // No folder to stand for: the dialog stays.
            if (chosen.empty())
                continue;
        }
        // Any other response, Cancel or closing the window, leaves chosen empty.
        break;
    }
    gtk_widget_destroy(dialog);
    drainGtkEvents();
    if (chosen.empty())
        return false;
    path = chosen;
    return true;
}

} // namespace

// Only the last component counts: "scan" becomes "scan.tff", "scan.v2" stays, and "dir.d/scan"
// becomes "dir.d/scan.tff". A dot file such as ".hidden" has no extension here and gets one.
std::string savedFileName(const std::string& chosen, const std::string& extension)
{
    return std::filesystem::path(chosen).has_extension() ? chosen : chosen + extension;
}

// Each ";"-separated part is one glob; every letter becomes a bracket of both cases and other
// characters stay, so "*.dat;*.*" gives "*.[dD][aA][tT]" and "*". An empty pattern gives no globs.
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

// The bound is tested by subtraction so that offset plus size cannot overflow: the four bytes
// "DICM" pass at offset 128, ending at 132, and are refused at 129. O_NOCTTY keeps a terminal
// device from becoming the controlling one.
bool holdsSignature(const std::string& path, const std::string& signature, long offset)
{
    // Opened without waiting for a writer, and read only when it is a regular file: a FIFO or
    // a device in the folder shown must not stop the dialog.
    if (offset < 0 || signature.size() > SIGNATURE_BYTES_READ ||
        std::uint64_t(offset) > SIGNATURE_BYTES_READ - signature.size())
        return false;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info;
    // A file shorter than offset plus size returns fewer bytes than asked and so does not hold the
    // signature.
    std::string found(signature.size(), '\0');
    const bool held = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                      readFileAt(fd, reinterpret_cast<unsigned char*>(&found[0]), found.size(),
                                 std::uint64_t(offset)) == (long long)found.size() &&
                      found == signature;
    close(fd);
    return held;
}

// Pattern rules go first; the custom rule asks GTK for file names only, which is all
// holdsFilterSignature reads.
GtkFileFilter* newGtkFileFilter(const FileFilter& f)
{
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.name);
    for (const std::string& glob : filterGlobs(f.pattern))
        gtk_file_filter_add_pattern(filter, glob.c_str());
    // Rules are alternatives: the signature is read only of files no pattern matches.
    if (f.signature)
        gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_FILENAME, holdsFilterSignature,
                                   new Signature{f.signature, f.signatureOffset},
                                   [](gpointer data) { delete static_cast<Signature*>(data); });
    return filter;
}

bool chooseFileToOpen(const std::vector<FileFilter>& filters, std::string& path, int owner)
{
    return runFileDialog(GTK_FILE_CHOOSER_ACTION_OPEN, "Open", "_Open", false, filters, path,
                         owner);
}

bool chooseFileOrFolderToOpen(const std::vector<FileFilter>& filters, std::string& path, int owner)
{
    return runFileDialog(GTK_FILE_CHOOSER_ACTION_OPEN, "Open", "_Open", true, filters, path, owner);
}

// The save action lets a name be typed that does not exist yet, and the overwrite confirmation set
// in runFileDialog applies here.
bool chooseFileToSave(const std::vector<FileFilter>& filters, std::string& path, int owner)
{
    return runFileDialog(GTK_FILE_CHOOSER_ACTION_SAVE, "Save", "_Save", false, filters, path,
                         owner);
}
