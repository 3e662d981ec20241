// Application-wide state with its start values; see AppState.h.
#include "AppState.h"

float sliceZ = 0.5f;
float sliceX = 0.5f;
float sliceY = 0.5f;
int samplesPerUnit = 200;
int projectionMode = 0;
int clipState = 0;

bool topMaximised = false;
bool volumeMaximised = false;
bool sideMaximised = false;
bool frontMaximised = false;
int viewUnderPointer = 0; // NoView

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
