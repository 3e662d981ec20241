// The pointer's readout line and the orientation letters in the frame: the line shows in the
// slice view under the pointer and goes when the pointer leaves the view or the window; moving
// over the slice views runs no ray-cast pass; the letters show for a scan and not for a ".dat".
#include "../../app/Application.h"
#include "../../app/MainWindow.h"
#include "../../app/OpenDataSet.h"
#include "../../app/PointerHandlers.h"
#include "../../render/Display.h"
#include "../../tools/Phantom.h"
#include "../../tools/ScanWriter.h"
#include "../../view/Pointer.h"
#include "../../view/RayCast.h"
#include "../../view/ViewLayout.h"
#include "../../view/ViewState.h"
#include "../ConsoleCapture.h"
#include "GlEnvironment.h"

#include <GL/freeglut.h>

#include <cmath>

namespace {

const int W = 768 - PANEL_WIDTH; // drawing area of the 768 x 768 test window
const int H = 768;

// Samples of 2000 throughout: the default transfer function shows them mid-grey, so white and
// yellow pixels are text.
const std::uint16_t GREY = 2000;

class Readout : public GlTest {
protected:
    void openDat()
    {
        const std::string path = ::testing::TempDir() + "readout.dat";
        ASSERT_TRUE(writeDatFile(path, 16, 16, 16, std::vector<std::uint16_t>(16 * 16 * 16, GREY)));
        open(path);
    }
    void openScan()
    {
        const std::vector<std::uint16_t> values(16 * 16 * 16, GREY);
        ScanImage image;
        image.size = {16, 16, 16};
        image.values = values.data();
        const std::string path = ::testing::TempDir() + "readout.nii";
        ASSERT_TRUE(writeScanFile(path, image));
        open(path);
    }
    void open(const std::string& path)
    {
        const ConsoleCapture console;
        openDataFile(path);
        app.viewer.rayCast.renderRequested = false;
    }
    // The pointer callbacks draw a frame each, into the bound target.
    void moveTo(int x, int y)
    {
        const ConsoleCapture console;
        pointerMotion(x, y);
    }
    void leaveWindow()
    {
        const ConsoleCapture console;
        pointerEntry(GLUT_LEFT);
        display();
    }

    OffscreenTarget target{W, H};
};

// Pixels of a colour in a rectangle of the drawing area (y down), exact to the target's bits.
int pixelsOf(float r, float g, float b, const ViewRect& rect)
{
    int count = 0;
    for (int y = int(rect.top); y < int(rect.bottom); ++y)
        for (int x = int(rect.left); x < int(rect.right); ++x) {
            const Rgba c = readRgba(x, H - 1 - y);
            const float tolerance = 1.5f / 255.0f;
            count += std::fabs(c.r - r) < tolerance && std::fabs(c.g - g) < tolerance &&
                     std::fabs(c.b - b) < tolerance;
        }
    return count;
}

// The lowest 20 rows of a view: where its readout line goes.
ViewRect bottomBand(ViewId view, bool maximised = false)
{
    ViewRect rect = viewRect(view, maximised, W, H);
    rect.top = rect.bottom - 20.0f;
    return rect;
}

std::vector<Rgba> pixelsIn(const ViewRect& rect)
{
    std::vector<Rgba> pixels;
    for (int y = int(rect.top); y < int(rect.bottom); ++y)
        for (int x = int(rect.left); x < int(rect.right); ++x)
            pixels.push_back(readRgba(x, H - 1 - y));
    return pixels;
}

int differing(const std::vector<Rgba>& a, const std::vector<Rgba>& b)
{
    int count = 0;
    for (std::size_t n = 0; n < a.size(); ++n)
        count += a[n].r != b[n].r || a[n].g != b[n].g || a[n].b != b[n].b;
    return count;
}

int whiteIn(const ViewRect& rect)
{
    return pixelsOf(1.0f, 1.0f, 1.0f, rect);
}

} // namespace

TEST_F(Readout, TheLineShowsInTheViewUnderThePointerAndGoesWhenItLeaves)
{
    openScan();
    const ViewRect top = viewRect(TopView, false, W, H);
    const int x = int(top.left + top.right) / 2, y = int(top.top + top.bottom) / 2;
    moveTo(x, y);
    EXPECT_GT(whiteIn(bottomBand(TopView)), 50);
    EXPECT_EQ(whiteIn(bottomBand(SideView)), 0);
    EXPECT_EQ(whiteIn(bottomBand(FrontView)), 0);

    // Into SIDE: the line moves there.
    const ViewRect side = viewRect(SideView, false, W, H);
    moveTo(int(side.left + side.right) / 2, int(side.top + side.bottom) / 2);
    EXPECT_EQ(whiteIn(bottomBand(TopView)), 0);
    EXPECT_GT(whiteIn(bottomBand(SideView)), 50);

    // Over the 3D view, and out of the window: none.
    moveTo(W * 3 / 4, y);
    for (ViewId view : {TopView, SideView, FrontView})
        EXPECT_EQ(whiteIn(bottomBand(view)), 0) << "view " << view;
    moveTo(x, y);
    leaveWindow();
    EXPECT_EQ(whiteIn(bottomBand(TopView)), 0);

    // An enlarged view shows it along its own bottom.
    app.viewer.views.maximisedView = FrontView;
    moveTo(x, y);
    EXPECT_GT(whiteIn(bottomBand(FrontView, true)), 50);

    // The help covers the views, and no line is drawn over it.
    app.viewer.views.maximisedView = NoView;
    app.viewer.views.helpShown = true;
    leaveWindow();
    const std::vector<Rgba> helpAlone = pixelsIn(bottomBand(TopView));
    moveTo(x, y);
    EXPECT_EQ(differing(helpAlone, pixelsIn(bottomBand(TopView))), 0);
}

TEST_F(Readout, TheEditorStripShowsTheDensityUnderThePointer)
{
    openDat();
    const StripRect strip = editorStrip(W, H);
    const ViewRect band = {float(strip.x), float(strip.x + strip.width),
                           float(strip.y + strip.height - 20), float(strip.y + strip.height)};
    leaveWindow(); // a frame without the line
    const std::vector<Rgba> without = pixelsIn(band);
    moveTo(strip.x + strip.width / 2, strip.y + strip.height / 2);
    EXPECT_GT(differing(without, pixelsIn(band)), 200);
    leaveWindow();
    EXPECT_EQ(differing(without, pixelsIn(band)), 0);
}

TEST_F(Readout, MovingOverTheSliceViewsRunsNoRayCastPass)
{
    openScan();
    app.viewer.rayCast.renderRequested = false;
    const long before = app.viewer.rayCast.passesRun;
    for (int step = 0; step < 40; ++step) {
        const ViewId view = step % 3 == 0 ? TopView : step % 3 == 1 ? SideView : FrontView;
        const ViewRect rect = viewRect(view, false, W, H);
        moveTo(int(rect.left) + 5 + 6 * step, int(rect.top) + 5 + 4 * step);
    }
    EXPECT_EQ(app.viewer.rayCast.passesRun, before);
    EXPECT_FALSE(app.viewer.rayCast.renderRequested);
    // A pending request, for contrast: the next motion's frame runs its pass.
    app.viewer.rayCast.refinementCounter = 10.0f;
    requestRender(app.viewer.rayCast, REFINE_ONCE);
    moveTo(W * 3 / 4, 100);
    EXPECT_EQ(app.viewer.rayCast.passesRun, before + 1);
}

TEST_F(Readout, LettersAtTheEdgesOfAScanAndNoneForADat)
{
    // The middle of each edge of each view, 16 pixels deep; the bottom one's letter stands
    // above the readout line's place.
    const auto edges = [](ViewId view, bool maximised) {
        const ViewRect r = viewRect(view, maximised, W, H);
        const float mx = 0.5f * (r.left + r.right), my = 0.5f * (r.top + r.bottom);
        return std::vector<ViewRect>{{r.left, r.left + 16, my - 10, my + 10},
                                     {r.right - 16, r.right, my - 10, my + 10},
                                     {mx - 10, mx + 10, r.top, r.top + 16},
                                     {mx - 10, mx + 10, r.bottom - 40, r.bottom}};
    };
    struct Row {
        const char* data;
        bool oriented;
    };
    for (const Row row : {Row{"a scan", true}, Row{"a .dat", false}}) {
        SCOPED_TRACE(row.data);
        row.oriented ? openScan() : openDat();
        for (ViewId maximised : {NoView, TopView, SideView, FrontView}) {
            app.viewer.views.maximisedView = maximised;
            leaveWindow();
            for (ViewId view : {TopView, SideView, FrontView}) {
                if (maximised != NoView && maximised != view)
                    continue;
                for (const ViewRect& edge : edges(view, maximised != NoView)) {
                    SCOPED_TRACE(::testing::Message()
                                 << "view " << view << " enlarged " << maximised << " at "
                                 << edge.left << ", " << edge.top);
                    const int yellow = pixelsOf(1.0f, 1.0f, 0.0f, edge);
                    if (row.oriented)
                        EXPECT_GT(yellow, 5);
                    else
                        EXPECT_EQ(yellow, 0);
                }
            }
        }
    }
}
