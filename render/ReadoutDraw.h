#pragma once
// Steps of the frame over the views, in its pixel projection: the patient directions at the
// slice views' edges and the line that reads out what is under the pointer. Both draw in plain
// colours and leave the GL state as they found it.
#include <string>

struct ViewLayoutState;
struct Viewer;

// A line of text (UTF-8) in the orientation letters' font at `x` and `baseline`, drawing-area
// pixels, in the colour (r, g, b) over a black shadow one pixel right and down: readable over
// bright and dark data. The caller flushes once its texts are drawn (Mesa draws bitmap text
// later).
void drawShadowedText(const std::string& text, float x, float baseline, float r, float g, float b);

// The width of such a line of text, pixels.
float shadowedTextWidth(const std::string& text);

// The letters at the middle of each shown slice view's four edges, for a data set that records
// its orientation; the bottom one above where a readout line goes.
void drawOrientationLetters(const Viewer& v, int W, int H);

// While the pointer is over the window: over a slice view, the sample under it at the bottom
// of that view; over the editor strip, the density and opacity under it at the strip's bottom.
// The window's frames show it, screenshots do not.
void drawPointerReadout(const Viewer& v, int W, int H);

// The notice of a refused file in a band across the top of the four-view area; the window's
// frames show it while it is due (noticeAt), screenshots do not.
void drawNotice(const std::string& text, const ViewLayoutState& layout);
