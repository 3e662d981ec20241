#pragma once
// The editor strip's pixel geometry: its rectangle in window pixels (origin top-left, y down),
// the plot area inset by the margins, and the mappings between pixels and density or
// opacity. No GL here.
#include "TransferFunktionPunkt.h"

#include <cstdint>

struct EditorGeometry {
    std::int32_t xToDichte(int x) const;
    int dichteToX(std::int32_t dichte) const;
    int yToAlfa(int y) const;
    int alfaToY(int alfa) const;
    // Strictly inside the rectangle less f times each margin.
    bool isInside(int x, int y, float f) const;
    // Whether the point's marker diamond, of half-diagonal punktSize, holds (x, y).
    bool hits(const TransferFunktionPunkt& punkt, int x, int y) const;

    int plotWidth() const { return width - (marginLeft + marginRight); }
    int plotHeight() const { return height - (marginTop + marginBottom); }
    // Whether the plot area is at least one pixel wide and high: the editor shows and edits
    // points only then.
    bool hasPlotArea() const { return plotWidth() > 0 && plotHeight() > 0; }
    // The plot area's edges, window pixels.
    int plotLeft() const { return posX + marginLeft; }
    int plotRight() const { return posX + width - marginRight; }
    int plotTop() const { return posY + marginTop; }
    int plotBottom() const { return posY + height - marginBottom; }

    bool operator==(const EditorGeometry& other) const;
    bool operator!=(const EditorGeometry& other) const { return !(*this == other); }

    std::int32_t posX = 0;    // rectangle's left edge, window pixels
    std::int32_t posY = 0;    // rectangle's top edge
    std::int32_t width = 500; // rectangle, pixels
    std::int32_t height = 300;
    std::int32_t maxDichte = 4096; // density at the plot area's right edge
    std::int32_t marginLeft = 10;  // insets of the plot area, pixels
    std::int32_t marginRight = 10;
    std::int32_t marginTop = 10;
    std::int32_t marginBottom = 10;
    std::int32_t punktSize = 10; // marker half-diagonal and hit radius, pixels
};
