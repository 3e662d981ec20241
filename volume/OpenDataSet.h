#pragma once
// Opening a data set: the current volume is replaced by one read from a ".dat" file, uploaded,
// and the views, the title and the transfer function follow it.
#include <string>

// Everything after the file has been chosen: orientation reset, reading, upload, proportions,
// title, histogram, render request.
void openDataFile(const std::string& path);
