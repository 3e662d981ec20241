// The editor strip as the display draws it, probed in the drawing area of the 768 x 768 test
// window (528 x 768): strip y 614..766, plot area x 10..518, y 624..757 (opacity 255..0).
#include "../../app/Application.h"
#include "../../app/OpenDataSet.h"
#include "../../core/AppState.h"
#include "../../render/DerivedData.h"
#include "../../render/EditorLists.h"
#include "../../render/EditorStrip.h"
#include "../../render/GpuResources.h"
#include "../../render/ShaderProgram.h"
#include "../../tools/Phantom.h"
#include "../../transfer/HistogramColumns.h"
#include "../../transfer/TransferFunktion.h"
#include "../../view/RayCast.h"
#include "../../view/ViewLayout.h"
#include "../../volume/Volume.h"
#include "../ConsoleCapture.h"
#include "GlEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const int W = 768 - PANEL_WIDTH;
const int H = 768;
const int PLOT_TOP = 624, PLOT_BOTTOM = 757; // opacity 255 and 0
const float TOLERANCE = 4.0f / 255.0f;       // RGBA8, and the band's interpolated alpha
const float BACKGROUND = 200.0f / 255.0f;

bool paintWhite(Farbe& farbe)
{
    farbe.red = farbe.green = farbe.blue = 255;
    return true;
}

bool paintRed(Farbe& farbe)
{
    farbe.red = 255;
    farbe.green = farbe.blue = 0;
    return true;
}

// The band's opacity at the centre of pixel row y: 1 at the plot's top, 0 at its bottom.
float bandAlpha(int y)
{
    return (PLOT_BOTTOM - (y + 0.5f)) / float(PLOT_BOTTOM - PLOT_TOP);
}

::testing::AssertionResult near(const Rgba& got, float r, float g, float b)
{
    if (std::fabs(got.r - r) > TOLERANCE || std::fabs(got.g - g) > TOLERANCE ||
        std::fabs(got.b - b) > TOLERANCE)
        return ::testing::AssertionFailure() << "want " << r << ' ' << g << ' ' << b << " got "
                                             << got.r << ' ' << got.g << ' ' << got.b;
    return ::testing::AssertionSuccess();
}

class EditorStrip : public GlTest {
protected:
    // The strip alone over a black drawing area, read back whole.
    void draw()
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        updateDerivedData(app.viewer, false); // the lists, as every frame brings them up to date
        drawEditorStrip(app.viewer);
        strip.resize(std::size_t(W) * H);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_FLOAT, strip.data());
    }

    // The colour at a pixel of the drawing area, y down, from the last read of the strip.
    Rgba at(int x, int y) const { return strip[std::size_t(H - 1 - y) * W + x]; }

    // Recolours the marker at the given density and opacity through the colour dialog.
    void paint(int dichte, int alfa, FarbeChooser chooser)
    {
        app.transfer->setFarbeChooser(chooser);
        ASSERT_TRUE(app.transfer->editFarbe(app.transfer->getGeometry().dichteToX(dichte),
                                            app.transfer->getGeometry().alfaToY(alfa)));
    }

    OffscreenTarget target{W, H};
    std::vector<Rgba> strip;
};

} // namespace

TEST_F(EditorStrip, BeforeADataSetAWhitePlotInABlackFrameOnTheBackground)
{
    paint(0, 0, paintWhite); // a white band: the plot area shows as it is
    useShaderMode(LookupMode);
    glActiveTexture(GL_TEXTURE0 + LUT_UNIT);
    draw();

    // The background's margin around the plot area.
    const int margin[][2] = {{2, 690}, {525, 690}, {300, 616}, {300, 765}, {2, 616}};
    for (const auto& p : margin)
        EXPECT_TRUE(near(at(p[0], p[1]), BACKGROUND, BACKGROUND, BACKGROUND))
            << p[0] << ", " << p[1];
    // No bars: all of the plot area away from the two markers and the opacity curve (the
    // diagonal from the first marker to the last) is white; the curve is black.
    int notWhite = 0, curve = 0;
    for (int y = PLOT_TOP + 1; y < PLOT_BOTTOM; ++y)
        for (int x = 30; x < 495; ++x) {
            const float curveY = PLOT_BOTTOM - (x - 10) * float(PLOT_BOTTOM - PLOT_TOP) / (W - 20);
            if (std::fabs(y + 0.5f - curveY) < 2.0f)
                curve += near(at(x, y), 0, 0, 0);
            else
                notWhite += !near(at(x, y), 1.0f, 1.0f, 1.0f);
        }
    EXPECT_EQ(notWhite, 0);
    EXPECT_GE(curve, 495 - 30);
    // The frame's bottom and right edges, one pixel outside the plot area.
    for (int x : {100, 300})
        EXPECT_TRUE(near(at(x, 757), 0, 0, 0) || near(at(x, 758), 0, 0, 0)) << x;
    for (int y : {650, 700})
        EXPECT_TRUE(near(at(518, y), 0, 0, 0) || near(at(519, y), 0, 0, 0)) << y;

    // The step leaves the state it found.
    GLint program = 0, unit = 0, bound = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(currentShaderMode(), LookupMode);
    EXPECT_EQ(GLuint(program), programOfMode(LookupMode));
    EXPECT_EQ(unit, GL_TEXTURE0 + LUT_UNIT);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glActiveTexture(GL_TEXTURE0 + PATTERN_UNIT);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), gpu.patternTexture);
}

TEST_F(EditorStrip, LinearBarsFromTheBottomLogarithmicTopsAbove)
{
    // 1000 samples of 0 and 10 of 1001: the second column holds a hundredth of the fullest.
    std::vector<std::uint16_t> samples(1000, 0);
    samples.insert(samples.end(), 10, 1001);
    const std::string path = ::testing::TempDir() + "strip.dat";
    ASSERT_TRUE(writeDatFile(path, 101, 10, 1, samples));
    {
        const ConsoleCapture console;
        openDataFile(path);
    }
    paint(0, 0, paintWhite);
    draw();

    const HistogramColumns columns = histogramColumns(*app.volume->getHistogram(), 4096, W - 20);
    const auto column = std::find(columns.sums.begin(), columns.sums.end(), 10);
    ASSERT_NE(column, columns.sums.end());
    const int x = 10 + int(column - columns.sums.begin());
    const int linearTop = app.transfer->getGeometry().alfaToY(linearHeight(10, columns.max));
    const int L = logarithmicHeight(10, columns.max);
    const int logMiddle = app.transfer->getGeometry().alfaToY(L - 5);
    ASSERT_LT(logMiddle + 10, linearTop);

    // The bar is one pixel wide, on one side of its x.
    const int bar = near(at(x, logMiddle), 1, 1, 1) ? x - 1 : x;
    const float a = bandAlpha(logMiddle), b = bandAlpha(PLOT_BOTTOM - 1);
    EXPECT_TRUE(near(at(bar, logMiddle), 0.4f + 0.6f * a, 0.4f + 0.6f * a, 0.4f + 0.6f * a));
    EXPECT_TRUE(near(at(bar, PLOT_BOTTOM - 1), 0.2f + 0.8f * b, 0.2f + 0.8f * b, 0.2f + 0.8f * b));
    EXPECT_TRUE(near(at(bar, (logMiddle + linearTop) / 2), 1, 1, 1)); // between the two bars
    EXPECT_TRUE(near(at(bar, app.transfer->getGeometry().alfaToY(L + 3)), 1, 1,
                     1)); // above the log top
    for (int beside : {bar - 1, bar + 1})
        EXPECT_TRUE(near(at(beside, logMiddle), 1, 1, 1)) << beside;
}

TEST_F(EditorStrip, BandFadesToTheBottomAndMarkersShowTheirPointsColour)
{
    paint(0, 0, paintRed);
    app.transfer->setFarbeChooser(paintRed);
    TransferFunktionPunkt* red = app.transfer->addPunkt(264, 690);
    ASSERT_NE(red, nullptr);
    const int px = app.transfer->getGeometry().dichteToX(red->dichte);
    const int py = app.transfer->getGeometry().alfaToY(red->farbe.alfa);
    paint(red->dichte, red->farbe.alfa, paintRed);
    draw();

    // Left of the red point the band is red, opaque at the top, fading out to the bottom.
    for (int y : {PLOT_TOP + 2, 720, PLOT_BOTTOM - 1}) {
        const float a = bandAlpha(y);
        EXPECT_TRUE(near(at(px - 40, y), 1.0f, 1.0f - a, 1.0f - a)) << y;
    }
    // The marker's upper left quarter: its colour at 0.7 over the band.
    const float a = bandAlpha(py - 3);
    EXPECT_TRUE(near(at(px - 3, py - 3), 1.0f, 0.3f * (1.0f - a), 0.3f * (1.0f - a)));
    // Its outline in the complementary colour, cyan, along the upper left edge.
    int cyan = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            cyan += near(at(px - 5 + dx, py - 5 + dy), 0.0f, 1.0f, 1.0f);
    EXPECT_GT(cyan, 0);
}

TEST_F(EditorStrip, WithoutAPlotAreaOnlyTheBackground)
{
    const int sizes[][2] = {{15, 153}, {W, 18}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(::testing::Message() << "editor " << size[0] << " x " << size[1]);
        app.transfer->setSize(size[0], size[1]);
        draw();
        int background = 0, other = 0;
        for (int y = 614; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const bool inside = x < size[0] && y < 614 + size[1];
                const Rgba c = at(x, y);
                if (inside)
                    background += near(c, BACKGROUND, BACKGROUND, BACKGROUND);
                else
                    other += !near(c, 0, 0, 0);
            }
        EXPECT_EQ(background, size[0] * size[1]);
        EXPECT_EQ(other, 0);
    }
}

TEST_F(EditorStrip, KeptImageMatchesTheListsDrawnDirectly)
{
    const auto compare = [&](const char* state) {
        SCOPED_TRACE(state);
        draw(); // first: it sees the change and draws its image anew
        glClear(GL_COLOR_BUFFER_BIT);
        updateDerivedData(app.viewer, false);
        drawEditorStripDirectly();
        std::vector<Rgba> direct(std::size_t(W) * H);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_FLOAT, direct.data());
        int differing = 0;
        for (std::size_t i = 0; i < direct.size(); ++i)
            differing += direct[i].r != strip[i].r || direct[i].g != strip[i].g ||
                         direct[i].b != strip[i].b || direct[i].a != strip[i].a;
        EXPECT_EQ(differing, 0);
    };
    compare("start");
    app.transfer->setFarbeChooser(paintRed);
    TransferFunktionPunkt* punkt = app.transfer->addPunkt(200, 700);
    ASSERT_NE(punkt, nullptr);
    compare("a point added");
    app.transfer->movePunkt(punkt, 320, 650);
    compare("the point moved");
    paint(punkt->dichte, punkt->farbe.alfa, paintRed);
    compare("the point recoloured");
    std::vector<std::uint16_t> samples(500, 0);
    samples.insert(samples.end(), 300, 2000);
    samples.insert(samples.end(), 200, 3900);
    const std::string path = ::testing::TempDir() + "kept.dat";
    ASSERT_TRUE(writeDatFile(path, 10, 10, 10, samples));
    {
        const ConsoleCapture console;
        openDataFile(path);
    }
    compare("a data set opened");
    app.transfer->setSize(W, 60);
    compare("a lower editor");
    // A change the direct path compiled first still reaches the kept image.
    ASSERT_NE(app.transfer->addPunkt(400, 640), nullptr);
    glClear(GL_COLOR_BUFFER_BIT);
    updateDerivedData(app.viewer, false);
    drawEditorStripDirectly();
    compare("a point added and drawn directly first");
}

TEST_F(EditorStrip, ListsAreCompiledAgainOnlyWhenWhatTheyShowChanged)
{
    std::vector<std::int64_t> histogram(4096, 0);
    std::uint64_t compilations = updateEditorLists(*app.transfer, histogram).compilations;
    const auto recompiles = [&] {
        const std::uint64_t before = compilations;
        compilations = updateEditorLists(*app.transfer, histogram).compilations;
        return compilations != before;
    };
    struct Row {
        const char* what;
        void (*change)(std::vector<std::int64_t>&);
        bool recompiled;
    };
    const Row rows[] = {
        {"nothing", [](std::vector<std::int64_t>&) {}, false},
        {"a histogram count", [](std::vector<std::int64_t>& h) { h[1000] = 7; }, true},
        {"the same counts again", [](std::vector<std::int64_t>& h) { h[1000] = 7; }, false},
        {"a point added", [](std::vector<std::int64_t>&) { app.transfer->addPunkt(200, 700); },
         true},
        {"the rectangle resized", [](std::vector<std::int64_t>&) { app.transfer->setSize(W, 60); },
         true},
        {"the rectangle moved",
         [](std::vector<std::int64_t>&) { app.transfer->setPosition(0, 700); }, true},
        {"the table built", [](std::vector<std::int64_t>&) { app.transfer->buildLookupTable(); },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.change(histogram);
        EXPECT_EQ(recompiles(), row.recompiled);
        EXPECT_FALSE(recompiles()) << "and not again";
    }
}
