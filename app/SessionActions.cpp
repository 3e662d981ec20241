// Saving and opening sessions; see SessionActions.h.
#include "SessionActions.h"

#include "../core/AppState.h"
#include "../core/Console.h"
#include "../core/RegularFile.h"
#include "../core/SafeFile.h"
#include "../platform/FileDialogs.h"
#include "../view/Rotation.h"
#include "../view/Slab.h"
#include "../view/ViewAxes.h"
#include "../volume/Volume.h"
#include "Actions.h"
#include "Application.h"
#include "MeasurementActions.h"
#include "OpenDataSet.h"
#include "OverlayActions.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

// One pair of dialog filters serves both saving and opening, so either dialog lists session files
// first and any file second.
const std::vector<FileFilter> SESSION_FILTERS = {{"Session", "*.json"}, {"All", "*.*"}};

// The absolute folder of a session file.
std::string folderOf(const std::string& fileName)
{
    // The path is made absolute before its parent is taken, so a bare name such as "a.json"
    // started from /w yields "/w" and not an empty folder; the session's relative data-set paths
    // are written and resolved against this folder.
    return std::filesystem::absolute(fileName).lexically_normal().parent_path().string();
}

// Whether extents of a view are fitted to `aspect` (width over height) as the layout fits them.
bool fittedTo(const ViewExtents& extents, float aspect)
{
    // The tolerance is relative to the target aspect: extents 4 wide and 2 high give 2.0, which
    // still counts as fitted to an aspect of 2.0002, since the gap of 0.0002 equals 1e-4 times the
    // target.
    const float own = (extents.right - extents.left) / (extents.top - extents.bottom);
    return std::abs(own - aspect) <= 1e-4f * aspect;
}

// The data set's parts of a session.
void applyDataSetParts(const Session& session)
{
    // Runs only when the session's own data set is shown, because these values are positions and
    // sizes within that data set.
    Viewer& viewer = app.viewer;
    ViewState& views = viewer.views;
    const SessionSlices& slices = session.slices;
    views.sliceX = slices.sliceX;
    views.sliceY = slices.sliceY;
    views.sliceZ = slices.sliceZ;
    views.planes = slices.planes;
    views.topZoom = slices.topZoom;
    views.sideZoom = slices.sideZoom;
    views.frontZoom = slices.frontZoom;
    // The thickness is clamped to the range the current data's texel count allows, so a saved
    // value outside it cannot reach the views.
    views.slabThickness =
        clampThickness(slices.slabThickness, thicknessRange(viewer.geometry.texels));
    views.clipState = session.clipping.clipState;
    views.clipView = session.clipping.clipView;
    views.clipPointA = session.clipping.clipPointA;
    views.clipPointB = session.clipping.clipPointB;
    const ViewExtents& extents = session.volumeView.extents;
    // Saved framing is kept as it is when it already suits the view's aspect; otherwise it is
    // refitted so a window of another shape does not stretch the 3D view.
    viewer.camera.volumeViewExtents = fittedTo(extents, viewer.layout.viewAspect)
                                          ? extents
                                          : fitExtentsToAspect(extents, viewer.layout.viewAspect);
}

// The overlay of a session over its data set, shown as the session shows it.
void applyOverlay(const SessionOverlay& o, const std::string& sessionFolder)
{
    // An empty resolved path ends here, and the shown overlay stays as it is.
    const std::string path = resolvedDataSetPath(o.path, sessionFolder);
    if (path.empty())
        return;
    // The file is read again only when the same path and series are not already shown, so a
    // session over its own overlay keeps the loaded data.
    if (!(overlayShown(app.viewer.overlay) && app.overlayPath == path &&
          app.overlaySeries == o.series)) {
        if (!std::filesystem::exists(path)) {
            logWarning("The session's overlay '" + path + "' is missing.");
            return;
        }
        openOverlayFile(path, o.series);
        // When the open leaves no overlay shown, none of the session's overlay settings are
        // applied.
        if (!overlayShown(app.viewer.overlay))
            return;
    }
    OverlayView& overlay = app.viewer.overlay;
    overlay.opacity = o.opacity;
    overlay.outlines = o.outlines;
    chooseColourMap(o.colourMap);
    // The low and high window is taken only for a map overlay, matching captureSession, which sets
    // windowGiven only for that kind.
    if (o.windowGiven && overlay.kind == OverlayKind::Map) {
        overlay.low = o.low;
        overlay.high = o.high;
    }
    const std::string table = resolvedDataSetPath(o.labelTable, sessionFolder);
    // A label table is read only for a label overlay; a missing table file is reported and
    // skipped, leaving the overlay itself shown.
    if (!table.empty() && overlay.kind == OverlayKind::Labels) {
        if (std::filesystem::exists(table))
            openLabelTableFile(table);
        else
            logWarning("The session's label table '" + table + "' is missing.");
    }
}

} // namespace

// With no data loaded, dataSet stays at its default, so applySession later finds an empty path and
// leaves the data set alone.
Session captureSession(const std::string& sessionFolder)
{
    const Viewer& viewer = app.viewer;
    const ViewState& views = viewer.views;
    Session session;
    if (app.volume->hasData())
        session.dataSet = {sessionDataSetPath(app.dataSetPath, sessionFolder), app.dataSetSeries};
    session.transfer = app.transfer->getPunkte();
    session.volumeView = {viewer.rayCast.projectionMode, viewer.rayCast.shading,
                          viewer.rayCast.samplesPerUnit, viewer.camera.volumeRotation,
                          viewer.camera.volumeViewExtents};
    session.slices = {views.sliceX,    views.sliceY,        views.sliceZ,      views.planes,
                      views.slabMode,  views.slabThickness, views.topZoom,     views.sideZoom,
                      views.frontZoom, views.neurological,  views.voxelsShown, views.maximisedView};
    session.clipping = {views.clipState, views.clipView, views.clipPointA, views.clipPointB};
    // The window counts only while the function is still what it made.
    const ContrastWindow& contrast = viewer.contrast;
    // The window is saved only while the lookup table's version is still the one the window
    // produced: a window made at version 7 is dropped once an edit moves the table to 8, and a
    // zero made-version never counts.
    if (contrast.madeVersion != 0 && contrast.madeVersion == app.transfer->getLookupTableVersion())
        session.window = {true, contrast.shape, contrast.window};
    const OverlayView& overlay = viewer.overlay;
    // Overlay fields are written only while an overlay is shown; otherwise session.overlay keeps
    // its defaults.
    if (overlayShown(overlay)) {
        SessionOverlay& o = session.overlay;
        o.path = sessionDataSetPath(app.overlayPath, sessionFolder);
        o.series = app.overlaySeries;
        if (!app.labelTablePath.empty())
            o.labelTable = sessionDataSetPath(app.labelTablePath, sessionFolder);
        o.opacity = overlay.opacity;
        o.outlines = overlay.outlines;
        o.colourMap = overlay.colourMap;
        o.windowGiven = overlay.kind == OverlayKind::Map;
        o.low = overlay.low;
        o.high = overlay.high;
    }
    session.measurements = viewer.measurements;
    return session;
}

// The data set is opened first, because the slices, clipping, framing, overlay and measurements
// are all applied against it.
void applySession(const Session& session, const std::string& sessionFolder)
{
    const std::string path = resolvedDataSetPath(session.dataSet.path, sessionFolder);
    bool dataSetShown = false;
    if (!path.empty()) {
        const bool shownAlready = app.volume->hasData() && app.dataSetPath == path &&
                                  app.dataSetSeries == session.dataSet.series;
        if (!shownAlready && !std::filesystem::exists(path))
            logWarning("The session's data set '" + path + "' is missing.");
        else if (!shownAlready)
            openDataFile(path, session.dataSet.series);
        // Tested again after any open, since opening can fail or be refused; this is also true
        // when the data set was already shown.
        dataSetShown = app.volume->hasData() && app.dataSetPath == path;
        if (!dataSetShown)
            logWarning("The slices, the turned planes, the zoom and pan, the slab's thickness, the "
                       "clipping plane and the 3D view's framing stay as they were.");
    }

    Viewer& viewer = app.viewer;
    // An empty transfer list keeps the current function and its contrast window untouched.
    if (!session.transfer.empty()) {
        app.transfer->setPunkte(session.transfer);
        // The contrast is reset first; a saved window then gets the new table's version, so a
        // later capture still sees the window as current.
        viewer.contrast.reset();
        if (session.window.shown) {
            viewer.contrast.shape = session.window.shape;
            viewer.contrast.window = session.window.window;
            viewer.contrast.madeVersion = app.transfer->getLookupTableVersion();
        }
    }
    const SessionVolumeView& volumeView = session.volumeView;
    viewer.rayCast.projectionMode = volumeView.projectionMode;
    viewer.rayCast.shading = volumeView.shading;
    viewer.rayCast.samplesPerUnit = volumeView.samplesPerUnit;
    viewer.camera.volumeRotation = volumeView.rotation;
    // The matrix is rebuilt from the rotation just set; without it the 3D view would keep the old
    // orientation.
    buildRotationMatrix(viewer.camera);

    ViewState& views = viewer.views;
    views.neurological = session.slices.neurological;
    // The slice convention follows whatever volume is loaded now, so it is set even when the
    // session's data set failed to open.
    views.convention =
        sliceConventionFor(app.volume->getScanGeometry().oriented, views.neurological);
    views.voxelsShown = session.slices.voxelsShown;
    views.slabMode = session.slices.slabMode;
    views.maximisedView = session.slices.maximisedView;
    if (dataSetShown) {
        applyDataSetParts(session);
        applyOverlay(session.overlay, sessionFolder);
        // Their figures from the data as the views show them now.
        viewer.measurements = session.measurements;
        measureAll();
    }

    // These run whether or not the data set opened, since the slab mode and other view flags above
    // may have changed.
    slicesChanged();
    slabChanged();
    // Casts the 3D view anew with the settings above.
    rayCastSettingsChanged();
}

void saveSessionFile(const std::string& fileName)
{
    logProgress("Saving file '" + fileName + "' ... ");
    // The session is captured against the target file's own folder, so relative paths stay valid
    // when the file is opened from there.
    const std::string text = sessionText(captureSession(folderOf(fileName)));
    // A failure leaves the old file as it was.
    if (const std::error_code error =
            writeFileSafely(fileName, true, std::vector<std::uint8_t>(text.begin(), text.end()))) {
        logFileError("Error saving file.", error.message());
        return;
    }
    logProgress("File '" + fileName + "' saved!");
}

void openSessionFile(const std::string& fileName)
{
    logProgress("Loading file '" + fileName + "' ... ");
    std::vector<std::uint8_t> bytes;
    // An empty reason means success at each step; the parser also gets the transfer function's
    // maximum density.
    std::string reason = readBoundedFile(fileName, SESSION_MAX_BYTES, "a session file", bytes);
    Session session;
    if (reason.empty()) {
        reason = readSession(std::string(bytes.begin(), bytes.end()), app.transfer->getMaxDichte(),
                             session);
        if (!reason.empty())
            reason = "'" + fileName + "', " + reason + ".";
    }
    // Any failure returns before applySession, so a bad file changes nothing in the program's
    // state.
    if (!reason.empty()) {
        logFileError("Error loading file.", reason);
        return;
    }
    applySession(session, folderOf(fileName));
    logProgress("File '" + fileName + "' loaded!");
}

void saveSession()
{
    std::string fileName;
    // A cancelled dialog saves nothing; a chosen name goes through savedFileName with ".json".
    if (chooseFileToSave(SESSION_FILTERS, fileName, mainWindow))
        saveSessionFile(savedFileName(fileName, ".json"));
}

void openSession()
{
    std::string fileName;
    if (chooseFileToOpen(SESSION_FILTERS, fileName, mainWindow))
        openSessionFile(fileName);
}
