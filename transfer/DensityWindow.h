#pragma once
// A density window: the transfer function's shape put into [low, high] of the densities, so
// that the contrast of the views concentrates on the data there. No GL here.
#include "TransferFunktion.h"

#include <cstdint>
#include <list>
#include <vector>

struct DensityWindow {
    double low = 0.0;     // where the shape's first point goes, density
    double high = 4096.0; // where its last point goes; low when the window has no width

    double centre() const { return (low + high) / 2.0; }
    double width() const { return high - low; }
    static DensityWindow around(double centre, double width)
    {
        return {centre - width / 2.0, centre + width / 2.0};
    }
};

// A point at any density, even beyond 0..maxDichte.
struct PlacedPunkt {
    double dichte;
    Farbe farbe;
};

// The function over 0..maxDichte that points placed in ascending order describe: those
// strictly inside, at their rounded densities, between end points at 0 and maxDichte that have
// the colour of the placed points there (the first one's below them, the last one's above,
// linear in between, rounded).
std::list<TransferFunktionPunkt> spanDensities(const std::vector<PlacedPunkt>& placed,
                                               std::int32_t maxDichte);

// A function spanning 0..maxDichte moved affinely into the window: its first point to low, its
// last to high, the end points at 0 and maxDichte taking its values at the window's edges.
std::list<TransferFunktionPunkt> windowedPunkte(const std::list<TransferFunktionPunkt>& shape,
                                                const DensityWindow& window,
                                                std::int32_t maxDichte);

// The shape that a run of windows applies to, and the window applied last: a new window of the
// same function starts from that one and loses no point the last one pushed beyond the ends.
// One instance, written by the window drag and the fit (render/WindowLevel.h).
struct ContrastWindow {
    std::list<TransferFunktionPunkt> shape; // the function before the first window; follow()
    DensityWindow window;                   // applied last, or the whole range; follow(), apply()
    std::uint64_t madeVersion = 0;          // the function's version apply() left; 0 for none

    // Makes the function the shape, in the window of the whole range, unless it is still what
    // the last apply() made of the shape.
    void follow(const TransferFunktion& transferFunktion);
    // The shape in the window becomes the function (a step of its history, or part of the edit
    // in progress).
    void apply(TransferFunktion& transferFunktion, const DensityWindow& next);
    // The start values.
    void reset() { *this = ContrastWindow(); }
};
