// Looking for Escape in the X queue of the current GL context's display.
#include "PendingEscape.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

Bool isEscapePress(Display* display, XEvent* event, XPointer)
{
    return event->type == KeyPress &&
           XkbKeycodeToKeysym(display, KeyCode(event->xkey.keycode), 0, 0) == XK_Escape;
}

} // namespace

bool takePendingEscape()
{
    Display* display = glXGetCurrentDisplay();
    if (!display)
        return false;
    XEvent event;
    return XCheckIfEvent(display, &event, isEscapePress, nullptr) == True;
}
