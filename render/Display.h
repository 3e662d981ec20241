#pragma once
// The display callback of the main window: one frame per call, and its named steps that tools
// and tests draw on their own.

void display();

// The transfer-function editor strip in the pixel projection: blended, in plain mode, with
// the white texture on unit 2. Leaves blending, the shader mode and the texture units as it
// found them.
void drawEditorStrip();
