#pragma once
// The control panel: a GLUT sub-window docked on the right edge of the main window, full
// height, holding every control of the program (Dear ImGui). The drawing area is the rest of
// the main window. A live variable's control writes it and asks for what follows a change; every
// other control runs its named action (Actions.h), with the main window current. Its width,
// PANEL_WIDTH, is part of the view layout.
#include "../view/ViewLayout.h"
#include "Actions.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

// Rows of the panel, top to bottom; each is PANEL_ROW_HEIGHT pixels high.
enum PanelRow {
    TopSlicePanel,
    TopSliceScrollbar,
    TopSliceSpinner,
    SideSlicePanel,
    SideSliceScrollbar,
    SideSliceSpinner,
    FrontSlicePanel,
    FrontSliceScrollbar,
    FrontSliceSpinner,
    ViewOptionsRow,
    SquareButton,
    SlabPanel,
    SlabControls,
    SeparatorAfterSlices,
    SampleRatePanel,
    SampleRateScrollbar,
    SampleRateSpinner,
    SeparatorAfterSampleRate,
    AdditiveRadio,
    MaximumIntensityRadio,
    ShadingCheckbox,
    SeparatorAfterProjection,
    ClippingCheckbox,
    SeparatorAfterClipping,
    LoadTransferfunctionButton,
    SaveTransferfunctionButton,
    PresetList,
    FitResetButtons,
    SeparatorAfterTransferfunction,
    OverlayPanel,
    OverlayFileButtons,
    OverlayOpacitySlider,
    OverlayStyleRow,
    SeparatorAfterOverlay,
    MeasurementList,
    SaveMeasurementsButton,
    SeparatorAfterMeasurements,
    SessionButtons,
    OpenButton,
    ScreenshotButton,
    ExitButton,
    PANEL_ROWS
};
const int PANEL_ROW_HEIGHT = 20;    // pixels of a row of controls
const int SEPARATOR_ROW_HEIGHT = 8; // pixels of a separator's row
const int PANEL_TOP = 8;            // pixels above the first row

inline int panelRowHeight(PanelRow row)
{
    switch (row) {
    case SeparatorAfterSlices:
    case SeparatorAfterSampleRate:
    case SeparatorAfterProjection:
    case SeparatorAfterClipping:
    case SeparatorAfterTransferfunction:
    case SeparatorAfterOverlay:
    case SeparatorAfterMeasurements: return SEPARATOR_ROW_HEIGHT;
    case MeasurementList: return 2 * PANEL_ROW_HEIGHT; // two lines of the list show at once
    default: return PANEL_ROW_HEIGHT;
    }
}

// Top and vertical centre of a row, in pixels of the panel's sub-window.
inline int panelRowTop(PanelRow row)
{
    int top = PANEL_TOP;
    for (int r = 0; r < row; ++r)
        top += panelRowHeight(PanelRow(r));
    return top;
}
inline int panelRowCentre(PanelRow row)
{
    return panelRowTop(row) + panelRowHeight(row) / 2;
}

// The panel's widgets that run a named action, by row ("Fit" and "Reset" share theirs).
struct PanelAction {
    PanelRow row;
    ActionId action;
};
const std::vector<PanelAction>& panelActions();
// The action of a row's widget; `place` counts the widgets before it on a shared row.
ActionId panelAction(PanelRow row, int place = 0);

extern int controlPanel; // GLUT window id of the panel's sub-window

// Closes the panel's open drop-down (the preset list) in its next frame; whether one was open.
bool closePanelPopup();

// Creates the sub-window on the right of mainWindow with all its controls, its live variables
// being fields of viewState and rayCastState, and registers it to answer requestPanelRedraw();
// mainWindow is current again afterwards.
void createControlPanel();

// The value a spinner takes from its typed text: the number it starts with (0 for none, or for
// NaN) clamped to lo..hi before it becomes a T, so that no text leaves the limits (an integer
// spinner drops the fraction, as a typed integer would: 999.6 gives 999).
template <typename T> T typedSpinnerValue(const char* text, T lo, T hi)
{
    double number = std::strtod(text, nullptr);
    if (number != number)
        number = 0.0;
    return T(std::clamp(number, double(lo), double(hi)));
}

// Reshape callback of the main window: docks the panel again, then calls reshape().
void reshapeMainWindow(int width, int height);
