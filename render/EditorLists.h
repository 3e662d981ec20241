#pragma once
// The editor strip's two display lists, for the window's pixel projection: the histogram list
// (background, white plot area, the histogram's bars, frame) and the point list (the colour
// band, the markers and the opacity curve). Each is compiled again only when what it shows
// changed: the editor rectangle, the histogram, or the points (their table version).
#include <cstdint>
#include <vector>

class TransferFunktion;

struct EditorListNames {
    unsigned int histogramList = 0;
    unsigned int punkteList = 0;
    // Compilations of either list so far: an image drawn from the lists stays current while
    // this stays the same.
    std::uint64_t compilations = 0;
};

// Compiles the lists whose content changed since the last call and returns their names (the
// frame's derive step, DerivedData.h).
EditorListNames updateEditorLists(const TransferFunktion& transferFunction,
                                  const std::vector<std::int64_t>& histogram);
// The lists as last compiled.
EditorListNames currentEditorLists();
