#pragma once
// The measurements of the slice views and their geometry: each lives on the plane of the view it
// was drawn in, its points in mm of the data's box, so that zoom, pan, enlarging and the window's
// size keep it on its anatomy; a view shows it while its plane lies within half a sample of that
// plane. Where it lies in a view, which of its handles or which part of it is under a pixel, and
// how a drag moves it. No GL here.
#include "../volume/ScanGeometry.h"
#include "Crosshair.h"
#include "Measurement.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

struct Viewer;

// The colour of the measurements' lines, figures and handles: apart from the slice lines' colours,
// the labels' yellow and the clipping overlay's yellow and green.
const LineColour MEASUREMENT_COLOUR = {1.0f, 0.6f, 0.0f};

// One measurement: a ruler or an ellipse.
struct Measurement {
    MeasurementKind kind = MeasurementKind::Ruler;
    int number = 0;        // per kind from 1 in creation order, never reused; 0 while drawn
    ViewId view = TopView; // the slice view it was drawn in: its plane's axes and label
    RigidMap map;          // that view's motion onto its turned plane then (planeMap)
    float slice = 0.5f;    // that view's square plane's texture coordinate along its normal then
    // Points of the plane, mm in the data's box: the ruler's ends; the opposite corners of the
    // ellipse's box, whose sides run along the view's axes.
    Point3 from = {0.0, 0.0, 0.0}, to = {0.0, 0.0, 0.0};
    double length = 0.0;          // the ruler's, mm
    EllipseStatistics statistics; // the ellipse's
};

// The measurements of the data set shown: one instance, Viewer::measurements.
struct MeasurementState {
    // In creation order; the pointer's measurement drags (drawing, moving) and the delete action.
    std::vector<Measurement> items;
    // The numbers given so far, per kind; the release of a drag that drew one.
    int rulers = 0, ellipses = 0;
    // The start values above: opening a data set resets them.
    void reset() { *this = MeasurementState(); }
};

// The plane a measurement was drawn on, laid out as `shown` lays out its own plane.
PlaneView planeOf(const Measurement& m, const PlaneView& shown);

// The unit normal of a measurement's plane, mm.
Point3 normalOf(const Measurement& m);

// Whether a slice view's plane shows a measurement: parallel to its plane and within half a
// sample of it along the normal, in a volume of `count` samples.
bool shownOn(const Measurement& m, const PlaneView& plane, const SampleIndex& count);

// Where a measurement lies in a slice view: its handles (the ruler's two ends; the corners of the
// ellipse's box: `from`, `to` and the other two), the line or outline through its pixels, and the
// place of its figures' text: its top left right of the measurement, or where it ends when it
// goes left of it (textEnd; the same height).
const int ELLIPSE_SEGMENTS = 64;
struct MeasurementShape {
    int grips = 0;
    std::array<PixelPoint, 4> grip;
    int points = 0; // of the line, or the closed outline (its first point again at its end)
    std::array<PixelPoint, ELLIPSE_SEGMENTS + 1> point;
    PixelPoint text;
    float textEnd;
};
MeasurementShape measurementShape(const Measurement& m, const PlaneView& plane);

// A part of a measurement under a pixel: a handle (0..3, as MeasurementShape orders them) or the
// whole measurement (its line or outline).
const int WHOLE_MEASUREMENT = -1;
struct MeasurementHit {
    std::size_t index; // in MeasurementState::items
    int grip;          // a handle, or WHOLE_MEASUREMENT
};
// The handle within HANDLE_REACH of `at` of a measurement `plane` shows, the nearest; else a
// line or outline within `reach`; the latest measurement first where several reach.
std::optional<MeasurementHit> measurementAt(const MeasurementState& state, const PlaneView& plane,
                                            const SampleIndex& count, PixelPoint at, float reach);

// Moves a measurement's handle `grip` to `to` (a point of the view's plane, mm, put on the
// measurement's own plane), or the whole measurement with the pointer's way from `from` to `to`.
// Gives the handle that holds the moved point now (an ellipse's corner may become `to`).
int moveMeasurement(Measurement& m, int grip, const Point3& from, const Point3& to);

// Gives a new measurement the next number of its kind.
void numberMeasurement(MeasurementState& state, Measurement& m);

// The figures of a measurement after it changed: the ruler's length, the ellipse's statistics
// read as the views show the data (`nearest`: the voxels shown), with the labels of `overlay`
// inside where it is a label map; `shown` is a slice view's plane.
void measure(Measurement& m, const PlaneView& shown, const Volume& volume, bool nearest,
             const OverlayView* overlay = nullptr);

// On the program's state: the plane of slice view `view` as it is shown now, and the part of a
// measurement under (x, y), drawing-area pixels, within `reach` of its line or outline.
PlaneView shownPlane(const Viewer& viewer, ViewId view);
std::optional<MeasurementHit> measurementUnderPointer(const Viewer& viewer, ViewId view, int x,
                                                      int y, float reach);
