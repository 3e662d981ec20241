#pragma once
// The transfer function: control points sorted by density, linear in colour and opacity
// between them, its editor rectangle, and the lookup table built from it. Window pixels, origin
// top-left, y down; densities 0..maxDichte (4096).
#include "TransferFunktionPunkt.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

// A modal colour dialog: starts at the colour's red, green and blue; on confirm stores the
// chosen ones (opacity untouched) and returns true.
using FarbeChooser = bool (*)(Farbe& farbe);

class TransferFunktion {
public:
    // A ramp from transparent black at 0 to opaque white at 4096. Needs a GL context: it
    // creates the editor's two display lists.
    TransferFunktion();

    void setSize(std::int32_t width, std::int32_t height);
    void setPosition(std::int32_t x, std::int32_t y);
    // The current volume's histogram (4096 counts), or null; not owned.
    void setHistogram(std::vector<std::int64_t>* histogram);

    // Returns previous while nothing changed; otherwise frees it and returns a new table of
    // (maxDichte + 1) RGBA float entries, entry d at index 4d.
    float* buildLookupTable(float* previous);

    // The editor's display lists (TransferFunktionDraw.cpp), for the window's pixel
    // projection: each is compiled again only when its flag is set, then its name returned.
    // The histogram list: background, white plot area, bars, frame.
    unsigned int drawHistogram();
    // The point list: the colour band, the markers and the opacity curve.
    unsigned int drawPunkte();
    // Whether either list is to be compiled again: what they draw has changed.
    bool editorChanged() const { return histogramDirty || punkteDirty; }

    // Adds a point at a click inside the plot area, coloured as the function is there; null
    // when nothing is added.
    TransferFunktionPunkt* addPunkt(int x, int y);
    // Drags a point; null when an interior point was dragged far out and so removed.
    TransferFunktionPunkt* movePunkt(TransferFunktionPunkt* punkt, int x, int y);
    void sortPunkte();
    // The first point (lowest density) whose marker diamond holds (x, y), or null; null
    // whenever there is no plot area to show the markers in.
    TransferFunktionPunkt* findPunkt(int x, int y);
    // A press on a marker: opens the colour dialog on its point and, confirmed or cancelled,
    // marks the table and the point drawing for rebuilding; true then. False on a miss.
    bool editFarbe(int x, int y);
    // The dialog editFarbe opens; without one a hit counts as cancelled.
    void setFarbeChooser(FarbeChooser chooser) { farbeChooser = chooser; }

    // ".tff" files: a uint16 point count, then per point opacity, red, green, blue (a byte
    // each) and the int32 density, little-endian. A file the function cannot use is refused
    // and the points stay; a failed save leaves the old file as it was (writeFileSafely).
    void load(const std::string& fileName);
    void save(const std::string& fileName);

    // Editor geometry: pixels <-> density and opacity.
    std::int32_t xToDichte(int x) const;
    int dichteToX(std::int32_t dichte) const;
    int yToAlfa(int y) const;
    int alfaToY(int alfa) const;
    // Strictly inside the rectangle less f times each margin.
    bool isInside(int x, int y, float f) const;
    // Whether the plot area is at least one pixel wide and high: the editor shows and edits
    // points only then.
    bool hasPlotArea() const { return plotWidth() > 0 && plotHeight() > 0; }

    const std::list<TransferFunktionPunkt>& getPunkte() const { return punkte; }
    // The editor rectangle, which the lists cover and never leave.
    std::int32_t getPosX() const { return posX; }
    std::int32_t getPosY() const { return posY; }
    std::int32_t getWidth() const { return width; }
    std::int32_t getHeight() const { return height; }
    std::int32_t getMaxDichte() const { return maxDichte; }
    const std::vector<std::int64_t>* getHistogram() const { return histogram; }
    // Counts the lookup tables built, so users of a table can tell a new one.
    int getLookupTableVersion() const { return lookupTableVersion; }

private:
    int plotWidth() const { return width - (marginLeft + marginRight); }
    int plotHeight() const { return height - (marginTop + marginBottom); }
    // Sets the flags of the lookup table and the point drawing.
    void markPunkteChanged();

    std::list<TransferFunktionPunkt> punkte; // sorted by dichte, stable for equal ones
    std::vector<std::int64_t>* histogram;    // the volume's, not owned; null for none
    std::int32_t width;                      // editor rectangle, pixels
    std::int32_t height;
    std::int32_t maxDichte;                  // highest density position
    std::int32_t marginLeft;                 // insets of the plot area, pixels
    std::int32_t marginRight;
    std::int32_t marginTop;
    std::int32_t marginBottom;
    Farbe background;                        // fill of the editor rectangle
    std::int32_t posX;                       // rectangle's left edge, window pixels
    std::int32_t posY;                       // rectangle's top edge
    std::int32_t punktSize;                  // marker half-diagonal and hit radius, pixels
    unsigned int histogramList;              // GL display list of the histogram
    unsigned int punkteList;                 // GL display list of the points
    bool lutDirty;                           // the lookup table must be rebuilt
    bool punkteDirty;                        // the point list must be recompiled
    bool histogramDirty;                     // the histogram list must be recompiled
    int lookupTableVersion = 0;              // tables built so far
    FarbeChooser farbeChooser = nullptr;     // the colour dialog of editFarbe
};
