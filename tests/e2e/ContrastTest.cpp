// Contrast in the real program: a preset in Hounsfield units on a CT, the window dragged with
// the right button in TOP and taken back with CTRL+Z, a dim scan opened fitted, its ramp back with
// 'd' and its fit again with 'f'.
#include "../../tools/DicomBytes.h"
#include "../../tools/Phantom.h"
#include "../../tools/ScanWriter.h"
#include "Viewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

const int CT_SIZE = 32;
// ImGui's list opens under its row: the first entry 24 pixels below the row's centre, the
// others 17 pixels apart.
const int FIRST_ENTRY_BELOW = 24;

// The TOP view inside its frame, clear of its label and of the pointer's readout line.
std::vector<unsigned long> topView(Viewer& run)
{
    return run.nimbara.region(run.window, 20, 40, 220, 220);
}

int brightest(const std::vector<unsigned long>& pixels)
{
    int most = 0;
    for (unsigned long p : pixels)
        most = std::max({most, int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)});
    return most;
}

// The mean of the pixels' green channels (the default function's greys have equal channels).
double meanGreen(const std::vector<unsigned long>& pixels)
{
    double sum = 0.0;
    for (unsigned long p : pixels)
        sum += double(p >> 8 & 0xFF);
    return pixels.empty() ? 0.0 : sum / double(pixels.size());
}

// Pixels of the 3D view that show something: a channel above the dark of the empty view.
int shown(const std::vector<unsigned long>& pixels)
{
    return int(std::count_if(pixels.begin(), pixels.end(), [](unsigned long p) {
        return (p >> 16 & 0xFF) > 40 || (p >> 8 & 0xFF) > 40 || (p & 0xFF) > 40;
    }));
}

// Keys go to the program over its panel as well, with the pointer off the views.
bool keyOverPanel(Viewer& run, const std::string& key)
{
    return run.nimbara.xdotool("mousemove --window " + std::to_string(run.panel) + " 120 740 key " +
                               key);
}

// A CT series of air (-1000 HU) around a ball of soft tissue (40 HU) with a core of bone
// (1000 HU), in slices of its own folder.
bool writeCt(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    const double c = (CT_SIZE - 1) / 2.0;
    for (int z = 0; z < CT_SIZE; ++z) {
        std::vector<std::int16_t> slice;
        for (int y = 0; y < CT_SIZE; ++y)
            for (int x = 0; x < CT_SIZE; ++x) {
                const double r =
                    std::sqrt((x - c) * (x - c) + (y - c) * (y - c) + (z - c) * (z - c));
                slice.push_back(r <= 5.0 ? 1000 : r <= 13.0 ? 40 : -1000);
            }
        std::ofstream file(folder + "/slice" + std::to_string(z) + ".dcm", std::ios::binary);
        file << ctSlice(slice, CT_SIZE, CT_SIZE, -z, unsigned(z + 1));
        if (!file)
            return false;
    }
    return true;
}

} // namespace

TEST(Contrast, CtBoneShowsTheBoneAndHidesTheSoftTissue)
{
    Viewer run("ct", writeCt);
    // The default ramp (the scan opened with its contrast fitted) shows the soft tissue's ball,
    // grey.
    ASSERT_TRUE(keyOverPanel(run, "d"));
    run.leavePanel();
    waitMilliseconds(500);
    const auto tissue = run.settledVolumeView();
    ASSERT_FALSE(tissue.empty());
    const int ball = shown(tissue);
    ASSERT_GT(ball, 1000);

    // The list offers the CT presets first for a CT; the first is "CT bone".
    ASSERT_TRUE(run.nimbara.click(run.panel, PANEL_WIDTH - 20, panelRowCentre(PresetList)));
    waitMilliseconds(300);
    ASSERT_TRUE(
        run.nimbara.click(run.panel, PANEL_CENTRE, panelRowCentre(PresetList) + FIRST_ENTRY_BELOW));
    run.leavePanel();
    EXPECT_TRUE(eventually([&] {
        const auto bone = run.settledVolumeView();
        // The bone's core alone: a smaller disc, bright.
        return !bone.empty() && shown(bone) > 50 && shown(bone) < ball / 3 && brightest(bone) > 180;
    }));
    ASSERT_TRUE(run.nimbara.pressKey(run.window, "Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
    EXPECT_EQ(run.nimbara.err(), "");
}

TEST(Contrast, RightDragInTopChangesTheContrastAndCtrlZTakesItBack)
{
    Viewer run(32);
    ASSERT_FALSE(run.settledVolumeView().empty());
    ASSERT_TRUE(keyOverPanel(run, "c")); // no slice lines
    waitMilliseconds(500);
    const auto before = topView(run);

    // Narrower and lower: the head brighter and harder.
    ASSERT_TRUE(run.nimbara.drag(run.window, 130, 150, 60, 110, 3));
    ASSERT_TRUE(keyOverPanel(run, "ctrl+z"));
    EXPECT_TRUE(eventually([&] { return topView(run) == before; }));
    // Back again, with CTRL+Y, and back once more, with CTRL+SHIFT+Z after an undo.
    ASSERT_TRUE(keyOverPanel(run, "ctrl+y"));
    EXPECT_TRUE(eventually([&] { return topView(run) != before; }));
    const auto dragged = topView(run);
    EXPECT_GT(meanGreen(dragged), meanGreen(before) + 10.0);
    ASSERT_TRUE(keyOverPanel(run, "ctrl+z"));
    EXPECT_TRUE(eventually([&] { return topView(run) == before; }));
    ASSERT_TRUE(keyOverPanel(run, "ctrl+shift+z"));
    EXPECT_TRUE(eventually([&] { return topView(run) == dragged; }));

    ASSERT_TRUE(run.nimbara.pressKey(run.window, "Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
}

TEST(Contrast, ADimScanOpensFittedAndTheRampComesBackWithD)
{
    // 16-bit values 0..600, kept as they are: dim through the default ramp.
    std::vector<std::uint16_t> values = makePhantom(32);
    for (std::uint16_t& v : values)
        v = std::uint16_t(v * 600 / 4095);
    Viewer run("dim.nii", [&](const std::string& path) {
        ScanImage image;
        image.size = {32, 32, 32};
        image.values = values.data();
        return writeScanFile(path, image);
    });
    EXPECT_TRUE(run.nimbara.waitForOut("- Contrast fitted to the data (0.5–99.5 %)\n"));
    ASSERT_TRUE(keyOverPanel(run, "c"));
    EXPECT_TRUE(eventually([&] { return brightest(topView(run)) > 200; }));

    // 'd' gives the default ramp back, 'f' the fit again, CTRL+Z the ramp once more.
    ASSERT_TRUE(keyOverPanel(run, "d"));
    EXPECT_TRUE(eventually([&] { return brightest(topView(run)) < 60; }));
    const int dim = brightest(topView(run));
    ASSERT_TRUE(keyOverPanel(run, "f"));
    EXPECT_TRUE(eventually([&] { return brightest(topView(run)) > 200; }));
    ASSERT_TRUE(keyOverPanel(run, "ctrl+z"));
    EXPECT_TRUE(eventually([&] { return brightest(topView(run)) == dim; }));
    ASSERT_TRUE(run.nimbara.pressKey(run.window, "Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
}
