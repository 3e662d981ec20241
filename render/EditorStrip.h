#pragma once
// The transfer-function editor strip, a step of every frame: its two display lists
// (EditorLists.h) for the drawn scene's transfer function and data set, drawn blended in
// plain mode with the white texture on unit 2, in the pixel projection. Replaying them costs a
// large share of a frame without a GPU, so their image is kept in an off-screen target, drawn again
// only when the lists change, and copied into the frame otherwise. Both functions leave blending,
// the shader mode, the texture units, the framebuffer and the matrices as they found them.

struct Viewer;

// The strip from its kept image, or straight from the lists where the GL cannot copy between
// framebuffers.
void drawEditorStrip(const Viewer& v);

// The strip straight from the lists: the path the kept image must match.
void drawEditorStripDirectly();
