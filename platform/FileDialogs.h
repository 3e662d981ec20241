#pragma once
// Modal file dialogs (GTK 3), starting in the working directory and belonging to the GLUT
// window `owner`, so that they open above it. When GTK cannot start, the dialog counts as
// cancelled.
#include <string>
#include <vector>

struct FileFilter {
    const char* name;    // shown in the dialog, e.g. "Data"
    const char* pattern; // "*.EXT" (any letter case), several joined by ";", or "*.*" (all)
};

// Shell patterns matching each "*.EXT" of a filter in any letter case ("*.[dD][aA][tT]");
// "*.*" gives "*".
std::vector<std::string> filterGlobs(const char* pattern);

// An open dialog that accepts existing files only; the first filter is selected. True, with
// the chosen path, when confirmed.
bool chooseFileToOpen(const std::vector<FileFilter>& filters, std::string& path, int owner);

// A save dialog that asks before replacing an existing file; the first filter is selected.
bool chooseFileToSave(const std::vector<FileFilter>& filters, std::string& path, int owner);
