// The table of the program's actions; see Actions.h.
#include "Actions.h"

#include "../core/AppState.h"
#include "../render/RayCastPass.h"
#include "../view/SlicePlanes.h"
#include "../view/SlicePointer.h"
#include "../view/Slab.h"
#include "../view/ViewFraming.h"
#include "../volume/Volume.h"
#include "Application.h"
#include "MeasurementActions.h"
#include "OpenDataSet.h"
#include "OverlayActions.h"
#include "Screenshot.h"
#include "SessionActions.h"
#include "TffFileCallback.h"
#include "TransferActions.h"

#include <GL/freeglut.h>

namespace {

// Only the flag flips; no redraw is asked for here.
void toggleHelp()
{
    app.viewer.views.helpShown = !app.viewer.views.helpShown;
}

// Escape and the panel's "Exit" both run this, through the table's Quit entry.
void quit()
{
    glutDestroyWindow(mainWindow); // the close handler runs and the main loop returns
}

// The blank key's rules: the view under the pointer is enlarged, an enlarged one restored.
void toggleEnlargedView()
{
    ViewState& views = app.viewer.views;
    // toggleMaximised gives the new enlarged view and whether the 3D view must be cast anew; the
    // render is asked for only then.
    const MaximiseToggle toggle = toggleMaximised(views.maximisedView, views.viewUnderPointer);
    views.maximisedView = toggle.maximisedView;
    if (toggle.rerender)
        requestRender(app.viewer.rayCast, REFINE_ONCE);
}

// Starts placing a clipping plane, or ends clipping, from whichever stage.
void toggleClipping()
{
    ViewState& views = app.viewer.views;
    // From no plane, picking begins at its first stage and no render is asked for; from any later
    // stage clipping ends, clipView is cleared and the 3D view is cast again without the plane.
    if (views.clipState == NoClipPlane) {
        views.clipState = PickFirstA;
    } else {
        views.clipState = NoClipPlane;
        views.clipView = NoView;
        requestRender(app.viewer.rayCast, REFINE_ONCE);
    }
    // Both branches redraw the panel, whose Clipping checkbox is ticked for any state but
    // NoClipPlane.
    requestPanelRedraw();
}

void toggleSliceLines()
{
    app.viewer.views.crosshairShown = !app.viewer.views.crosshairShown;
}

// The neurological convention for scans, or back to the radiological one; a ".dat" file keeps
// its own axes either way.
void toggleNeurological()
{
    ViewState& views = app.viewer.views;
    views.neurological = !views.neurological;
    // The convention is derived anew from the scan geometry's orientation and the flipped flag, so
    // it has to follow the flip.
    views.convention =
        sliceConventionFor(app.volume->getScanGeometry().oriented, views.neurological);
    requestPanelRedraw();
}

void resetView()
{
    resetVolumeView(app.viewer);
}

// 'r' over a slice view: its zoom and pan back to the fitted view.
void resetSliceView()
{
    // NoView when the pointer is not over a slice view, e.g. over the 3D view; the table gives
    // resetView the same 'r' key.
    const ViewId view = sliceViewUnderPointer(app.viewer);
    if (view != NoView)
        app.viewer.views.zoomOf(view) = SliceZoom();
}

// The slice planes square to the data's axes again, the crosshair's centre where it was.
void squarePlanes()
{
    squareSlicePlanes(app.viewer);
    requestPanelRedraw();
}

void toggleVoxels()
{
    app.viewer.views.voxelsShown = !app.viewer.views.voxelsShown;
    measureAll(); // ellipses read the samples as the views show them
    requestPanelRedraw();
}

void toggleShading()
{
    app.viewer.rayCast.shading = !app.viewer.rayCast.shading;
    // rayCastSettingsChanged redraws the panel's checkbox, hands the settings to the shader
    // programs and casts the 3D view anew.
    rayCastSettingsChanged();
}

void setProjection(int mode)
{
    // 0 is the additive projection and 1 the maximum intensity one, as the table's two entries and
    // the panel's radio buttons use them.
    app.viewer.rayCast.projectionMode = mode;
    rayCastSettingsChanged();
}

void cycleSlabMode()
{
    ViewState& views = app.viewer.views;
    // nextSlabMode steps through the modes the table lists for 't': off, maximum, minimum, mean.
    views.slabMode = nextSlabMode(views.slabMode);
    slabChanged();
}

// Halves (factor 0.5) or doubles (2) the slab's thickness within its range; without a data
// set there is no range yet, and the thickness stays for the first one.
// 'f' and "Fit": the overlay's window while the panel's "Overlay" group is selected, else the
// function's.
void fitContrast()
{
    // closeOverlay clears selected, so once the overlay is closed 'f' fits the transfer function
    // again.
    if (app.viewer.overlay.selected)
        fitOverlayWindow();
    else
        fitTransferFunction();
}

void scaleSlab(float factor)
{
    if (!app.viewer.volume->hasData())
        return;
    ViewState& views = app.viewer.views;
    // E.g. 4 mm with '[' (factor 0.5) gives 2 mm and with ']' 8 mm, each then held within the
    // range thicknessRange derives from the data's texel geometry, so repeated presses stop at its
    // ends.
    views.slabThickness =
        clampThickness(views.slabThickness * factor, thicknessRange(app.viewer.geometry.texels));
    // slabChanged only redraws the panel, whose spinner shows the thickness.
    slabChanged();
}

// Entries stand in ActionId order, since action() and runAction() index the table by id; the help
// lists keyed entries in this order too. A null keys leaves an entry out of the help's keys, a
// null panel gives it no widget label, and the capture-less lambdas convert to the run pointer.
const Action ACTIONS[ACTION_COUNT] = {
    {ToggleHelp, "show or hide this help (Escape hides it too)", "h", nullptr, toggleHelp},
    {TakeScreenshot, "screenshot of the four views", "CTRL+G", "Screenshot", takeScreenshot},
    {UndoFunction, "undo a change of the transfer function", "CTRL+Z", nullptr,
     undoTransferFunction},
    {RedoFunction, "redo a change of the transfer function (CTRL+SHIFT+Z too)", "CTRL+Y", nullptr,
     redoTransferFunction},
    {FitContrast, "fit the contrast to the data (the overlay's while its group is selected)", "f",
     "Fit", fitContrast},
    {DefaultFunction, "the default transfer function", "d", "Reset", resetTransferFunction},
    {Quit, "quit", "Escape", "Exit", quit},
    {ToggleEnlargedView, "enlarge the view under the pointer; again: four views", "blank", nullptr,
     toggleEnlargedView},
    {ToggleClipping, "place a clipping plane; again: remove it", "a", "Add Clipping Plane",
     toggleClipping},
    {ToggleSliceLines, "show or hide the slice lines", "c", nullptr, toggleSliceLines},
    {ToggleNeurological, "scans: the patient's left on the screen's left; again: on the right", "n",
     "Neurological", toggleNeurological},
    {ResetVolumeView, "3D view: start orientation, volume framed", "r", nullptr, resetView},
    {ResetSliceView, "over TOP, SIDE, FRONT: that view's zoom and pan back", "r", nullptr,
     resetSliceView},
    {SquarePlanes, "slice views: planes square to the data's axes again", "o", "Square",
     squarePlanes},
    {ToggleVoxels, "slice views: show each sample's voxel, unblended", "i", "Voxels", toggleVoxels},
    {ToggleShading, "3D view: light the surfaces (additive projection)", "s", "Shading",
     toggleShading},
    {CycleSlabMode, "slabs: off, maximum, minimum, mean", "t", nullptr, cycleSlabMode},
    {ThinnerSlab, "slabs: half as thick", "[", nullptr, [] { scaleSlab(0.5f); }},
    {ThickerSlab, "slabs: twice as thick", "]", nullptr, [] { scaleSlab(2.0f); }},
    {MeasureDistance, "slice views: left drags draw rulers; again: off", "m", nullptr, toggleRuler},
    {MeasureEllipse, "slice views: left drags draw ellipses, their values' figures; again: off",
     "e", nullptr, toggleEllipse},
    {DeleteMeasurement, "delete the measurement under the pointer (drag one to move it)", "Delete",
     nullptr, deleteMeasurement},
    {AdditiveProjection, "3D view: additive projection", nullptr, "Additive Projection",
     [] { setProjection(0); }},
    {MaximumIntensityProjection, "3D view: maximum intensity projection", nullptr,
     "Maximum Intensity Projection", [] { setProjection(1); }},
    {LoadFunction, "load a transfer function", nullptr, "Load Transferfunction",
     loadTransferFunction},
    {SaveFunction, "save the transfer function", nullptr, "Save Transferfunction",
     saveTransferFunction},
    {OpenDataSet, "open a data set", nullptr, "Open...", openDataSet},
    {OpenOverlayFile, "open an overlay over the data set", nullptr, "Open Overlay...", openOverlay},
    {OpenLabelTable, "overlay: the label map's colours and names from a table", nullptr,
     "Labels...", openLabelTable},
    {ToggleOverlayOutlines, "overlay: a label map's outlines only; again: filled", nullptr,
     "Outlines", toggleOverlayOutlines},
    {ToggleOverlaySelected, "overlay: the window drag and 'f' act on it; again: on the data set",
     nullptr, "Overlay", toggleOverlaySelected},
    {SaveMeasurements, "save the measurements as CSV", nullptr, "Save Measurements...",
     saveMeasurements},
    {SaveSession, "save the session: data set, function, views", "CTRL+S", "Save Session...",
     saveSession},
    {OpenSession, "open a saved session", nullptr, "Open Session...", openSession},
};

// What the pointer does in each view, for the help.
const HelpRow POINTER_ROWS[] = {
    {"TOP, SIDE, FRONT", nullptr},
    {"pointer", "the sample's indices, position (mm), value, density"},
    {"left press, drag", "move the other two slices to the point"},
    {"drag a line's end handle", "turn the other two planes about this view's axis"},
    {"after 'a': left clicks", "pick the clipping plane's two points"},
    {"wheel, CTRL+wheel", "step the view's slice by one sample; zoom about the pointer"},
    {"middle drag", "move the view's image (SHIFT+left drag too)"},
    {"right drag", "contrast: across its width, down its centre"},
    {"3D VIEW", nullptr},
    {"right drag", "turn the volume (both buttons: about the viewing axis)"},
    {"left drag", "move the volume"},
    {"wheel", "zoom about the pointer"},
    {"Editor strip", nullptr},
    {"pointer", "the density in the file's units, the opacity"},
    {"left press, drag", "add or pick a point, move it; far out of the strip: remove it"},
    {"right press on a marker", "choose the point's colour"},
};

} // namespace

const Action& action(ActionId id)
{
    // The id must be below ACTION_COUNT.
    return ACTIONS[id];
}

void runAction(ActionId id)
{
    // Every entry's run is set, so the call goes straight through the pointer.
    ACTIONS[id].run();
}

void slicesChanged()
{
    requestPanelRedraw();
}

void rayCastSettingsChanged()
{
    requestPanelRedraw();
    // The settings reach the shader programs before the render is asked for, so the new cast uses
    // them.
    applyRayCastSettings(app.viewer.rayCast);
    requestRender(app.viewer.rayCast, REFINE_ONCE);
}

void slabChanged()
{
    requestPanelRedraw();
}

std::vector<HelpRow> helpRows()
{
    // A heading row with a null second text, then one row per keyed action, keys first: e.g. {"h",
    // "show or hide this help..."}; actions with null keys, such as OpenDataSet, appear only in
    // the panel.
    std::vector<HelpRow> rows = {{"Keys", nullptr}};
    for (const Action& a : ACTIONS)
        if (a.keys)
            rows.push_back({a.keys, a.name});
    // The pointer's gesture rows follow, their null-valued rows heading each view's group.
    rows.insert(rows.end(), std::begin(POINTER_ROWS), std::end(POINTER_ROWS));
    return rows;
}
