#pragma once
// The 3D view's ray casting. Handlers ask for the image to be recomputed with requestRender();
// each frame runs at most one pass while one is due, and the pass clears the request.

// The ray caster's settings and its request: one instance, rayCastState; each field names who
// writes it.
struct RayCastState {
    int samplesPerUnit = 200;          // samples per texture unit, 10..1000; the panel
    int projectionMode = 0;            // 0 additive, 1 maximum intensity; the panel
    bool renderRequested = false;      // a pass is due; requestRender(), cleared by the pass
    float refinementCounter = 10.0f;   // below 10 while passes are due; requestRender(), the pass
    float rayCastImageFraction = 1.0f; // part of the target's width and height the last pass
                                       // filled; the pass
    long passesRun = 0; // passes since the start, for tests and the benchmark; the pass
    // The start values above.
    void reset() { *this = RayCastState(); }
};

extern RayCastState rayCastState;

const float REFINE_ONCE = 9.0f;           // one pass at a fine sampling distance
const float REFINE_WHILE_MOVING = -50.0f; // five coarse passes, then one at the base distance

// The table's opacities hold for this many samples per texture unit, whatever the panel's
// sample rate: each sample's opacity is corrected from 1/200 to its own distance, so the rate
// changes the image's quality, not its brightness.
const int REFERENCE_SAMPLES_PER_UNIT = 200;
// Coarse passes cast a part of the target this many times narrower and lower: a sixteenth of
// the rays, shown stretched while the user moves the view.
const int COARSE_TARGET_DIVISOR = 4;

inline void requestRender(float refinement)
{
    rayCastState.renderRequested = true;
    rayCastState.refinementCounter = refinement;
}

// State of the request, no GL:
// Whether a pass runs in this frame; none while a slice view is maximised.
bool rayCastPassDue(bool sliceViewMaximised);
// Advances the counter for a pass and returns its distance between samples, texture units:
// 10 / max(counter, 1) / samplesPerUnit.
float startRayCastPass(int samplesPerUnit);
// Whether the pass just started is a coarse one of an interaction (the counter still below 10).
bool coarseRayCastPass();
// Ends the request once the counter has reached 10.
void finishRayCastPass();

// GL side (RayCastPass.cpp):
// Hands the panel's sample rate and projection mode to the shader programs.
void applyRayCastSettings();
// The pass: the volume cube's back faces into the back-face target, then its front faces cast
// into the ray-cast target. Leaves the GL state as it found it.
void runRayCastPass();
// The volume cube of the ray-cast box, every face counter-clockwise from outside.
void drawColorCube();
// The last ray-cast image over a rectangle of the drawing area, first row at the top, in the
// frame's pixel projection.
struct ViewRect;
void drawVolumeImage(const ViewRect& rect);
