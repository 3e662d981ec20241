#pragma once
// The overlay's actions: opening a second data set of any format the program reads, shown over
// the data set by patient position as a label map or a continuous map, and how it is shown.
#include "../transfer/ColourMap.h"

#include <string>

// The "Open Overlay..." button: asks for a file or a DICOM folder and opens it as the overlay.
// A cancelled dialog changes nothing.
void openOverlay();

// Reads the overlay at path (a DICOM folder's `series`, 1-based; 0 lets the reader choose),
// places it on the volume texture's texels and shows it; its label table is the text file
// beside it with the same base name and the extension ".txt", where there is one. A file that is
// refused, or an overlay that does not meet the data set, changes nothing: the reason goes to
// the console.
void openOverlayFile(const std::string& path, int series = 0);

// The label table ("value r g b a name" lines) beside an overlay: same folder and base name
// (without ".gz" and the extension), ".txt".
std::string labelTablePathFor(const std::string& overlayPath);

// Asks for a label table and gives the label map its colours and names; a table that cannot be
// read is refused with its line and reason, and the one shown stays.
void openLabelTable();
// The same for the table at path.
void openLabelTableFile(const std::string& path);

// Fits a continuous overlay's window to its values: from the median to the 99.5th percentile,
// so that the higher half shows over the data set.
void fitOverlayWindow();

// The panel's opacity slider moved: the panel shows it again (the views follow by themselves).
void overlayChanged();
// A continuous map's colours.
void chooseColourMap(ColourMap map);
// A label map's regions filled or outlined in the slice views.
void toggleOverlayOutlines();
// Selects the panel's "Overlay" group, or unselects it.
void toggleOverlaySelected();
