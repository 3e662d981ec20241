#pragma once
// Opening a data set: the current volume is replaced by one read from a ".dat" file.
#include <string>

// Deletes the current volume and reads a new one from path.
void openDataFile(const std::string& path);
