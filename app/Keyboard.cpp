// Keyboard callback of the main window. The pointer position is not used.
#include "Keyboard.h"

#include "../core/AppState.h"
#include "../view/RayCast.h"
#include "../view/ViewFraming.h"
#include "../view/ViewState.h"
#include "ControlPanel.h"
#include "TransferActions.h"

#include <GL/freeglut.h>

#include <cctype>

namespace {
const int KEY_CTRL_G = 7; // GLUT delivers CTRL+letter as 1..26
const int KEY_CTRL_Y = 25;
const int KEY_CTRL_Z = 26; // with SHIFT too
const int KEY_ESCAPE = 27;
} // namespace

void KeyboardHandler(unsigned char key, int, int)
{
    if (key == KEY_CTRL_G && (glutGetModifiers() & GLUT_ACTIVE_CTRL)) {
        ControlCallback(2); // the screenshot, as the button takes it
        return;
    }
    if (key == KEY_CTRL_Z || key == KEY_CTRL_Y) {
        const int modifiers = glutGetModifiers();
        if (!(modifiers & GLUT_ACTIVE_CTRL))
            return;
        // CTRL+SHIFT+Z redoes as CTRL+Y does.
        if (key == KEY_CTRL_Z && !(modifiers & GLUT_ACTIVE_SHIFT))
            undoTransferFunction();
        else
            redoTransferFunction();
        return;
    }
    const int k = std::tolower(key);
    if (k == KEY_ESCAPE && viewState.helpShown) {
        viewState.helpShown = false; // Escape closes the help, not the program
    } else if (k == KEY_ESCAPE && closePanelPopup()) {
        // and an open drop-down of the panel, not the program
    } else if (k == KEY_ESCAPE) {
        glutDestroyWindow(mainWindow); // the close handler runs and the main loop returns
    } else if (k == 'h') {
        viewState.helpShown = !viewState.helpShown;
    } else if (k == 'c') {
        viewState.crosshairShown = !viewState.crosshairShown;
    } else if (k == 'r') {
        resetVolumeView();
    } else if (k == 'f') {
        fitTransferFunction();
    } else if (k == 'd') {
        resetTransferFunction();
    } else if (k == 's') {
        // The shading, as its checkbox switches it.
        rayCastState.shading = !rayCastState.shading;
        ControlCallback(3);
    } else if (k == ' ') {
        const MaximiseToggle toggle =
            toggleMaximised(viewState.maximisedView, viewState.viewUnderPointer);
        viewState.maximisedView = toggle.maximisedView;
        if (toggle.rerender)
            requestRender(REFINE_ONCE);
    } else if (k == 'a') {
        // Starts placing a clipping plane, or ends clipping; the panel is left as it is.
        if (viewState.clipState == NoClipPlane) {
            viewState.clipState = PickFirstA;
        } else {
            viewState.clipState = NoClipPlane;
            viewState.clipView = NoView;
            requestRender(REFINE_ONCE);
        }
    }
}
