#pragma once
// Opening a data set: the current volume is replaced by one read from a ".dat" file, a scan
// file or a DICOM folder, uploaded, and the views, the title and the transfer function follow.
#include <string>
#include <vector>

// The "Open..." button: asks for a data file and opens it; of a DICOM folder (or a DICOM file's
// folder) holding several series, asks which one. A cancelled dialog changes nothing.
void openDataSet();

// Everything after the file has been chosen: reading, then orientation reset, upload,
// proportions, title, histogram, render request. A file that is refused changes nothing. `series`
// picks one of a DICOM folder's series (1-based); 0 lets the reader choose.
void openDataFile(const std::string& path, int series = 0);

// The open dialog's filters for data sets: "Data" (every kind the program reads, DICOM files by
// their signature too), "DICOM" and "All".
struct FileFilter;
std::vector<FileFilter> dataSetFilters();

// The name the title shows: the file's, or the folder's for a DICOM folder.
std::string dataSetName(const std::string& path);
