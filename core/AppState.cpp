// Application-wide state with its start values; see AppState.h.
#include "AppState.h"

int mainWindow = 0;

namespace {
void (*panelRedrawHandler)() = nullptr;
}

void requestPanelRedraw()
{
    if (panelRedrawHandler)
        panelRedrawHandler();
}

void setPanelRedrawHandler(void (*handler)())
{
    panelRedrawHandler = handler;
}
