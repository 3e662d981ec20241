#pragma once
// The control panel: a GLUT sub-window docked on the right edge of the main window, full
// height, holding every control of the program (Dear ImGui). The drawing area is the rest of
// the main window. Each control writes its live variable and then calls its callback with its
// id, with the main window current.

const int PANEL_WIDTH = 240; // pixels

// Rows of the panel, top to bottom; each is PANEL_ROW_HEIGHT pixels high.
enum PanelRow {
    TopSlicePanel, TopSliceScrollbar, TopSliceSpinner,
    SideSlicePanel, SideSliceScrollbar, SideSliceSpinner,
    FrontSlicePanel, FrontSliceScrollbar, FrontSliceSpinner,
    SeparatorAfterSlices,
    SampleRatePanel, SampleRateScrollbar, SampleRateSpinner,
    SeparatorAfterSampleRate,
    AdditiveRadio, MaximumIntensityRadio,
    SeparatorAfterProjection,
    ClippingCheckbox,
    SeparatorAfterClipping,
    LoadTransferfunctionButton, SaveTransferfunctionButton,
    SeparatorAfterTransferfunction,
    OpenButton, ScreenshotButton, ExitButton,
    PANEL_ROWS
};
const int PANEL_ROW_HEIGHT = 24; // pixels
const int PANEL_TOP = 8;         // pixels above the first row

// Vertical centre of a row, in pixels of the panel's sub-window.
inline int panelRowCentre(PanelRow row)
{
    return PANEL_TOP + row * PANEL_ROW_HEIGHT + PANEL_ROW_HEIGHT / 2;
}

extern int controlPanel; // GLUT window id of the panel's sub-window

// Live variables: the controls show them and write them; the rest of the program reads them.
extern float sliceZ;        // TopView's plane, fraction of the depth, 0..1
extern float sliceX;        // SideView's plane, fraction of the width, 0..1
extern float sliceY;        // FrontView's plane, fraction of the height, 0..1
extern int samplesPerUnit;  // ray-casting samples per texture unit, 10..1000
extern int projectionMode;  // 0 additive, 1 maximum intensity
extern int clipState;       // 0 no clipping plane, 1..5 being placed, 6 complete

// Creates the sub-window on the right of mainWindow with all its controls; mainWindow is
// current again afterwards.
void createControlPanel();

// The panel's actions by control id: 0 shows the live variables again; 1 closes the main
// window; 2 the screenshot; 3 as 0, then hands the sample rate and the projection mode to the
// shader program and asks for the 3D view to be ray cast anew.
void ControlCallback(int id);

// Asks the panel to draw itself again, showing the live variables' present values.
void requestPanelRedraw();

// The drawing area of the main window, beside the panel, in window pixels.
void getViewportArea(int& x, int& y, int& width, int& height);

// Reshape callback of the main window: docks the panel again, then calls reshape().
void reshapeMainWindow(int width, int height);
