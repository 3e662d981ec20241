// Sessions in the program: a session captured from a changed state and applied after a reset
// gives the same state and the same four views; a missing data set and a malformed file.
#include "../../app/Actions.h"
#include "../../app/Application.h"
#include "../../app/OpenDataSet.h"
#include "../../app/OverlayActions.h"
#include "../../app/SessionActions.h"
#include "../../app/MainWindow.h"
#include "../../tools/Phantom.h"
#include "../../view/MeasurementState.h"
#include "../../view/RayCast.h"
#include "../../view/Rotation.h"
#include "../../view/WindowLevel.h"
#include "../ConsoleCapture.h"
#include "GlEnvironment.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

using ::testing::HasSubstr;

namespace {

const int W = 768 - PANEL_WIDTH; // drawing area of the 768 x 768 test window
const int H = 768;

class Sessions : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        folder = ::testing::TempDir() + "sessions";
        std::filesystem::create_directories(folder);
        dataSet = folder + "/head.dat";
        ASSERT_TRUE(writeDatFile(dataSet, 24, 24, 24, makePhantom(24)));
    }

    // Every setting of the session away from its start value.
    void changeEverything()
    {
        Viewer& v = app.viewer;
        app.transfer->setPunkte({{Farbe(0, 0, 0, 0), 0},
                                 {Farbe(250, 120, 40, 160), 1500},
                                 {Farbe(255, 255, 255, 255), 4096}});
        ASSERT_TRUE(fitWindow(v.contrast, *app.transfer, *app.volume));
        v.rayCast.projectionMode = 0;
        v.rayCast.shading = true;
        v.rayCast.samplesPerUnit = 321;
        rayCastSettingsChanged(); // as the panel and the keys do
        rotateVolume(v.camera, Vector3(1.0f, 1.0f, 0.0f), 0.6f);
        buildRotationMatrix(v.camera); // as the pointer's turn does
        v.camera.volumeViewExtents.left -= 0.3f;
        v.camera.volumeViewExtents.right -= 0.3f;
        ViewState& views = v.views;
        views.sliceX = 0.3f;
        views.sliceY = 0.6f;
        views.sliceZ = 0.55f;
        turnPlanes(views.planes, TopView, squareCentre(v), boxExtent(v), 0.4);
        views.slabMode = SlabMaximum;
        views.slabThickness = 4.0f;
        views.topZoom = {2.0f, 0.1f, -0.05f};
        views.frontZoom = {1.5f, 0.0f, 0.1f};
        views.voxelsShown = true;
        views.clipState = ClipPlaneOn;
        views.clipPointA = Vector3(0.5f, 0.5f, 0.5f);
        views.clipPointB = Vector3(0.9f, 0.5f, 0.5f);
        // A label map over a quarter of the data, outlined, and a ruler across TOP.
        std::vector<std::uint16_t> labels(24 * 24 * 24, 0);
        for (std::size_t n = 0; n < labels.size(); ++n)
            labels[n] = n % 24 < 12 && n / 24 % 24 < 12 ? 4 : 0;
        ASSERT_TRUE(writeDatFile(folder + "/labels.dat", 24, 24, 24, labels));
        {
            const ConsoleCapture console;
            openOverlayFile(folder + "/labels.dat");
        }
        v.overlay.opacity = 0.3f;
        v.overlay.outlines = true;
        const PlaneView top = shownPlane(v, TopView);
        Measurement ruler;
        ruler.view = TopView;
        ruler.map = top.map;
        ruler.slice = top.slice;
        ruler.from = planePointAt(top, {60.0f, 80.0f});
        ruler.to = planePointAt(top, {150.0f, 200.0f});
        numberMeasurement(v.measurements, ruler);
        measure(ruler, top, *app.volume, views.voxelsShown);
        v.measurements.items.push_back(ruler);
    }

    // The drawing area after the 3D view's passes have run, RGBA, rows from the bottom.
    std::vector<unsigned char> frame()
    {
        const ConsoleCapture console;
        requestRender(app.viewer.rayCast, REFINE_ONCE);
        for (int n = 0; n < 20 && app.viewer.rayCast.renderRequested; ++n)
            display();
        display();
        std::vector<unsigned char> pixels(std::size_t(W) * H * 4);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // Everything a session holds of the program's state, as its file gives it.
    std::string state() { return sessionText(captureSession(folder)); }

    // The program as it starts, no data set open.
    void restart()
    {
        GlTest::TearDown();
        GlTest::SetUp();
    }

    std::string folder, dataSet;
    OffscreenTarget target{W, H};
};

} // namespace

TEST_F(Sessions, AnAppliedSessionShowsWhatWasCaptured)
{
    {
        const ConsoleCapture console;
        openDataFile(dataSet);
    }
    changeEverything();
    const std::string saved = state();
    const std::vector<unsigned char> views = frame();
    // The data set is named relative to the session's folder.
    EXPECT_THAT(saved, HasSubstr("\"path\": \"head.dat\""));

    restart();
    ASSERT_NE(state(), saved);
    Session session;
    ASSERT_EQ(readSession(saved, app.transfer->getMaxDichte(), session), "");
    {
        const ConsoleCapture console;
        applySession(session, folder);
    }
    EXPECT_TRUE(app.viewer.rayCast.renderRequested);
    EXPECT_EQ(state(), saved);
    // The window's next drag starts from the window the function is in.
    EXPECT_NE(app.viewer.contrast.madeVersion, 0u);
    EXPECT_EQ(app.viewer.contrast.madeVersion, app.transfer->getLookupTableVersion());
    EXPECT_TRUE(frame() == views) << "the four views differ";
}

TEST_F(Sessions, AMissingDataSetKeepsItsPartsAndAMalformedFileChangesNothing)
{
    {
        const ConsoleCapture console;
        openDataFile(dataSet);
    }
    changeEverything();
    const Session changed = captureSession(folder);
    restart();
    {
        const ConsoleCapture console;
        openDataFile(dataSet);
    }
    std::filesystem::remove(dataSet);
    const std::string before = state();

    // A malformed file: the reason with its line, nothing changed.
    std::string text = sessionText(changed);
    text.replace(text.find("\"sampleRate\": 321"), 17, "\"sampleRate\": 3210");
    const std::string file = folder + "/bad.json";
    std::ofstream(file) << text;
    {
        const ConsoleCapture console;
        openSessionFile(file);
        EXPECT_THAT(console.err(), HasSubstr("+ Error loading file."));
        const auto line = std::count(text.begin(), text.begin() + text.find("sampleRate"), '\n');
        EXPECT_THAT(console.err(), HasSubstr("line " + std::to_string(line + 1) +
                                             ": \"rendering.sampleRate\" must be"));
    }
    EXPECT_EQ(state(), before);

    // The data set gone: what belongs to it stays, the rest is applied.
    const std::string moved = folder + "/moved";
    std::filesystem::create_directories(moved);
    {
        const ConsoleCapture console;
        applySession(changed, moved);
        EXPECT_THAT(console.err(), HasSubstr("'" + moved + "/head.dat' is missing"));
    }
    const ViewState& views = app.viewer.views;
    EXPECT_EQ(views.sliceX, 0.5f);
    EXPECT_FALSE(views.planes.turned());
    EXPECT_EQ(views.clipState, NoClipPlane);
    EXPECT_EQ(views.topZoom.scale, 1.0f);
    EXPECT_EQ(app.transfer->getPunkte(), changed.transfer);
    EXPECT_EQ(app.viewer.rayCast.samplesPerUnit, 321);
    EXPECT_TRUE(app.viewer.rayCast.shading);
    EXPECT_EQ(views.slabMode, SlabMaximum);
    EXPECT_TRUE(views.voxelsShown);
}
