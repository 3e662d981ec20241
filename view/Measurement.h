#pragma once
// Measurements in the slice views: a ruler's length and an ellipse's statistics over the data,
// on square and turned planes alike. No GL here.
#include "SlicePlanes.h"

class Volume;

// The length in mm of a ruler from pixel `from` to pixel `to` of a slice view's plane.
double rulerLength(const PlaneView& plane, PixelPoint from, PixelPoint to);

// The statistics of an ellipse drawn in a slice view within the box of corners `from` and `to`
// (pixels): over the points of the view's plane that stand for the data's samples (its square
// plane's sample centres along the view's two axes, carried onto the turned plane) inside the
// ellipse and the data, each read as the view shows it (blended, or its nearest sample where
// `nearest`), in the file's units. The area is the ellipse's own, mm².
struct EllipseStatistics {
    long points = 0;
    double mean = 0.0, deviation = 0.0; // the deviation of a sample (n - 1), 0 for one point
    double minimum = 0.0, maximum = 0.0;
    double area = 0.0;
};
EllipseStatistics ellipseStatistics(const Volume& volume, const PlaneView& plane, PixelPoint from,
                                    PixelPoint to, bool nearest);
