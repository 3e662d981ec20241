// Keyboard callback of the main window. Of the pointer, only the slice view under it counts
// ('r' resets that view's zoom); the position GLUT passes is not used.
#include "Keyboard.h"

#include "../view/SlicePointer.h"
#include "Application.h"
#include "ControlPanel.h"
#include "MeasurementActions.h"

#include <GL/freeglut.h>

#include <cctype>

namespace {
const int KEY_CTRL_G = 7; // GLUT delivers CTRL+letter as 1..26
const int KEY_CTRL_S = 19;
const int KEY_CTRL_Y = 25;
const int KEY_CTRL_Z = 26; // with SHIFT too
const int KEY_ESCAPE = 27;
const int KEY_DELETE = 127;
} // namespace

std::optional<ActionId> actionForKey(unsigned char key, bool ctrl, bool shift, ViewId sliceView)
{
    if (key == KEY_CTRL_G || key == KEY_CTRL_S || key == KEY_CTRL_Y || key == KEY_CTRL_Z) {
        if (!ctrl)
            return std::nullopt;
        if (key == KEY_CTRL_G)
            return TakeScreenshot;
        if (key == KEY_CTRL_S)
            return SaveSession;
        // CTRL+SHIFT+Z redoes as CTRL+Y does.
        return key == KEY_CTRL_Z && !shift ? UndoFunction : RedoFunction;
    }
    switch (std::tolower(key)) {
    case KEY_ESCAPE: return Quit;
    case 'h': return ToggleHelp;
    case 'c': return ToggleSliceLines;
    case 'n': return ToggleNeurological;
    case 'r': return sliceView != NoView ? ResetSliceView : ResetVolumeView;
    case 'o': return SquarePlanes;
    case 'i': return ToggleVoxels;
    case 'f': return FitContrast;
    case 'd': return DefaultFunction;
    case 's': return ToggleShading;
    case ' ': return ToggleEnlargedView;
    case 'a': return ToggleClipping;
    case 't': return CycleSlabMode;
    case '[': return ThinnerSlab;
    case ']': return ThickerSlab;
    case 'm': return MeasureDistance;
    case 'e': return MeasureEllipse;
    case KEY_DELETE: return DeleteMeasurement;
    default: return std::nullopt;
    }
}

void KeyboardHandler(unsigned char key, int, int)
{
    // GLUT tells the modifiers only inside an input callback: asked for CTRL+letter alone.
    const bool ctrlLetter =
        key == KEY_CTRL_G || key == KEY_CTRL_S || key == KEY_CTRL_Y || key == KEY_CTRL_Z;
    const int modifiers = ctrlLetter ? glutGetModifiers() : 0;
    const std::optional<ActionId> id =
        actionForKey(key, modifiers & GLUT_ACTIVE_CTRL, modifiers & GLUT_ACTIVE_SHIFT,
                     sliceViewUnderPointer(app.viewer));
    if (!id)
        return;
    if (*id == Quit && app.viewer.views.helpShown) {
        app.viewer.views.helpShown = false; // Escape closes the help, not the program
        return;
    }
    if (*id == Quit && disarmMeasuring())
        return; // and an armed measuring tool
    if (*id == Quit && closePanelPopup())
        return; // and an open drop-down of the panel, not the program
    runAction(*id);
}
