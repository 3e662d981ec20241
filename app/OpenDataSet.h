#pragma once
// Opening a data set: the current volume is replaced by one read from a ".dat" file, a scan
// file or a DICOM folder, uploaded, and the views, the title and the transfer function follow.
#include <string>

// The "Open..." button: asks for a data file and opens it; a cancelled dialog changes nothing.
// The control id is not used.
void openDataSet(int id);

// Everything after the file has been chosen: orientation reset, reading, upload, proportions,
// title, histogram, render request.
void openDataFile(const std::string& path);

// The name the title shows: the file's, or the folder's for a DICOM folder.
std::string dataSetName(const std::string& path);
