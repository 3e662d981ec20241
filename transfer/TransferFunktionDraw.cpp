// Transfer function: construction and the editor's two display lists, which need GL. Window
// pixels of the drawing area, y down; the lists are replayed in the pixel projection.
#include "TransferFunktion.h"

#include "HistogramColumns.h"

#include <GL/glew.h>

#include <algorithm>
#include <iterator>

namespace {

// The plot area gets one texture unit per 20 pixels: a plot 480 pixels wide has s = 24.
const double PIXELS_PER_TEXCOORD = 20.0; // the plot area's texture coordinates
// The dark bar spans at most 10 height units below the logarithmic height L.
const int LOG_BAR_UNITS = 10;            // the logarithmic bar shows its top units only
const float LOG_GREY = 0.4f;
const float LINEAR_GREY = 0.2f;
const float MARKER_ALPHA = 0.7f;

void setColour(const Farbe& farbe, float alpha)
{
    glColor4f(farbe.redFloat(), farbe.greenFloat(), farbe.blueFloat(), alpha);
}

void vertexLine(int x0, int y0, int x1, int y1)
{
    glVertex2i(x0, y0);
    glVertex2i(x1, y1);
}

} // namespace

// Both display list names are generated here, so a GL context must be current at construction.
// Every dirty flag starts true, so the first draw compiles both lists.
TransferFunktion::TransferFunktion()
    : histogram(nullptr), width(500), height(300), maxDichte(4096), marginLeft(10),
      marginRight(10), marginTop(10), marginBottom(10), background(200, 200, 200, 255), posX(0),
      posY(0), punktSize(10), histogramList(glGenLists(1)), punkteList(glGenLists(1)),
      lutDirty(true), punkteDirty(true), histogramDirty(true)
{
    punkte.push_back(TransferFunktionPunkt(Farbe(0, 0, 0, 0), 0));
    punkte.push_back(TransferFunktionPunkt(Farbe(255, 255, 255, 255), maxDichte));
    sortPunkte();
}

unsigned int TransferFunktion::drawHistogram()
{
    // The list compiled earlier is reused until histogramDirty is set again.
    if (!histogramDirty)
        return histogramList;
    histogramDirty = false;
    // With posX 0, width 500 and margins of 10, the plot runs from left 10 to right 490.
    const int left = posX + marginLeft, right = posX + width - marginRight;
    const int top = posY + marginTop, bottom = posY + height - marginBottom;

    glNewList(histogramList, GL_COMPILE);
    glBegin(GL_QUADS);
    setColour(background, background.alfaFloat());
    glVertex2i(posX, posY);
    glVertex2i(posX + width, posY);
    glVertex2i(posX + width, posY + height);
    glVertex2i(posX, posY + height);
    // This quad goes into the same GL_QUADS batch as the background: it is white, with texture
    // coordinates running from (0, 0) at the top left to (s, t).
    if (hasPlotArea()) {
        // The plot area, one pixel larger on each side.
        const float s = float(plotWidth() / PIXELS_PER_TEXCOORD);
        const float t = float(plotHeight() / PIXELS_PER_TEXCOORD);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2i(left - 1, top - 1);
        glTexCoord2f(0.0f, t);
        glVertex2i(left - 1, bottom + 1);
        glTexCoord2f(s, t);
        glVertex2i(right + 1, bottom + 1);
        glTexCoord2f(s, 0.0f);
        glVertex2i(right + 1, top - 1);
    }
    glEnd();

    if (hasPlotArea()) {
        glBegin(GL_LINES);
        if (histogram) {
            // There is one column per plot pixel, placed at x = left + col; empty columns draw
            // nothing.
            const HistogramColumns columns = histogramColumns(*histogram, maxDichte, plotWidth());
            for (std::size_t col = 0; col < columns.sums.size(); ++col) {
                const std::int64_t sum = columns.sums[col];
                if (sum == 0)
                    continue;
                const int x = left + int(col);
                // Bar heights are on the opacity scale, and alfaToY turns them into pixels. With L
                // = 200, the dark bar runs from 190 to 200.
                const int L = logarithmicHeight(sum, columns.max);
                glColor4f(LOG_GREY, LOG_GREY, LOG_GREY, 1.0f);
                // The max keeps the dark bar from going below 0 when L is under 10.
                vertexLine(x, alfaToY(std::max(L - LOG_BAR_UNITS, 0)), x, alfaToY(L));
                glColor4f(LINEAR_GREY, LINEAR_GREY, LINEAR_GREY, 1.0f);
                vertexLine(x, alfaToY(0), x, alfaToY(linearHeight(sum, columns.max)));
            }
        }
        // This black frame lies one pixel outside the plot, around the white quad.
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        vertexLine(left, top - 1, left, bottom + 1);
        vertexLine(left, bottom + 1, right + 1, bottom + 1);
        vertexLine(right + 1, bottom + 1, right + 1, top);
        vertexLine(right + 1, top, left, top);
        glEnd();
    }
    glEndList();
    return histogramList;
}

unsigned int TransferFunktion::drawPunkte()
{
    // As with the histogram, the compiled list is reused until punkteDirty is set again.
    if (!punkteDirty)
        return punkteList;
    punkteDirty = false;

    glNewList(punkteList, GL_COMPILE);
    if (hasPlotArea()) {
        // low is the y of opacity 0 and high the y of opacity 255; the band spans between them.
        const int low = alfaToY(0), high = alfaToY(255);
        // Colour band: each point's colour, opaque at the top, fading out toward the bottom.
        glBegin(GL_QUADS);
        // Each pair of neighbouring points gives one quad. The points are sorted, so the quads run
        // left to right without overlapping.
        for (auto prev = punkte.begin(), cur = std::next(prev); cur != punkte.end(); prev = cur++) {
            const int x0 = dichteToX(prev->dichte), x1 = dichteToX(cur->dichte);
            // The vertex colours are interpolated: the colour blends between the two points across
            // the quad, and alpha runs from 0 at low to 1 at high.
            setColour(prev->farbe, 0.0f);
            glVertex2i(x0, low);
            setColour(prev->farbe, 1.0f);
            glVertex2i(x0, high);
            setColour(cur->farbe, 1.0f);
            glVertex2i(x1, high);
            setColour(cur->farbe, 0.0f);
            glVertex2i(x1, low);
        }
        glEnd();

        // Markers from the last to the first, so that the lowest density lies on top, as
        // findPunkt picks it.
        const int r = punktSize;
        // Drawing in reverse order puts the lowest density last, so its marker ends up on top.
        for (auto p = punkte.rbegin(); p != punkte.rend(); ++p) {
            // The diamond is centred on the point, with corners r pixels away: r = 10 makes it 20
            // pixels wide.
            const int px = dichteToX(p->dichte), py = alfaToY(p->farbe.alfa);
            glBegin(GL_QUADS);
            setColour(p->farbe, MARKER_ALPHA);
            glVertex2i(px - r, py);
            glVertex2i(px, py + r);
            glVertex2i(px + r, py);
            glVertex2i(px, py - r);
            glEnd();
            glBegin(GL_LINES);
            // The outline uses the inverse colour, so a red marker (1, 0, 0) is outlined in cyan
            // (0, 1, 1).
            glColor4f(1.0f - p->farbe.redFloat(), 1.0f - p->farbe.greenFloat(),
                      1.0f - p->farbe.blueFloat(), 1.0f);
            vertexLine(px - r, py, px, py + r);
            vertexLine(px, py + r, px + r, py);
            vertexLine(px + r, py, px, py - r);
            vertexLine(px, py - r, px - r, py);
            glEnd();
        }

        // Opacity curve through the points.
        glBegin(GL_LINES);
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        // One black segment joins each point to the one before it, at their opacities.
        for (auto prev = punkte.begin(), cur = std::next(prev); cur != punkte.end(); prev = cur++)
            vertexLine(dichteToX(cur->dichte), alfaToY(cur->farbe.alfa), dichteToX(prev->dichte),
                       alfaToY(prev->farbe.alfa));
        glEnd();
    }
    glEndList();
    return punkteList;
}
