#pragma once
// Measurements in the slice views: a ruler's length and an ellipse's statistics over the data,
// on square and turned planes alike. No GL here.
#include "SlicePlanes.h"

#include <string>
#include <vector>

class Volume;
struct OverlayView;

// The two kinds of measurement.
enum class MeasurementKind { Ruler, Ellipse };

// The point of a slice view's plane at pixel `at`, mm in the data's box.
Point3 planePointAt(const PlaneView& plane, PixelPoint at);

// The length in mm of a ruler between two points, mm.
double rulerLength(const Point3& from, const Point3& to);

// The statistics of an ellipse on a slice view's plane within the box of opposite corners `from`
// and `to` (points of the plane, mm) whose sides run along the view's two axes: over the points of
// the plane that stand for the data's samples (its square plane's sample centres along the view's
// two axes, carried onto the turned plane) inside the ellipse and the data, each read as the view
// shows it (blended, or its nearest sample where `nearest`), in the file's units. The area is the
// ellipse's own, mm².
struct EllipseStatistics {
    long points = 0;
    double mean = 0.0, deviation = 0.0; // the deviation of a sample (n - 1), 0 for one point
    double minimum = 0.0, maximum = 0.0;
    int valueDecimals = 0; // that tell the values read apart, as the readout gives them
    double area = 0.0;
    // An overlay's labels (besides 0) at those points, by value, with their names and how many
    // of the points carry each.
    struct LabelCount {
        unsigned label;
        std::string name;
        long points;
    };
    std::vector<LabelCount> labels;
};
// `overlay`, where given and a label map, has its labels counted.
EllipseStatistics ellipseStatistics(const Volume& volume, const PlaneView& plane,
                                    const Point3& from, const Point3& to, bool nearest,
                                    const OverlayView* overlay = nullptr);
