// Application-wide state with its start values; see AppState.h.
#include "AppState.h"

int mainWindow = 0;
// The empty 1 x 1 x 1 data set that stands until one is opened is made by main before
// anything else (its type is not known on this floor); "Open..." replaces it, the close handler
// deletes it.
Volume* currentVolume = nullptr;
TransferFunktion* transferFunction = nullptr;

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
