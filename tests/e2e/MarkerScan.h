#pragma once
// The marker scan of the end-to-end tests: a small scan with one bright sample, the program
// started on it, and where a view shows the marker.
#include "../../view/ViewLayout.h"
#include "NimbaraProcess.h"

#include <string>

const int TEXT_ROWS = 20; // the readout line's band, from a view's bottom up

// A 32 x 32 x 9 scan with a marker of 3000 at (i, j, k) = (20, 9, 4), in the middle slice; 1 mm
// apart, i towards the left, j towards the back, k towards the feet. The rest is -1000, or with
// `ramp` -1000 + 20 i: dark greys that grow towards the patient's left.
bool writeMarkerScan(const std::string& path, bool ramp = false);

// Starts the program on the marker scan, written into its working directory; its window once
// it draws frames, 0 when it does not.
Window startOnMarkerScan(NimbaraProcess& nimbara, bool ramp = false);

bool movePointer(NimbaraProcess& nimbara, Window window, int x, int y);

// The bright spot of a slice view of the 2 x 2 layout (the rest of the data dark): its middle
// and its pixels, window pixels; no pixels where nothing is bright. The view's readout band is
// left out. (The window's first row and column are off the screen.)
struct Spot {
    int x = 0, y = 0;
    long pixels = 0;
};
Spot brightSpot(NimbaraProcess& nimbara, Window window, ViewId view = TopView);
