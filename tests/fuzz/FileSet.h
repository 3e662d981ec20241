#pragma once
// The input of the fuzz target that opens files, read as the files it stands for. Its first
// byte names the first file (bits 0-3 choose the extension) and says what is opened (bit 4: the
// folder holding the files, as a DICOM series is, else the first file); the bytes after it are
// the files' contents, separated by FILE_SEPARATOR, each file after the first starting with one
// byte that chooses its extension. Files are named "input" and their extension ("input.hdr",
// "input.img"), "input<k>" and it where that name is taken; so pairs and detached data files
// find each other, and a series holds several slices.
#include <string>
#include <vector>

const std::string FILE_SEPARATOR = "<<NEXT FILE>>";

// The extensions the choosing bytes select from (by their low four bits): every name the
// readers tell apart, and none.
const std::vector<std::string> FILE_EXTENSIONS = {
    "",      ".dat",  ".ini", ".nii", ".nii.gz", ".hdr", ".img", ".img.gz",
    ".nrrd", ".nhdr", ".raw", ".mha", ".mhd",    ".dcm", ".gz",  ".hdr.gz"};

struct FileSet {
    struct File {
        std::string name; // no folder
        std::string bytes;
    };
    std::vector<File> files; // never empty; the first is opened, or their folder is
    bool openFolder = false;
};

// The files an input stands for.
FileSet splitFileSet(const std::string& input);

// The input standing for these files, named by their extensions (of FILE_EXTENSIONS); the
// inverse of splitFileSet, for writing seeds.
std::string joinFileSet(const std::vector<std::pair<std::string, std::string>>& extensionAndBytes,
                        bool openFolder);
