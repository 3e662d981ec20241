// The measurements' actions; see MeasurementActions.h.
#include "MeasurementActions.h"

#include "../core/AppState.h"
#include "../core/Console.h"
#include "../core/SafeFile.h"
#include "../platform/FileDialogs.h"
#include "../view/MeasurementText.h"
#include "../view/SlicePointer.h"
#include "../volume/Volume.h"
#include "Application.h"

#include <cmath>
#include <filesystem>

namespace {

// A new measurement spanning fewer pixels than this (a click) is not kept.
const float LEAST_PIXELS = 2.0f;

// Arming the tool that is already armed disarms it; arming the other kind switches straight to it,
// so with the ruler armed, 'e' leaves only the ellipse armed.
void toggleTool(MeasurementKind kind)
{
    std::optional<MeasurementKind>& armed = app.viewer.pointer.armedTool;
    armed = armed == kind ? std::nullopt : std::optional<MeasurementKind>(kind);
}

// The centre of pixel (x, y), so that a click maps to the middle of the pixel rather than its
// corner: (3, 4) gives (3.5, 4.5).
PixelPoint pixelCentre(int x, int y)
{
    return {float(x) + 0.5f, float(y) + 0.5f};
}

// Whether a new measurement spans enough pixels of the view it is drawn in to keep.
bool spansPixels(const Measurement& m, const PlaneView& plane)
{
    // The grips are in pixels of the view. A ruler is kept when its two ends are at least 2 pixels
    // apart; ends 1.5 pixels apart make hypot fall short, and the ruler is dropped.
    const MeasurementShape s = measurementShape(m, plane);
    const auto apart = [&](std::size_t a, std::size_t b) {
        return std::hypot(s.grip[b].x - s.grip[a].x, s.grip[b].y - s.grip[a].y) >= LEAST_PIXELS;
    };
    // A ruler's two ends; an ellipse's box across and down.
    return m.kind == MeasurementKind::Ruler ? apart(0, 1) : apart(0, 2) && apart(0, 3);
}

void printLine(const Measurement& m)
{
    // The line is written with the data set's scan geometry, the same geometry the CSV uses.
    logProgress(measurementLine(m, app.volume->getScanGeometry()));
    requestPanelRedraw(); // the list of measurements
}

} // namespace

// The measurement the running drag draws or moves; none when there is no drag, or its
// measurement has gone (a data set opened meanwhile), which ends the drag.
Measurement* measured()
{
    PointerState& p = app.viewer.pointer;
    // The index is checked against the list, because a data set opened during a drag resets the
    // measurements. Clearing measuringView then ends the drag, so dragMeasuring and endMeasuring
    // return early.
    if (p.measuringView != NoView && p.measuringIndex < app.viewer.measurements.items.size())
        return &app.viewer.measurements.items[p.measuringIndex];
    p.measuringView = NoView;
    return nullptr;
}

void toggleRuler()
{
    toggleTool(MeasurementKind::Ruler);
}

void toggleEllipse()
{
    toggleTool(MeasurementKind::Ellipse);
}

bool disarmMeasuring()
{
    // The armed state is read before the reset, so the Escape handler learns whether Escape was
    // used up here.
    const bool armed = app.viewer.pointer.armedTool.has_value();
    app.viewer.pointer.armedTool.reset();
    return armed;
}

bool beginMeasuring(ViewId view, int x, int y)
{
    PointerState& p = app.viewer.pointer;
    // A measurement needs a slice view and loaded data.
    if (view == NoView || !app.volume->hasData())
        return false;
    const PlaneView plane = shownPlane(app.viewer, view);
    MeasurementState& state = app.viewer.measurements;
    const std::optional<MeasurementHit> hit =
        measurementUnderPointer(app.viewer, view, x, y, HANDLE_REACH);
    // A hit wins over the armed tool. A press on an existing measurement or its handle moves it
    // even while a tool is armed.
    if (!hit && !p.armedTool)
        return false;
    p.measuringView = view;
    // This is the press point on the shown plane. Each drag step moves the measurement by the
    // difference from it.
    p.measuringAt = planePointAt(plane, pixelCentre(x, y));
    p.measuringMoved = false;
    if (hit) {
        p.measuringIndex = hit->index;
        p.measuringGrip = hit->grip;
        return true;
    }
    // A new one, its far point (`to`, handle 1) following the pointer.
    Measurement m;
    m.kind = *p.armedTool;
    m.view = view;
    m.map = plane.map;
    m.slice = plane.slice;
    // A new measurement starts with zero length. Measuring it right away gives it figures while it
    // is drawn.
    m.from = m.to = p.measuringAt;
    measure(m, plane, *app.volume, app.viewer.views.voxelsShown, &app.viewer.overlay);
    state.items.push_back(m);
    // Only the index is kept, not a pointer. measured() reads the item through the index at each
    // step, which stays valid after later push_backs move the vector.
    p.measuringIndex = state.items.size() - 1;
    p.measuringGrip = 1;
    return true;
}

void dragMeasuring(int x, int y)
{
    PointerState& p = app.viewer.pointer;
    Measurement* const dragged = measured();
    if (!dragged)
        return;
    Measurement& m = *dragged;
    const PlaneView plane = shownPlane(app.viewer, p.measuringView);
    const Point3 at = planePointAt(plane, pixelCentre(x, y));
    // moveMeasurement returns the grip the drag continues with, and that grip is kept for the next
    // step. measuringAt moves along with the pointer, so each step applies only the latest
    // movement.
    p.measuringGrip = moveMeasurement(m, p.measuringGrip, p.measuringAt, at);
    p.measuringAt = at;
    p.measuringMoved = true;
    measure(m, plane, *app.volume, app.viewer.views.voxelsShown, &app.viewer.overlay);
}

void endMeasuring()
{
    PointerState& p = app.viewer.pointer;
    Measurement* const dragged = measured();
    if (!dragged)
        return;
    MeasurementState& state = app.viewer.measurements;
    Measurement& m = *dragged;
    const ViewId view = p.measuringView;
    // The drag ends before any of the checks, so every return below leaves no drag running.
    p.measuringView = NoView;
    // A numbered measurement already existed. Moving it prints its new line; a plain click on it
    // prints nothing.
    if (m.number > 0) {
        if (p.measuringMoved)
            printLine(m);
        return;
    }
    // An unnumbered measurement is the new one pushed last by beginMeasuring. If it is too small,
    // it is erased by its index.
    if (!spansPixels(m, shownPlane(app.viewer, view))) {
        state.items.erase(state.items.begin() + std::ptrdiff_t(p.measuringIndex));
        return;
    }
    // Only a kept measurement takes a number, so a dropped click uses none up.
    numberMeasurement(state, m);
    printLine(m);
}

void deleteMeasurement()
{
    const PointerState& p = app.viewer.pointer;
    // Deleting during a drag would shift the items under measuringIndex.
    if (p.measuringView != NoView || !p.pointerInWindow)
        return; // not while one is dragged
    // The key callback has no usable position, so the pointer position recorded in the pointer
    // state finds the measurement.
    const std::optional<MeasurementHit> hit = measurementUnderPointer(
        app.viewer, sliceViewUnderPointer(app.viewer), p.pointerX, p.pointerY, HANDLE_REACH);
    if (!hit)
        return;
    std::vector<Measurement>& items = app.viewer.measurements.items;
    // The name is logged before the erase, which would invalidate items[hit->index].
    logProgress(measurementName(items[hit->index]) + " deleted");
    items.erase(items.begin() + std::ptrdiff_t(hit->index));
    requestPanelRedraw();
}

void saveMeasurements()
{
    std::string path;
    // A cancelled dialog leaves everything as it was.
    if (!chooseFileToSave({{"Measurements", "*.csv"}, {"All", "*.*"}}, path, mainWindow))
        return;
    // "scan" is saved as "scan.csv"; a name that already has an extension, such as "a.txt", is
    // kept.
    if (!std::filesystem::path(path).has_extension())
        path += ".csv";
    const Volume& volume = *app.volume;
    const std::string csv = measurementsCsv(
        app.viewer.measurements, volume.getScanGeometry(),
        {volume.getWidth(), volume.getHeight(), volume.getDepth()}, boxExtent(app.viewer));
    if (const std::error_code error =
            writeFileSafely(path, true, std::vector<std::uint8_t>(csv.begin(), csv.end())))
        logFileError("Could not save the measurements as '" + path + "'.", error.message());
    else
        logProgress("Measurements saved as '" + path + "'");
}

void measureAll()
{
    Viewer& viewer = app.viewer;
    // Each measurement is measured on the plane its own view shows now, not on the view under the
    // pointer.
    for (Measurement& m : viewer.measurements.items)
        measure(m, shownPlane(viewer, m.view), *app.volume, viewer.views.voxelsShown,
                &viewer.overlay);
    requestPanelRedraw();
}
