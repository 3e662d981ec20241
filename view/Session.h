#pragma once
// A session: the user's work (the data set, the transfer function, the 3D view's settings and
// camera, the slice views, the clipping plane, the contrast window) as a plain value, and its
// file, a small versioned JSON text with one object per concern. Capturing it from the program
// and applying it are app/'s; here only the value and its text. No GL here.
#include "../transfer/DensityWindow.h"
#include "../transfer/TransferFunktionPunkt.h"
#include "../transfer/ColourMap.h"
#include "Camera.h"
#include "MeasurementState.h"
#include "Slab.h"
#include "SlicePlanes.h"
#include "SliceZoom.h"
#include "Vector3.h"
#include "ViewLayout.h"
#include "ViewState.h"

#include <cstdint>
#include <list>
#include <string>

const int SESSION_VERSION = 1;
// The longest session file read: far more than any session holds, so that a wrong file cannot
// take the memory.
const std::uint64_t SESSION_MAX_BYTES = 16u << 20;

// The data set: its path as the file gives it (relative to the session file's folder, or
// absolute; empty for none) and the series of a DICOM folder (1-based; 0 lets the reader choose).
struct SessionDataSet {
    std::string path;
    int series = 0;
};

// The 3D view's ray casting and camera (RayCastState, Camera): the camera's extents hold its zoom
// and pan.
struct SessionVolumeView {
    int projectionMode = 0;
    bool shading = false;
    int samplesPerUnit = 200;
    Quaternion rotation = {1.0f, 0.0f, 0.0f, 0.0f};
    ViewExtents extents = {-1.0f, 1.0f, -1.0f, 1.0f};
};

// The slice views (ViewState's fields of the same names).
struct SessionSlices {
    float sliceX = 0.5f, sliceY = 0.5f, sliceZ = 0.5f;
    SlicePlanes planes;
    SlabMode slabMode = SlabOff;
    float slabThickness = DEFAULT_SLAB_THICKNESS;
    SliceZoom topZoom, sideZoom, frontZoom;
    bool neurological = false;
    bool voxelsShown = false;
    ViewId maximisedView = NoView;
};

// The clipping plane (ViewState's fields of the same names).
struct SessionClipping {
    ClipState clipState = NoClipPlane;
    ViewId clipView = NoView;
    Vector3 clipPointA, clipPointB;
};

// The contrast window the function is in (ContrastWindow): the shape it was made from and the
// window; `shown` false when the function is not in one.
struct SessionWindow {
    bool shown = false;
    std::list<TransferFunktionPunkt> shape;
    DensityWindow window;
};

// The overlay: its path as the data set's is given (empty for none), its series, a label table
// chosen for it (empty: the one beside it, or the built-in colours), and how it is shown
// (OverlayView's fields of the same names); a continuous map's window where `windowGiven`.
struct SessionOverlay {
    std::string path;
    int series = 0;
    std::string labelTable;
    float opacity = 0.5f;
    bool outlines = false;
    ColourMap colourMap = ColourMap::Hot;
    bool windowGiven = false;
    double low = 0.0, high = 1.0;
};

// Each member is one object of the file; a missing object or key keeps the start value here.
struct Session {
    SessionDataSet dataSet;                    // "dataSet"
    std::list<TransferFunktionPunkt> transfer; // "transferFunction"; empty when not given
    SessionVolumeView volumeView;              // "rendering" and "camera"
    SessionSlices slices;                      // "slices"
    SessionClipping clipping;                  // "clipping"
    SessionWindow window;                      // "window"
    SessionOverlay overlay;                    // "overlay"
    // "measurements": their numbers and geometry; their figures are measured anew when opened.
    MeasurementState measurements;
};

// The file's text for `session`: pretty-printed JSON, numbers exact to the bit.
std::string sessionText(const Session& session);

// Reads a session file's text into `session`: empty when read; otherwise "line N: reason", with
// `session` untouched. Text that is not JSON, another version, a key of the wrong type or a value
// out of its range refuse the whole text; unknown keys are ignored, missing ones keep the values
// `session` holds. Densities run 0..`maxDichte`.
std::string readSession(const std::string& text, std::int32_t maxDichte, Session& session);

// The path a session file in folder `sessionFolder` gives for the data set at `dataSet`
// (absolute): relative where it lies under that folder, else absolute. And back: a relative path
// of the file taken from the session file's folder.
std::string sessionDataSetPath(const std::string& dataSet, const std::string& sessionFolder);
std::string resolvedDataSetPath(const std::string& path, const std::string& sessionFolder);
