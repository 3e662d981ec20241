#pragma once
// A second data set shown over the scan: a label map (its labels in colours from a label table)
// or a continuous map (its values through a colour map and a window of its own). How the views
// show it; the data themselves belong to app/'s application state. No GL here.
#include "../transfer/ColourMap.h"
#include "../transfer/DensityWindow.h"
#include "../transfer/LabelTable.h"
#include "../volume/Placement.h"

#include <optional>
#include <string>

class Volume;

enum class OverlayKind { None, Labels, Map };

struct OverlayView {
    // Opening an overlay (a label map when its values are whole numbers 0..65535) and closing
    // it (opening another data set).
    OverlayKind kind = OverlayKind::None;
    const Volume* data = nullptr;       // the overlay's own samples, owned by app/; opening it
    SampleFrame frame;                  // the overlay's samples in the patient; opening it
    const LabelTable* labels = nullptr; // its label table, owned by app/; opening it
    std::string name;                   // the file's name, as the readout and the panel show it
    // How strongly it shows over the scan, 0..1; the panel's "Opacity" slider.
    float opacity = 0.5f;
    // Label maps: only the regions' edges in the slice views; the panel's "Outlines" checkbox.
    bool outlines = false;
    // Continuous maps: the colours and the window of values shown, in the file's units (values
    // below `low` are not shown); the panel's colour map, the window drag and 'f' while the panel's
    // "Overlay" group is selected, opening the overlay (fitting the window).
    ColourMap colourMap = ColourMap::Hot;
    double low = 0.0, high = 1.0;
    // The panel's "Overlay" group is selected: the window drag and 'f' act on the overlay.
    bool selected = false;
};

// Whether an overlay is shown.
inline bool overlayShown(const OverlayView& overlay)
{
    return overlay.kind != OverlayKind::None && overlay.data != nullptr;
}

// The overlay's value at an LPS position, in its file's units (a label as it is), the nearest
// sample's for labels, blended for maps; none beyond its box or without an overlay.
std::optional<double> overlayValueAt(const OverlayView& overlay, const Triple& patient);

// The readout's words for an overlay's value: "label 3 Liver", or "PET 2.5"-like "<name> <value>"
// for a map (the value with up to four significant digits).
std::string overlayReadout(const OverlayView& overlay, double value);

// The window's ends as the overlay texture codes them (Placement.h): the codes of the window's
// low and high values.
struct CodeWindow {
    double low, high;
};
CodeWindow codeWindow(const OverlayView& overlay);

// A continuous map's window on its 12-bit samples (0..4095 standing for its range of values), as
// the window drag moves it, and the window set from one.
DensityWindow overlaySampleWindow(const OverlayView& overlay);
void setOverlaySampleWindow(OverlayView& overlay, const DensityWindow& window);
