#pragma once
// Everything the views show and how the user has set them up, in one object: the slice views,
// the layout, the 3D view's camera, the ray-cast request, the pointer, the contrast window and
// the open data set's proportions, with the data set and the transfer function they draw.
// app/ owns the one instance and resets it in one place; drawing and view functions take it
// (or the part they need) as an argument. No GL here.
#include "../transfer/DensityWindow.h"
#include "Camera.h"
#include "HelpRows.h"
#include "Overlay.h"
#include "MeasurementState.h"
#include "Pointer.h"
#include "RayCast.h"
#include "ViewLayout.h"
#include "ViewState.h"
#include "VolumeGeometry.h"

#include <vector>

class TransferFunktion;
class Volume;

struct Viewer {
    ViewState views;         // see ViewState.h for the writers of each field
    ViewLayoutState layout;  // see ViewLayout.h
    Camera camera;           // see Camera.h
    RayCastState rayCast;    // see RayCast.h
    PointerState pointer;    // see Pointer.h
    ContrastWindow contrast; // the window drag and the fit (WindowLevel.h)
    VolumeGeometry geometry; // see VolumeGeometry.h
    OverlayView overlay;     // see Overlay.h
    // The rulers and ellipses of the slice views; see MeasurementState.h.
    MeasurementState measurements;
    // The data set and the transfer function drawn, owned by app/'s application state, which
    // points these at them whenever it makes or replaces one; never null once it is reset.
    const Volume* volume = nullptr;
    TransferFunktion* transfer = nullptr;
    // The help's rows, made from app/'s table of actions when the application state is reset.
    std::vector<HelpRow> help;

    // The start values of the views; the data set, the function and the help stay as they are.
    void reset()
    {
        Viewer start;
        start.volume = volume;
        start.transfer = transfer;
        start.help = std::move(help);
        *this = std::move(start);
    }
};
