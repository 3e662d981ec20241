// The control panel's sub-window: its controls (Dear ImGui), their callbacks, docking.
// The panel draws only when the user acts on it or a live variable changes elsewhere.
#include "ControlPanel.h"

#include "../core/AppState.h"
#include "../render/GpuResources.h"
#include "../render/RayCastPass.h"
#include "../render/Reshape.h"
#include "../render/ShaderProgram.h"
#include "../view/RayCast.h"
#include "../view/MeasurementText.h"
#include "../view/Slab.h"
#include "../view/ViewState.h"
#include "../volume/Volume.h"
#include "Actions.h"
#include "Application.h"
#include "Keyboard.h"
#include "MainWindow.h"
#include "OpenDataSet.h"
#include "OverlayActions.h"
#include "Screenshot.h"
#include "TffFileCallback.h"
#include "TransferActions.h"

#include <GL/freeglut.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <backends/imgui_impl_glut.h>
#include <backends/imgui_impl_opengl2.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

int controlPanel = 0;

namespace {

const float INSET = 10.0f;              // controls' inset from the panel's edges, pixels
const float SPINNER_TEXT_WIDTH = 80.0f; // pixels
const int SPINNERS = 5;
const int FRAMES_PER_REQUEST = 2; // ImGui settles hover and focus in a second frame

int panelFramesDue = 0;
bool popupsToClose = false; // Escape asked to close the open drop-down; closePanelPopup()

// The one action a control asked for in this panel frame; it runs after the frame, with the
// main window current (a dialog may open, or the window may close).
std::function<void()> queuedAction;

void queue(std::function<void()> action)
{
    queuedAction = std::move(action);
}

void queue(ActionId id)
{
    queue([id] { runAction(id); });
}

// Text of each spinner's field while the user types into it.
char spinnerTexts[SPINNERS][32];

float innerWidth()
{
    return ImGui::GetWindowWidth() - 2.0f * INSET;
}

void atRow(PanelRow row, float x = INSET)
{
    ImGui::SetCursorPos(ImVec2(x, panelRowCentre(row) - ImGui::GetFrameHeight() / 2.0f));
}

// An embossed frame with its title around the rows from `first` to `last`; a highlighted
// title stands for a selected group.
void panelFrame(const char* title, PanelRow first, PanelRow last, bool highlighted = false)
{
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 origin = ImGui::GetWindowPos();
    const float top = origin.y + panelRowCentre(first);
    const float bottom = origin.y + panelRowTop(last) + panelRowHeight(last);
    const float left = origin.x + INSET / 2.0f,
                right = origin.x + ImGui::GetWindowWidth() - INSET / 2.0f;
    draw->AddRect(ImVec2(left + 1, top + 1), ImVec2(right + 1, bottom + 1),
                  IM_COL32(255, 255, 255, 255));
    draw->AddRect(ImVec2(left, top), ImVec2(right, bottom), IM_COL32(140, 140, 140, 255));
    const ImVec2 size = ImGui::CalcTextSize(title);
    const ImVec2 at(left + INSET, top - size.y / 2.0f);
    draw->AddRectFilled(
        ImVec2(at.x - 3, at.y), ImVec2(at.x + size.x + 3, at.y + size.y),
        ImGui::GetColorU32(highlighted ? ImGuiCol_HeaderActive : ImGuiCol_WindowBg));
    draw->AddText(at, ImGui::GetColorU32(ImGuiCol_Text), title);
}

void separatorRow(PanelRow row)
{
    ImGui::SetCursorPos(ImVec2(0.0f, float(panelRowCentre(row))));
    ImGui::Separator();
}

bool scrollbar(const char* id, PanelRow row, float& value, float lo, float hi)
{
    atRow(row);
    ImGui::SetNextItemWidth(innerWidth());
    return ImGui::SliderFloat(id, &value, lo, hi, "", ImGuiSliderFlags_AlwaysClamp);
}

bool scrollbar(const char* id, PanelRow row, int& value, int lo, int hi)
{
    atRow(row);
    ImGui::SetNextItemWidth(innerWidth());
    return ImGui::SliderInt(id, &value, lo, hi, "", ImGuiSliderFlags_AlwaysClamp);
}

void formatValue(char* text, float value)
{
    std::snprintf(text, 32, "%.3f", value);
}

void formatValue(char* text, int value)
{
    std::snprintf(text, 32, "%d", value);
}

const float SPINNER_SPACING = 2.0f; // between a spinner's field and its arrows, pixels

// A spinner's width: its text field `textWidth` wide and its two arrows.
float spinnerWidth(float textWidth)
{
    return textWidth + 2.0f * (ImGui::GetFrameHeight() + SPINNER_SPACING);
}

// A spinner: a text field taken on Enter or when it loses focus, and down and up arrows that
// step while held, from `left` (centred when below 0) with a field `textWidth` wide. What the
// user enters is clamped to lo..hi; a value set elsewhere is shown as it is. True when the user
// changed the value.
template <typename T>
bool spinner(int index, PanelRow row, T& value, T lo, T hi, T step, float left = -1.0f,
             float textWidth = SPINNER_TEXT_WIDTH)
{
    const float spacing = SPINNER_SPACING;
    atRow(row, left >= 0.0f ? left : (ImGui::GetWindowWidth() - spinnerWidth(textWidth)) / 2.0f);
    ImGui::PushID(index);
    char* text = spinnerTexts[index];
    if (ImGui::GetActiveID() != ImGui::GetID("##text"))
        formatValue(text, value);
    T entered = value;
    bool edited = false;
    ImGui::SetNextItemWidth(textWidth);
    ImGui::InputText("##text", text, sizeof spinnerTexts[index],
                     ImGuiInputTextFlags_CharsScientific | ImGuiInputTextFlags_AutoSelectAll);
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        entered = typedSpinnerValue(text, lo, hi);
        edited = true;
    }
    ImGui::SameLine(0.0f, spacing);
    ImGui::PushButtonRepeat(true);
    if (ImGui::ArrowButton("##down", ImGuiDir_Down)) {
        entered = value - step;
        edited = true;
    }
    ImGui::SameLine(0.0f, spacing);
    if (ImGui::ArrowButton("##up", ImGuiDir_Up)) {
        entered = value + step;
        edited = true;
    }
    ImGui::PopButtonRepeat();
    ImGui::PopID();
    if (!edited)
        return false;
    entered = std::clamp(entered, lo, hi);
    const bool changed = entered != value;
    value = entered;
    return changed;
}

// A checkbox centred in its row; true when the user switched it.
bool centredCheckbox(const char* label, PanelRow row, bool& value)
{
    const float width = ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x +
                        ImGui::CalcTextSize(label).x;
    atRow(row, (ImGui::GetWindowWidth() - width) / 2.0f);
    return ImGui::Checkbox(label, &value);
}

// A button as wide as the panel that queues its row's action.
void button(PanelRow row)
{
    atRow(row);
    const ActionId id = panelAction(row);
    if (ImGui::Button(action(id).panel, ImVec2(innerWidth(), 0.0f)))
        queue(id);
}

// Two buttons side by side, each half the panel wide, that queue their row's two actions.
void halfButtons(PanelRow row)
{
    const float half = (innerWidth() - ImGui::GetStyle().ItemSpacing.x) / 2.0f;
    atRow(row);
    for (bool second : {false, true}) {
        if (second)
            ImGui::SameLine();
        const ActionId id = panelAction(row, second);
        if (ImGui::Button(action(id).panel, ImVec2(half, 0.0f)))
            queue(id);
    }
}

// "Preset" and the list of the presets that suit the data set; the one chosen is applied after
// the frame, with the main window current.
void presetList()
{
    atRow(PresetList);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Preset");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(ImGui::GetWindowWidth() - INSET - ImGui::GetCursorPosX());
    const std::string shown = presetShown();
    if (ImGui::BeginCombo("##preset", shown.c_str())) {
        if (ImGui::IsWindowAppearing())
            reloadPresets();
        const std::vector<const Preset*> offered = offeredPresets();
        for (std::size_t i = 0; i < offered.size(); ++i)
            if (ImGui::Selectable(offered[i]->name.c_str(), offered[i]->name == shown))
                queue([i] { applyOfferedPreset(int(i)); });
        ImGui::EndCombo();
    }
}

// The "Slab" group: the mode's list on the left half, the thickness (mm) on the right.
void slabControls()
{
    panelFrame("Slab", SlabPanel, SlabControls);
    ViewState& view = app.viewer.views;
    const float half = (innerWidth() - ImGui::GetStyle().ItemSpacing.x) / 2.0f;
    atRow(SlabControls);
    ImGui::SetNextItemWidth(half);
    if (ImGui::BeginCombo("##slab", slabModeName(view.slabMode))) {
        for (int m = 0; m < SLAB_MODES; ++m)
            if (ImGui::Selectable(slabModeName(SlabMode(m)), m == view.slabMode)) {
                view.slabMode = SlabMode(m);
                queue(slabChanged);
            }
        ImGui::EndCombo();
    }
    // Without a data set there is no range yet: the thickness stays for the first one.
    const ThicknessRange range = app.viewer.volume->hasData()
                                     ? thicknessRange(app.viewer.geometry.texels)
                                     : ThicknessRange{view.slabThickness, view.slabThickness};
    const float textWidth = ImGui::GetWindowWidth() - INSET - (INSET + half) - spinnerWidth(0.0f) -
                            ImGui::GetStyle().ItemSpacing.x;
    if (spinner(4, SlabControls, view.slabThickness, range.least, range.most, 1.0f,
                ImGui::GetWindowWidth() - INSET - spinnerWidth(textWidth), textWidth))
        queue(slabChanged);
}

// The "Overlay" group: its title selects it (the window drag and 'f' then act on the overlay);
// "Open Overlay..." and "Labels..." side by side, the opacity, and how it is drawn: a label map's
// outlines on the left, a continuous map's colours on the right.
void overlayControls()
{
    OverlayView& overlay = app.viewer.overlay;
    const char* const title = "Overlay";
    panelFrame(title, OverlayPanel, OverlayStyleRow, overlay.selected);
    // The title takes the clicks: an unseen button over it.
    const ImVec2 size = ImGui::CalcTextSize(title);
    ImGui::SetCursorPos(ImVec2(1.5f * INSET - 3.0f, panelRowCentre(OverlayPanel) - size.y / 2.0f));
    if (ImGui::InvisibleButton("##overlayTitle", ImVec2(size.x + 6.0f, size.y)))
        queue(panelAction(OverlayPanel));
    halfButtons(OverlayFileButtons);
    const float half = (innerWidth() - ImGui::GetStyle().ItemSpacing.x) / 2.0f;
    atRow(OverlayOpacitySlider);
    ImGui::SetNextItemWidth(innerWidth());
    if (ImGui::SliderFloat("##opacity", &overlay.opacity, 0.0f, 1.0f, "Opacity %.2f",
                           ImGuiSliderFlags_AlwaysClamp))
        queue(overlayChanged);
    atRow(OverlayStyleRow);
    bool outlines = overlay.outlines;
    if (ImGui::Checkbox(action(panelAction(OverlayStyleRow)).panel, &outlines))
        queue(panelAction(OverlayStyleRow));
    ImGui::SameLine(INSET + half + ImGui::GetStyle().ItemSpacing.x);
    ImGui::SetNextItemWidth(half);
    if (ImGui::BeginCombo("##colours", colourMapName(overlay.colourMap))) {
        for (int m = 0; m < COLOUR_MAPS; ++m)
            if (ImGui::Selectable(colourMapName(ColourMap(m)), ColourMap(m) == overlay.colourMap))
                queue([m] { chooseColourMap(ColourMap(m)); });
        ImGui::EndCombo();
    }
}

// The measurements, a line each ("Ruler 1: 42.7 mm"), in a list that scrolls.
void measurementList()
{
    ImGui::SetCursorPos(ImVec2(INSET, float(panelRowTop(MeasurementList)) + 1.0f));
    const std::vector<std::string> lines =
        measurementLines(app.viewer.measurements, app.volume->getScanGeometry());
    const ImVec2 size(innerWidth(), float(panelRowHeight(MeasurementList)) - 2.0f);
    if (ImGui::BeginListBox("##measurements", size)) {
        if (lines.empty())
            ImGui::TextDisabled("'m' ruler, 'e' ellipse");
        for (const std::string& line : lines)
            ImGui::TextUnformatted(line.c_str());
        ImGui::EndListBox();
    }
}

// Every control, in the panel's order: the live variables' controls write them and queue what
// follows a change; the others queue their action.
void buildPanelControls()
{
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("Control Panel", nullptr, flags);
    if (popupsToClose) {
        ImGui::ClosePopupsExceptModals();
        popupsToClose = false;
    }

    panelFrame("Top Slice", TopSlicePanel, TopSliceSpinner);
    ViewState& view = app.viewer.views;
    if (scrollbar("##Z:", TopSliceScrollbar, view.sliceZ, 0.0f, 1.0f) |
        spinner(0, TopSliceSpinner, view.sliceZ, 0.0f, 1.0f, 0.01f))
        queue(slicesChanged);
    panelFrame("Side Slice", SideSlicePanel, SideSliceSpinner);
    if (scrollbar("##X:", SideSliceScrollbar, view.sliceX, 0.0f, 1.0f) |
        spinner(1, SideSliceSpinner, view.sliceX, 0.0f, 1.0f, 0.01f))
        queue(slicesChanged);
    panelFrame("Front Slice", FrontSlicePanel, FrontSliceSpinner);
    // This spinner alone runs at twice the speed.
    if (scrollbar("##Y:", FrontSliceScrollbar, view.sliceY, 0.0f, 1.0f) |
        spinner(2, FrontSliceSpinner, view.sliceY, 0.0f, 1.0f, 0.02f))
        queue(slicesChanged);
    // How the slice views show the data: "Neurological" on the row's left half, "Voxels" on
    // its right half.
    const bool checked[2] = {view.neurological, view.voxelsShown};
    for (bool second : {false, true}) {
        atRow(ViewOptionsRow, second ? ImGui::GetWindowWidth() / 2.0f : INSET);
        const ActionId id = panelAction(ViewOptionsRow, second);
        bool ticked = checked[second];
        if (ImGui::Checkbox(action(id).panel, &ticked))
            queue(id);
    }
    button(SquareButton);
    slabControls();
    separatorRow(SeparatorAfterSlices);

    panelFrame("Sample Rate", SampleRatePanel, SampleRateSpinner);
    RayCastState& rayCast = app.viewer.rayCast;
    if (scrollbar("##Z:rate", SampleRateScrollbar, rayCast.samplesPerUnit, 10, 1000) |
        spinner(3, SampleRateSpinner, rayCast.samplesPerUnit, 10, 1000, 1))
        queue(rayCastSettingsChanged);
    separatorRow(SeparatorAfterSampleRate);

    atRow(AdditiveRadio);
    const ActionId additive = panelAction(AdditiveRadio);
    if (ImGui::RadioButton(action(additive).panel, rayCast.projectionMode == 0))
        queue(additive);
    atRow(MaximumIntensityRadio);
    const ActionId maximum = panelAction(MaximumIntensityRadio);
    if (ImGui::RadioButton(action(maximum).panel, rayCast.projectionMode == 1))
        queue(maximum);
    // Lights the additive projection; the maximum intensity is never lit.
    bool shading = rayCast.shading;
    if (centredCheckbox(action(panelAction(ShadingCheckbox)).panel, ShadingCheckbox, shading))
        queue(panelAction(ShadingCheckbox));
    separatorRow(SeparatorAfterProjection);

    // Ticked for any state but none; unticking ends clipping, ticking starts placing a plane.
    bool clipping = view.clipState != NoClipPlane;
    if (centredCheckbox(action(panelAction(ClippingCheckbox)).panel, ClippingCheckbox, clipping))
        queue(panelAction(ClippingCheckbox));
    separatorRow(SeparatorAfterClipping);

    button(LoadTransferfunctionButton);
    button(SaveTransferfunctionButton);
    presetList();
    halfButtons(FitResetButtons);
    separatorRow(SeparatorAfterTransferfunction);
    overlayControls();
    separatorRow(SeparatorAfterOverlay);
    measurementList();
    button(SaveMeasurementsButton);
    separatorRow(SeparatorAfterMeasurements);
    halfButtons(SessionButtons);
    button(OpenButton);
    button(ScreenshotButton);
    button(ExitButton);

    ImGui::End();
}

// Answers requestPanelRedraw(): draws the panel in its next frames.
void redrawPanel()
{
    if (controlPanel == 0)
        return;
    panelFramesDue = FRAMES_PER_REQUEST;
    glutPostWindowRedisplay(controlPanel);
}

void panelDisplay()
{
    ImGui_ImplOpenGL2_NewFrame();
    ImGui_ImplGLUT_NewFrame(); // also starts the ImGui frame
    buildPanelControls();
    ImGui::Render();
    const ImVec4 background = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    glViewport(0, 0, int(ImGui::GetIO().DisplaySize.x), int(ImGui::GetIO().DisplaySize.y));
    glClearColor(background.x, background.y, background.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    glutSwapBuffers();

    if (--panelFramesDue > 0)
        glutPostRedisplay();
    if (queuedAction) {
        const std::function<void()> queued = std::move(queuedAction);
        queuedAction = nullptr;
        glutSetWindow(mainWindow);
        queued();
    }
}

// Input of the panel's sub-window goes to ImGui only, and is drawn at once: a press and its
// release between two frames would otherwise be lost.
void afterInput()
{
    panelFramesDue = FRAMES_PER_REQUEST;
    panelDisplay();
}

void panelMouse(int button, int state, int x, int y)
{
    ImGui_ImplGLUT_MouseFunc(button, state, x, y);
    afterInput();
}

void panelMotion(int x, int y)
{
    ImGui_ImplGLUT_MotionFunc(x, y);
    afterInput();
}

void panelWheel(int wheel, int direction, int x, int y)
{
    ImGui_ImplGLUT_MouseWheelFunc(wheel, direction, x, y);
    afterInput();
}

} // namespace

const std::vector<PanelAction>& panelActions()
{
    static const std::vector<PanelAction> table = {
        {ViewOptionsRow, ToggleNeurological},
        {ViewOptionsRow, ToggleVoxels},
        {SquareButton, SquarePlanes},
        {AdditiveRadio, AdditiveProjection},
        {MaximumIntensityRadio, MaximumIntensityProjection},
        {ShadingCheckbox, ToggleShading},
        {ClippingCheckbox, ToggleClipping},
        {LoadTransferfunctionButton, LoadFunction},
        {SaveTransferfunctionButton, SaveFunction},
        {FitResetButtons, FitContrast},
        {FitResetButtons, DefaultFunction},
        {OverlayPanel, ToggleOverlaySelected},
        {OverlayFileButtons, OpenOverlayFile},
        {OverlayFileButtons, OpenLabelTable},
        {OverlayStyleRow, ToggleOverlayOutlines},
        {SaveMeasurementsButton, SaveMeasurements},
        {SessionButtons, OpenSession},
        {SessionButtons, SaveSession},
        {OpenButton, OpenDataSet},
        {ScreenshotButton, TakeScreenshot},
        {ExitButton, Quit},
    };
    return table;
}

ActionId panelAction(PanelRow row, int place)
{
    for (const PanelAction& entry : panelActions())
        if (entry.row == row && place-- == 0)
            return entry.action;
    return ACTION_COUNT; // a row without an action: never asked for
}

bool closePanelPopup()
{
    if (!ImGui::GetCurrentContext() || !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup))
        return false;
    popupsToClose = true;
    redrawPanel();
    return true;
}

namespace {

// Keys go to the panel while one of its fields is being typed into, otherwise to the main
// window's keyboard handler.
void panelKeyboard(unsigned char key, int x, int y)
{
    if (!ImGui::GetIO().WantTextInput) {
        glutSetWindow(mainWindow);
        KeyboardHandler(key, x, y);
        return;
    }
    ImGui_ImplGLUT_KeyboardFunc(key, x, y);
    afterInput();
}

void panelKeyboardUp(unsigned char key, int x, int y)
{
    ImGui_ImplGLUT_KeyboardUpFunc(key, x, y);
    afterInput();
}

void panelSpecial(int key, int x, int y)
{
    ImGui_ImplGLUT_SpecialFunc(key, x, y);
    afterInput();
}

void panelSpecialUp(int key, int x, int y)
{
    ImGui_ImplGLUT_SpecialUpFunc(key, x, y);
    afterInput();
}

// Leaving the panel ends any hover highlight.
void panelEntry(int state)
{
    if (state == GLUT_LEFT)
        ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    afterInput();
}

void panelReshape(int width, int height)
{
    ImGui_ImplGLUT_ReshapeFunc(width, height);
    requestPanelRedraw();
}

// The panel's sub-window closes before the main window's close handler runs; its GL context
// is still current here.
void closeControlPanel()
{
    ImGui_ImplOpenGL2_Shutdown();
    ImGui_ImplGLUT_Shutdown();
    ImGui::DestroyContext();
    controlPanel = 0;
}

} // namespace

void createControlPanel()
{
    const int windowWidth = glutGet(GLUT_WINDOW_WIDTH);
    const int windowHeight = glutGet(GLUT_WINDOW_HEIGHT);
    controlPanel =
        glutCreateSubWindow(mainWindow, panelLeft(windowWidth), 0, PANEL_WIDTH, windowHeight);
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.ConfigInputTextCursorBlink = false; // the panel draws only on events
    ImGui::StyleColorsLight();
    // Frames a little lower than ImGui's, so that every group fits the window's height.
    ImGui::GetStyle().FramePadding.y = 2.0f;
    ImGui_ImplGLUT_Init();
    ImGui_ImplOpenGL2_Init();
    ImGui_ImplGLUT_ReshapeFunc(PANEL_WIDTH, windowHeight);

    glutDisplayFunc(panelDisplay);
    glutReshapeFunc(panelReshape);
    glutMouseFunc(panelMouse);
    glutMotionFunc(panelMotion);
    glutPassiveMotionFunc(panelMotion);
    glutMouseWheelFunc(panelWheel);
    glutEntryFunc(panelEntry);
    glutKeyboardFunc(panelKeyboard);
    glutKeyboardUpFunc(panelKeyboardUp);
    glutSpecialFunc(panelSpecial);
    glutSpecialUpFunc(panelSpecialUp);
    glutCloseFunc(closeControlPanel);
    setPanelRedrawHandler(redrawPanel);
    glutSetWindow(mainWindow);
}

void reshapeMainWindow(int width, int height)
{
    glutSetWindow(controlPanel);
    glutPositionWindow(panelLeft(width), 0);
    glutReshapeWindow(PANEL_WIDTH, height);
    glutSetWindow(mainWindow);
    reshape(width, height);
}
