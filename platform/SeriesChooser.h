#pragma once
// The modal series dialog (GTK 3): when a folder holds several DICOM series, the user picks the
// one to open from a list. It belongs to the GLUT window `owner`, so that it opens above it.
#include <string>
#include <vector>

// One series for the list: what a reader tells series apart by.
struct SeriesChoice {
    std::string description; // Series Description, e.g. "Thorax 1.0 B31f"; may be empty
    std::string modality;    // "CT", "MR", ...
    std::string size;        // image size, e.g. "512 × 512"
    int images = 0;          // number of images (or frames)
    std::string date;        // e.g. "2024-05-01", may be empty
};

// Shows the series as a list, one row each (columns "Series" (its 1-based number in the list),
// "Description", "Modality", "Size", "Images", "Date"), with `chosen` (0-based; the first row
// when out of range) selected at first. True, with `chosen` set to the picked row, when
// confirmed with "Open", Enter or a double click on a row; false, `chosen` untouched, when
// cancelled, when there is no series or when GTK cannot start.
bool chooseSeries(const std::vector<SeriesChoice>& series, int& chosen, int owner);
