// The editor strip's two display lists; see EditorLists.h. Window pixels of the drawing area,
// y down.
#include "EditorLists.h"

#include "../transfer/HistogramColumns.h"
#include "../transfer/TransferFunktion.h"

#include <GL/glew.h>

#include <algorithm>
#include <iterator>

namespace {

const Farbe BACKGROUND(200, 200, 200, 255); // fill of the editor rectangle
// The texture coordinate grows by one every 20 pixels: a plot area 200 pixels wide gets s = 10.
const double PIXELS_PER_TEXCOORD = 20.0;    // the plot area's texture coordinates
// The logarithmic bar spans only from L - 10 (clamped at 0) up to L, not from the baseline.
const int LOG_BAR_UNITS = 10;               // the logarithmic bar shows its top units only
const float LOG_GREY = 0.4f;
const float LINEAR_GREY = 0.2f;
const float MARKER_ALPHA = 0.7f;

// What each list was last compiled from.
struct Compiled {
    // Display list names, generated on the first update and reused after; 0 until then.
    GLuint histogramList = 0, punkteList = 0;
    // Forces the first histogram compile even when the geometry and histogram equal the defaults
    // held here.
    bool histogramMade = false;
    EditorGeometry histogramGeometry, punkteGeometry;
    std::vector<std::int64_t> histogram;
    std::uint64_t punkteVersion = 0; // 0: none yet, as no table has it
    // Counts every compile of either list; returned with the names so a caller can tell whether
    // anything was recompiled.
    std::uint64_t compilations = 0;
} compiled;

void setColour(const Farbe& farbe, float alpha)
{
    // Alpha comes separately, so a point's colour can be drawn with an alpha other than its own.
    glColor4f(farbe.redFloat(), farbe.greenFloat(), farbe.blueFloat(), alpha);
}

void vertexLine(int x0, int y0, int x1, int y1)
{
    glVertex2i(x0, y0);
    glVertex2i(x1, y1);
}

void compileHistogram(GLuint list, const EditorGeometry& g,
                      const std::vector<std::int64_t>& histogram)
{
    const int left = g.plotLeft(), right = g.plotRight();
    const int top = g.plotTop(), bottom = g.plotBottom();

    // Records the editor background, the white plot area and, per pixel column, the histogram bars
    // and the plot's black frame; GL_COMPILE only stores them for later calls.
    glNewList(list, GL_COMPILE);
    glBegin(GL_QUADS);
    setColour(BACKGROUND, BACKGROUND.alfaFloat());
    glVertex2i(g.posX, g.posY);
    glVertex2i(g.posX + g.width, g.posY);
    glVertex2i(g.posX + g.width, g.posY + g.height);
    glVertex2i(g.posX, g.posY + g.height);
    if (g.hasPlotArea()) {
        // The plot area, one pixel larger on each side.
        const float s = float(g.plotWidth() / PIXELS_PER_TEXCOORD);
        const float t = float(g.plotHeight() / PIXELS_PER_TEXCOORD);
        // The white quad carries texture coordinates, so a texture enabled when the list is called
        // shows on the plot area.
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

    if (g.hasPlotArea()) {
        glBegin(GL_LINES);
        // histogramColumns folds the histogram into one sum per plot pixel column, up to
        // maxDichte, with the largest sum; a column summing to 0 draws nothing.
        const HistogramColumns columns = histogramColumns(histogram, g.maxDichte, g.plotWidth());
        for (std::size_t col = 0; col < columns.sums.size(); ++col) {
            const std::int64_t sum = columns.sums[col];
            if (sum == 0)
                continue;
            const int x = left + int(col);
            const int L = logarithmicHeight(sum, columns.max);
            // The lighter logarithmic bar is drawn first and the darker linear bar from alpha 0
            // after it, so where they overlap the linear one shows.
            glColor4f(LOG_GREY, LOG_GREY, LOG_GREY, 1.0f);
            vertexLine(x, g.alfaToY(std::max(L - LOG_BAR_UNITS, 0)), x, g.alfaToY(L));
            glColor4f(LINEAR_GREY, LINEAR_GREY, LINEAR_GREY, 1.0f);
            vertexLine(x, g.alfaToY(0), x, g.alfaToY(linearHeight(sum, columns.max)));
        }
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        vertexLine(left, top - 1, left, bottom + 1);
        vertexLine(left, bottom + 1, right + 1, bottom + 1);
        vertexLine(right + 1, bottom + 1, right + 1, top);
        vertexLine(right + 1, top, left, top);
        glEnd();
    }
    glEndList();
}

void compilePunkte(GLuint list, const EditorGeometry& g,
                   const std::list<TransferFunktionPunkt>& punkte)
{
    glNewList(list, GL_COMPILE);
    if (g.hasPlotArea()) {
        const int low = g.alfaToY(0), high = g.alfaToY(255);
        // Colour band: each point's colour, opaque at the top, fading out toward the bottom.
        glBegin(GL_QUADS);
        // Each pair of neighbouring points gives one quad: colour interpolated along x between
        // their two colours and along y from transparent at alpha 0 to opaque at alpha 255.
        for (auto prev = punkte.begin(), cur = std::next(prev); cur != punkte.end(); prev = cur++) {
            const int x0 = g.dichteToX(prev->dichte), x1 = g.dichteToX(cur->dichte);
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
        const int r = g.punktSize;
        for (auto p = punkte.rbegin(); p != punkte.rend(); ++p) {
            const int px = g.dichteToX(p->dichte), py = g.alfaToY(p->farbe.alfa);
            glBegin(GL_QUADS);
            // A diamond of half-width punktSize at the point's density and opacity, filled at 0.7
            // alpha and outlined in the inverse of its colour so it stands out from its own band.
            setColour(p->farbe, MARKER_ALPHA);
            glVertex2i(px - r, py);
            glVertex2i(px, py + r);
            glVertex2i(px + r, py);
            glVertex2i(px, py - r);
            glEnd();
            glBegin(GL_LINES);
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
        for (auto prev = punkte.begin(), cur = std::next(prev); cur != punkte.end(); prev = cur++)
            vertexLine(g.dichteToX(cur->dichte), g.alfaToY(cur->farbe.alfa),
                       g.dichteToX(prev->dichte), g.alfaToY(prev->farbe.alfa));
        glEnd();
    }
    glEndList();
}

} // namespace

// Recompiles a list only when its inputs changed: the histogram list on a new geometry or
// histogram (a copy is kept to compare against), the point list on a new geometry or lookup table
// version. The names come from glGenLists on the first call, so a GL context must be current.
EditorListNames updateEditorLists(const TransferFunktion& transferFunction,
                                  const std::vector<std::int64_t>& histogram)
{
    Compiled& c = compiled;
    // Both names are generated together, so testing one tells whether either exists.
    if (c.histogramList == 0) {
        c.histogramList = glGenLists(1);
        c.punkteList = glGenLists(1);
    }
    const EditorGeometry& geometry = transferFunction.getGeometry();
    if (!c.histogramMade || geometry != c.histogramGeometry || histogram != c.histogram) {
        compileHistogram(c.histogramList, geometry, histogram);
        c.histogramMade = true;
        c.histogramGeometry = geometry;
        c.histogram = histogram;
        ++c.compilations;
    }
    const std::uint64_t version = transferFunction.getLookupTableVersion();
    // A new lookup table version is taken as a change of the points, so markers, band and curve
    // are recompiled.
    if (geometry != c.punkteGeometry || version != c.punkteVersion) {
        compilePunkte(c.punkteList, geometry, transferFunction.getPunkte());
        c.punkteGeometry = geometry;
        c.punkteVersion = version;
        ++c.compilations;
    }
    return {c.histogramList, c.punkteList, c.compilations};
}

EditorListNames currentEditorLists()
{
    // The names and count as they stand, with no compiling; the names are 0 before the first
    // updateEditorLists.
    return {compiled.histogramList, compiled.punkteList, compiled.compilations};
}
