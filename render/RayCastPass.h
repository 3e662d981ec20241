#pragma once
// The ray-cast pass on the GL (view/RayCast.h holds the request and the sizes).
#include "../view/RayCast.h"

#include <array>

class Vector3;
struct Viewer;

// Hands the panel's sample rate, projection mode and shading to the shader programs.
void applyRayCastSettings(const RayCastState& rayCast);
// Hands the shading the step between the texels of a newly opened volume, uploaded as a
// texture of textureSize texels.
void fitShadingToVolume(const std::array<int, 3>& textureSize);
// The pass: casts the 3D view's image at its size into rayCastTargets, grown first when the
// view needs more. Leaves the GL state as it found it.
void runRayCastPass(Viewer& v);
// One pass of a given size into given targets, which hold it: the volume cube's back faces
// into the back-face target, then its front faces cast into the image target, the camera's
// extents over the width x height pixels at their lower left. The back-face texture must be on
// BACKFACE_UNIT.
struct RayCastTargets;
void castVolume(const Viewer& v, const RayCastTargets& targets, ImageSize size);
// The volume cube of the ray-cast box, every face counter-clockwise from outside, each corner
// coloured with its texture coordinate. A scan's samples run to the patient's left, back and
// feet, axes of the other hand than the box's: its r runs against the box's z (`depthReversed`),
// so that the 3D view shows the patient, not the patient's mirror image.
void drawColorCube(const Vector3& boxHalfExtents, bool depthReversed);
// The last ray-cast image over a rectangle of the drawing area, first row at the top, in the
// frame's pixel projection.
void drawVolumeImage(const Viewer& v, const ViewRect& rect);
