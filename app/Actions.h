#pragma once
// The program's actions, each a function with a name, in one table: the keys, the panel's
// widgets and the pointer's gestures call them, and the help lists them from the same table
// with their keys beside them (and the pointer's gestures after them), so that no action exists
// twice in slightly different copies.
#include "../view/HelpRows.h"

#include <vector>

enum ActionId {
    ToggleHelp,
    TakeScreenshot,
    UndoFunction,
    RedoFunction,
    FitContrast,
    DefaultFunction,
    Quit,
    ToggleEnlargedView,
    ToggleClipping,
    ToggleSliceLines,
    ToggleNeurological,
    ResetVolumeView,
    ResetSliceView,
    SquarePlanes,
    ToggleVoxels,
    ToggleShading,
    CycleSlabMode,
    ThinnerSlab,
    ThickerSlab,
    MeasureDistance,
    MeasureEllipse,
    DeleteMeasurement,
    AdditiveProjection,
    MaximumIntensityProjection,
    LoadFunction,
    SaveFunction,
    OpenDataSet,
    OpenOverlayFile,
    OpenLabelTable,
    ToggleOverlayOutlines,
    ToggleOverlaySelected,
    SaveMeasurements,
    SaveSession,
    OpenSession,
    ACTION_COUNT
};

struct Action {
    ActionId id;
    const char* name;  // what it does, as the help says it
    const char* keys;  // the keys that run it, as the help names them; null for none
    const char* panel; // the label of the panel's widget that runs it; null for none
    void (*run)();
};

// The table, in the help's order, indexed by ActionId.
const Action& action(ActionId id);
void runAction(ActionId id);

// What the panel's live variables ask for after they changed: the slice positions are shown
// again; the sample rate reaches the shader programs and the 3D view is cast anew.
void slicesChanged();
void rayCastSettingsChanged();
// The slab's mode or thickness changed: the panel shows them again (the views follow by
// themselves).
void slabChanged();

// The help's rows: the actions that have keys or a gesture, then the pointer's gestures in
// each view.
std::vector<HelpRow> helpRows();
