// The measurements and their handles; their geometry comes from MeasurementState.h and their
// texts from MeasurementText.h.
#include "MeasurementDraw.h"

#include "../view/MeasurementText.h"
#include "../view/SlicePointer.h"
#include "../view/Viewer.h"
#include "../volume/Volume.h"
#include "CrosshairDraw.h"
#include "GlScopes.h"
#include "GpuResources.h"
#include "ReadoutDraw.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const float TEXT_LINE = 14.0f; // between the lines of a measurement's figures, pixels

// The measurement's line or outline, and its figures right of it; where they would leave the view
// there, left of it, or where neither side holds them, along the view's right edge.
void drawMeasurement(const Measurement& m, const PlaneView& plane, const ScanGeometry& geometry)
{
    const MeasurementShape shape = measurementShape(m, plane);
    const LineColour c = MEASUREMENT_COLOUR;
    glColor3f(c.r, c.g, c.b);
    glBegin(GL_LINE_STRIP);
    for (int n = 0; n < shape.points; ++n)
        glVertex2f(shape.point[std::size_t(n)].x, shape.point[std::size_t(n)].y);
    glEnd();
    const std::vector<std::string> label = measurementLabel(m, geometry);
    float width = 0.0f;
    for (const std::string& line : label)
        width = std::max(width, shadowedTextWidth(line));
    float x = shape.text.x;
    if (x + width > plane.rect.right)
        x = shape.textEnd - width >= plane.rect.left
                ? shape.textEnd - width
                : std::max(plane.rect.left, plane.rect.right - width);
    float baseline = shape.text.y;
    for (const std::string& line : label) {
        drawShadowedText(line, x, baseline, c.r, c.g, c.b);
        baseline += TEXT_LINE;
    }
}

} // namespace

void drawMeasurements(const Viewer& viewer, ViewId maximised, int W, int H)
{
    const MeasurementState& state = viewer.measurements;
    if (state.items.empty())
        return;
    const Volume& volume = *viewer.volume;
    const SampleIndex count = {volume.getWidth(), volume.getHeight(), volume.getDepth()};
    const PlainColours plain;
    const ColourScope colour;
    for (ViewId view : {TopView, SideView, FrontView}) {
        if (maximised != NoView && maximised != view)
            continue;
        const ViewRect rect = viewRect(view, maximised == view, W, H);
        const PlaneView plane = planeViewOf(viewer, view, rect);
        const ScissorScope cut = scissorTo(rect, viewer.layout);
        for (const Measurement& m : state.items)
            if (shownOn(m, plane, count))
                drawMeasurement(m, plane, volume.getScanGeometry());
        // The text is drawn before the scissor goes.
        glFlush();
    }
}

void drawMeasurementHandles(const Viewer& viewer)
{
    const PointerState& p = viewer.pointer;
    const bool dragging = p.measuringView != NoView;
    const ViewId view = dragging ? p.measuringView : sliceViewUnderPointer(viewer);
    std::optional<MeasurementHit> near;
    if (dragging)
        near = MeasurementHit{p.measuringIndex, WHOLE_MEASUREMENT};
    else if (p.pointerInWindow)
        near = measurementUnderPointer(viewer, view, p.pointerX, p.pointerY, HANDLE_SHOWN_NEAR);
    if (!near || near->index >= viewer.measurements.items.size())
        return;
    const PlainColours plain;
    const ColourScope colour;
    const MeasurementShape shape =
        measurementShape(viewer.measurements.items[near->index], shownPlane(viewer, view));
    for (int n = 0; n < shape.grips; ++n)
        drawHandle(shape.grip[std::size_t(n)], MEASUREMENT_COLOUR);
}
