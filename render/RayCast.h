#pragma once
// The render request: handlers ask for the 3D view's ray-cast image to be recomputed; the
// ray-cast pass serves the request and clears it.

extern bool renderRequested;     // a ray-cast pass is due
extern float refinementCounter;  // below 10 while passes are due, see requestRender()

const float REFINE_ONCE = 9.0f;           // one pass at a fine sampling distance
const float REFINE_WHILE_MOVING = -50.0f; // five coarse passes, then one at the base distance

inline void requestRender(float refinement)
{
    renderRequested = true;
    refinementCounter = refinement;
}
