// The help over the four-view area; see HelpOverlay.h.
#include "HelpOverlay.h"

#include "../view/Crosshair.h"
#include "../view/ViewLayout.h"
#include "GpuResources.h"

#include <GL/freeglut.h>

#include <algorithm>

namespace {

// The larger font where every line fits the area's height, else the smaller.
void* const HELP_FONTS[2] = {GLUT_BITMAP_HELVETICA_12, GLUT_BITMAP_HELVETICA_10};
const float MARGIN = 16.0f;         // pixels from the area's edges to the text
const float LEAST_MARGIN = 4.0f;    // above and below, where the lines need the room
const float ACTION_COLUMN = 150.0f; // pixels from the text's left edge to the actions
const float BACKDROP_ALPHA = 0.85f;

void* font = HELP_FONTS[0]; // the one of the help being drawn

void text(float x, float y, const char* string)
{
    glRasterPos2f(x, y);
    glutBitmapString(font, reinterpret_cast<const unsigned char*>(string));
}

// The height the help's lines take in lines of the font: every row, half a line before each
// heading but the first, and the slice lines' colours half a line below the rows.
float linesOf(const std::vector<HelpRow>& rows)
{
    float lines = float(rows.size()) + 1.5f;
    for (std::size_t i = 1; i < rows.size(); ++i)
        lines += rows[i].action ? 0.0f : 0.5f;
    return lines;
}

} // namespace

void drawHelpOverlay(const std::vector<HelpRow>& rows, int W, int H)
{
    const PlainColours plain;
    // The colour and the raster position; the blending has a scope of its own.
    glPushAttrib(GL_CURRENT_BIT);
    const float w = float(W), h = float(viewsHeightExact(H));
    {
        const BlendScope blend;
        glColor4f(0.0f, 0.0f, 0.0f, BACKDROP_ALPHA);
        glRectf(0.0f, 0.0f, w, h);
    }

    // The larger font where every line fits the area's height, else the smaller; rows two pixels
    // apart, closer where that is what it takes to fit (never closer than the font's own height).
    const float lines = linesOf(rows);
    const auto fits = [&](void* f) { return 2.0f * MARGIN + glutBitmapHeight(f) * lines <= h; };
    font = fits(HELP_FONTS[0]) ? HELP_FONTS[0] : HELP_FONTS[1];
    const float height = float(glutBitmapHeight(font));
    const float line = std::clamp((h - 2.0f * MARGIN) / lines, height, height + 2.0f);
    // The margins above and below give way before the lines leave the area.
    const float top = std::clamp((h - line * lines) / 2.0f, LEAST_MARGIN, MARGIN);
    float y = top + line;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const HelpRow& row = rows[i];
        if (!row.action) {
            // A heading, set off from the rows above.
            y += i > 0 ? line / 2.0f : 0.0f;
            glColor3f(0.6f, 0.8f, 1.0f);
            text(MARGIN, y, row.input);
        } else {
            glColor3f(1.0f, 1.0f, 1.0f);
            text(MARGIN + 8.0f, y, row.input);
            glColor3f(0.85f, 0.85f, 0.85f);
            text(MARGIN + ACTION_COLUMN, y, row.action);
        }
        y += line;
    }

    // What the slice lines' colours stand for, each name in its colour.
    y += line / 2.0f;
    glColor3f(1.0f, 1.0f, 1.0f);
    text(MARGIN, y, "Slice lines:");
    float x = MARGIN + ACTION_COLUMN;
    for (const auto& [view, name] : {std::pair{TopView, "TOP's slice"},
                                     {SideView, "SIDE's slice"},
                                     {FrontView, "FRONT's slice"}}) {
        const LineColour c = sliceColour(view);
        glColor3f(c.r, c.g, c.b);
        text(x, y, name);
        x += float(glutBitmapLength(font, reinterpret_cast<const unsigned char*>(name))) + 12.0f;
    }
    // Mesa gathers bitmap text and draws it later, with the program current then: draw it now,
    // while the plain colours are in force.
    glFlush();
    glPopAttrib();
}
