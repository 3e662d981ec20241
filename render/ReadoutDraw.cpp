// The orientation letters and the pointer's readout line, drawn with GLUT's bitmap fonts; the
// texts and the samples come from Readout.h.
#include "ReadoutDraw.h"

#include "../transfer/TransferFunktion.h"
#include "../view/Readout.h"
#include "../view/ViewAxes.h"
#include "../view/Viewer.h"
#include "../volume/Volume.h"
#include "GlScopes.h"
#include "GpuResources.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

void* const LETTER_FONT = GLUT_BITMAP_HELVETICA_12;
const int LETTER_ASCENT = 9; // height of a capital of LETTER_FONT, pixels
// The readout's font: the larger where the line fits its view, else the smaller.
void* const READOUT_FONTS[2] = {GLUT_BITMAP_HELVETICA_12, GLUT_BITMAP_HELVETICA_10};
const int TEXT_MARGIN = 3;  // between a text and its view's edge, pixels
const int BAND_PADDING = 3; // of the dark band about the readout line, pixels
const int BAND_DESCENT = 4; // of the readout line's baseline above the band's bottom, pixels
const float BAND_ALPHA = 0.6f;

const unsigned char* bytes(const std::string& text)
{
    return reinterpret_cast<const unsigned char*>(text.c_str());
}

void drawText(void* font, const std::string& text, float x, float baseline)
{
    glRasterPos2f(x, baseline);
    glutBitmapString(font, bytes(text));
}

// The readout line's text and its place: a band along the bottom of `rect`, text left.
struct ReadoutLine {
    std::string text; // in the font's bytes
    void* font;
    float bandTop;
};

ReadoutLine placeReadout(const std::string& utf8, float left, float right, float bottom)
{
    ReadoutLine line = {bitmapFontText(utf8), READOUT_FONTS[1], 0.0f};
    for (void* font : READOUT_FONTS)
        if (glutBitmapLength(font, bytes(line.text)) + 2 * TEXT_MARGIN <= right - left) {
            line.font = font;
            break;
        }
    line.bandTop = bottom - float(glutBitmapHeight(line.font) + 2 * BAND_PADDING);
    return line;
}

// The band and the text of a readout line at the bottom left of a rectangle; the text is cut at
// the rectangle's right edge.
void drawReadoutLine(const ReadoutLine& line, float left, float right, float bottom,
                     const ViewLayoutState& layout)
{
    const float width = float(glutBitmapLength(line.font, bytes(line.text)) + 2 * BAND_PADDING);
    {
        const BlendScope blend;
        glColor4f(0.0f, 0.0f, 0.0f, BAND_ALPHA);
        glRectf(left, line.bandTop, std::min(left + width, right), bottom);
    }
    // Cut the text where the rectangle ends.
    const ScissorScope cut = scissorTo({left, right, line.bandTop, bottom}, layout);
    glColor3f(1.0f, 1.0f, 1.0f);
    drawText(line.font, line.text, left + float(BAND_PADDING), bottom - float(BAND_DESCENT));
    // The text is drawn before the scissor goes.
    glFlush();
}

ViewRect shownRect(const ViewState& views, ViewId view, int W, int H)
{
    return viewRect(view, views.maximisedView != NoView, W, H);
}

} // namespace

void drawShadowedText(const std::string& text, float x, float baseline, float r, float g, float b)
{
    const std::string latin = bitmapFontText(text);
    glColor3f(0.0f, 0.0f, 0.0f);
    drawText(LETTER_FONT, latin, x + 1.0f, baseline + 1.0f);
    glColor3f(r, g, b);
    drawText(LETTER_FONT, latin, x, baseline);
}

float shadowedTextWidth(const std::string& text)
{
    return float(glutBitmapLength(LETTER_FONT, bytes(bitmapFontText(text))) + 1);
}

void drawOrientationLetters(const Viewer& v, int W, int H)
{
    const ScanGeometry& geometry = v.volume->getScanGeometry();
    if (!geometry.oriented)
        return;
    const PlainColours plain;
    for (ViewId view : {TopView, SideView, FrontView}) {
        if (v.views.maximisedView != NoView && v.views.maximisedView != view)
            continue;
        const ViewRect r = shownRect(v.views, view, W, H);
        const EdgeTexts letters = edgeTexts(v, view, r);
        const auto width = [](const std::string& text) {
            return float(glutBitmapLength(LETTER_FONT, bytes(text)));
        };
        const float middleX = 0.5f * (r.left + r.right), middleY = 0.5f * (r.top + r.bottom);
        // The bottom letter stays clear of a readout line in the larger font.
        const float bottom = r.bottom - float(glutBitmapHeight(READOUT_FONTS[0]) +
                                              2 * BAND_PADDING + TEXT_MARGIN + 1);
        const float centre = middleY + 0.5f * float(LETTER_ASCENT);
        drawShadowedText(letters.left, r.left + float(TEXT_MARGIN), centre, 1.0f, 1.0f, 0.0f);
        drawShadowedText(letters.right, r.right - float(TEXT_MARGIN) - width(letters.right) - 1.0f,
                         centre, 1.0f, 1.0f, 0.0f);
        drawShadowedText(letters.top, middleX - 0.5f * width(letters.top),
                         r.top + float(TEXT_MARGIN + LETTER_ASCENT), 1.0f, 1.0f, 0.0f);
        drawShadowedText(letters.bottom, middleX - 0.5f * width(letters.bottom), bottom, 1.0f, 1.0f,
                         0.0f);
    }
    // Mesa gathers bitmap text and draws it later: draw it while the plain colours are in force.
    glFlush();
}

void drawPointerReadout(const Viewer& v, int W, int H)
{
    if (!v.pointer.pointerInWindow)
        return;
    const PlainColours plain;
    if (const std::optional<PointerReadout> pointed =
            readoutAt(v, v.pointer.pointerX, v.pointer.pointerY)) {
        const ViewRect r = shownRect(v.views, pointed->view, W, H);
        const ReadoutLine line =
            placeReadout(sampleLine(pointed->readout), r.left, r.right, r.bottom);
        drawReadoutLine(line, r.left, r.right, r.bottom, v.layout);
        // The overlay's value on a line of its own just above.
        if (const std::optional<std::string> overlay = overlayLine(v, pointed->readout))
            drawReadoutLine(placeReadout(*overlay, r.left, r.right, line.bandTop), r.left, r.right,
                            line.bandTop, v.layout);
        return;
    }
    const StripRect strip = editorStrip(W, H);
    const int x = v.pointer.pointerX, y = v.pointer.pointerY;
    if (x < strip.x || x >= strip.x + strip.width || y < strip.y || y >= strip.y + strip.height)
        return;
    const int dichte =
        std::clamp(v.transfer->getGeometry().xToDichte(x), 0, v.transfer->getMaxDichte());
    const float opacity = v.transfer->buildLookupTable()[std::size_t(dichte) * 4 + 3];
    const float left = float(strip.x), right = float(strip.x + strip.width),
                bottom = float(strip.y + strip.height);
    drawReadoutLine(
        placeReadout(stripLine(v.volume->getScanGeometry(), dichte, opacity), left, right, bottom),
        left, right, bottom, v.layout);
}

void drawNotice(const std::string& text, const ViewLayoutState& layout)
{
    const PlainColours plain;
    // A band whose top is the window's: placed at the bottom of a rectangle as high as the band.
    const float W = float(layout.viewportWidth);
    ReadoutLine line = placeReadout(text, 0.0f, W, 0.0f);
    const float bandHeight = -line.bandTop;
    line.bandTop = 0.0f;
    drawReadoutLine(line, 0.0f, W, bandHeight, layout);
}
