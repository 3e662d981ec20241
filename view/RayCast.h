#pragma once
// The 3D view's ray casting. Handlers ask for the image to be recomputed with requestRender();
// each frame runs at most one pass while one is due, and the pass clears the request. A pass
// casts one ray per pixel of the 3D view (a coarse one a quarter of them each way), the image
// holding the camera's extents whatever its size.
#include "ViewLayout.h"

#include <array>

// Pixels of a ray-cast image.
struct ImageSize {
    int width = 0, height = 0;
};

// The ray caster's settings and its request: one instance, Viewer::rayCast; each field names who
// writes it.
struct RayCastState {
    int samplesPerUnit = 200;        // samples per texture unit, 10..1000; the panel
    int projectionMode = 0;          // 0 additive, 1 maximum intensity; the projection
                                     //   actions (panel), a preset that names one
    bool shading = false;            // the additive projection lit by the gradient; the
                                     //   shading action (key 's', panel)
    bool renderRequested = false;    // a pass is due; requestRender(), cleared by the pass
    float refinementCounter = 10.0f; // below 10 while passes are due; requestRender(), the pass
    ImageSize image;          // the lower-left part of the targets the last pass filled; the pass
    bool coarseImage = false; // whether the last pass was a coarse one; the pass
    long passesRun = 0;       // passes since the start, for tests and the benchmark; the pass
    // The start values above.
    void reset() { *this = RayCastState(); }
};

const float REFINE_ONCE = 9.0f;           // one pass at a fine sampling distance
const float REFINE_WHILE_MOVING = -50.0f; // five coarse passes, then one at the base distance

// The table's opacities hold for this many samples per texture unit, whatever the panel's
// sample rate: each sample's opacity is corrected from 1/200 to its own distance, so the rate
// changes the image's quality, not its brightness.
const int REFERENCE_SAMPLES_PER_UNIT = 200;
// Coarse passes cast an image this many times narrower and lower than the view: a sixteenth
// of the rays, shown stretched while the user moves the view.
const int COARSE_TARGET_DIVISOR = 4;
// The targets grow in steps of this many pixels a side.
const int TARGET_GRANULE = 64;

inline void requestRender(RayCastState& rayCast, float refinement)
{
    rayCast.renderRequested = true;
    rayCast.refinementCounter = refinement;
}

// State of the request, no GL:
// Whether a pass runs in this frame; none while a slice view is maximised.
bool rayCastPassDue(const RayCastState& rayCast, bool sliceViewMaximised);
// Advances the counter for a pass and returns its distance between samples, texture units:
// 10 / max(counter, 1) / samplesPerUnit.
float startRayCastPass(RayCastState& rayCast, int samplesPerUnit);
// The distance between samples that startRayCastPass() will return, the counter left as it is.
float nextPassStep(const RayCastState& rayCast, int samplesPerUnit);
// Whether the pass just started is a coarse one of an interaction (the counter still below 10).
bool coarseRayCastPass(const RayCastState& rayCast);
// Ends the request once the counter has reached 10.
void finishRayCastPass(RayCastState& rayCast);

// Sizes, no GL:
// The image a pass casts for a view rectangle: one ray per pixel the rectangle covers (its
// width and height rounded up), or for a coarse pass a quarter of that each way (rounded up);
// each side at least 1 and at most `limit`.
ImageSize rayCastImageSize(const ViewRect& view, bool coarse, int limit);
// A side of a target that holds `held` pixels when `needed` are asked for: `held` when it is
// enough, else `needed` rounded up to TARGET_GRANULE, at most `limit`.
int grownTargetSide(int held, int needed, int limit);
// The texture coordinates the image spans in a target of targetWidth x targetHeight: from
// (low[0], low[1]) to (high[0], high[1]), s across and t up the image. Exactly the image for
// a fine one; a coarse one keeps half a texel inside its edge, so that the linear filter never
// blends in what lies beside it.
struct ImageSpan {
    float low[2], high[2];
};
ImageSpan imageSpan(ImageSize image, bool coarse, int targetWidth, int targetHeight);
