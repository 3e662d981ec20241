#pragma once
// The optional companion ".ini" of a data file, holding the voxel spacing as three strings.
#include <array>
#include <string>

struct Spacing {
    std::string x = "1.0";
    std::string y = "1.0";
    std::string z = "1.0";
};

// Absolute path of the companion file: the data file's folder and name with ".ini" in place of
// its extension (head.dat -> head.ini).
std::string companionIniPath(const std::string& dataPath);

// Section "DatFile", keys "oldDat Spacing X/Y/Z"; a missing file or key gives "1.0", and so
// does a companion that is no regular file, with a warning line on standard error.
Spacing readSpacing(const std::string& iniPath);

// The three values as numbers; a value that is not a positive number counts as 1.0, with a
// warning line on standard error naming it and the file.
std::array<double, 3> spacingValues(const Spacing& spacing, const std::string& iniPath);
