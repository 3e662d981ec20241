#pragma once
// Opening a data set: the current volume is replaced by one read from a ".dat" file, uploaded,
// and the views, the title and the transfer function follow it.
#include <string>

// The "Open..." button: asks for a ".dat" file and opens it; a cancelled dialog changes
// nothing. The control id is not used.
void openDataSet(int id);

// Everything after the file has been chosen: orientation reset, reading, upload, proportions,
// title, histogram, render request.
void openDataFile(const std::string& path);
