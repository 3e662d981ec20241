#pragma once
// Modal file dialogs (GTK 3), starting in the working directory and belonging to the GLUT
// window `owner`, so that they open above it. When GTK cannot start, the dialog counts as
// cancelled.
#include <cstddef>
#include <string>
#include <vector>

struct FileFilter {
    const char* name;    // shown in the dialog, e.g. "Data"
    const char* pattern; // "*.EXT" (any letter case), several joined by ";", or "*.*" (all)
    // Files of any name that hold these bytes at signatureOffset match as well; null for none.
    const char* signature = nullptr;
    long signatureOffset = 0; // bytes from the start of the file
};

// Shell patterns matching each "*.EXT" of a filter in any letter case ("*.[dD][aA][tT]");
// "*.*" gives "*".
std::vector<std::string> filterGlobs(const char* pattern);

// The most a filter reads of a file: DICOM's "DICM" ends at byte 132.
const std::size_t SIGNATURE_BYTES_READ = 132;

// Whether the file at path is a regular file holding `signature` at byte `offset`, within its
// first SIGNATURE_BYTES_READ bytes (false when it cannot be read that far, and for FIFOs,
// devices and folders, which are never read).
bool holdsSignature(const std::string& path, const std::string& signature, long offset);

// The dialog's filter for a FileFilter: its patterns, and its signature where it has one.
// A floating reference, as gtk_file_filter_new() gives.
typedef struct _GtkFileFilter GtkFileFilter;
GtkFileFilter* newGtkFileFilter(const FileFilter& filter);

// An open dialog that accepts existing files only; the first filter is selected. True, with
// the chosen path, when confirmed.
bool chooseFileToOpen(const std::vector<FileFilter>& filters, std::string& path, int owner);

// The open dialog with a button "Open Folder" as well: it chooses the selected folder, or the
// folder shown when no folder is selected. "Open" on a folder enters it, as in any open dialog.
bool chooseFileOrFolderToOpen(const std::vector<FileFilter>& filters, std::string& path, int owner);

// A save dialog that asks before replacing an existing file; the first filter is selected.
bool chooseFileToSave(const std::vector<FileFilter>& filters, std::string& path, int owner);

// The name to save under: `extension` (".tff") appended when the chosen name has none.
std::string savedFileName(const std::string& chosen, const std::string& extension);
