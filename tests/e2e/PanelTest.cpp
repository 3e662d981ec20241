// The control panel and its dialogs, used as a user would: scrollbars, spinners, the radio
// group, the file dialogs behind "Open...", "Load Transferfunction" and "Save Transferfunction",
// and "Exit". Controls are found by their rows in the panel's layout.
#include "../../tools/Phantom.h"
#include "../../tools/ScanWriter.h"
#include "Viewer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>

using ::testing::EndsWith;
using ::testing::HasSubstr;

namespace {

std::size_t fileSize(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : std::size_t(size);
}

} // namespace

TEST(Panel, SliceScrollbarAndSpinnerMoveTheLabel)
{
    Viewer run(16);
    waitMilliseconds(300);
    const auto half = run.topLabel(); // TOP 0.50
    ASSERT_FALSE(half.empty());

    // Dragging the "Top Slice" scrollbar to its right end: the label shows 1.00.
    const int y = panelRowCentre(TopSliceScrollbar);
    ASSERT_TRUE(run.nimbara.drag(run.panel, PANEL_CENTRE, y, PANEL_WIDTH - 1, y));
    ASSERT_TRUE(eventually([&] { return run.topLabel() != half; }));
    waitMilliseconds(300);
    const auto one = run.topLabel();

    // The spinner takes typed values, clamped: 0.5 gives the first label back, 1.7 the 1.00.
    run.typeIntoSpinner(TopSliceSpinner, "0.5");
    EXPECT_TRUE(eventually([&] { return run.topLabel() == half; }));
    run.typeIntoSpinner(TopSliceSpinner, "1.7");
    EXPECT_TRUE(eventually([&] { return run.topLabel() == one; }));

    ASSERT_TRUE(run.nimbara.pressKey(run.window, "Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
}

TEST(Panel, SampleRateClampsAndProjectionModeIsChosen)
{
    Viewer run(16);
    // 5 typed leaves the lowest rate, 10: the same look as the scrollbar at its left end.
    run.typeIntoSpinner(SampleRateSpinner, "5");
    run.leavePanel();
    waitMilliseconds(300);
    const auto typedFive = run.panelRows(SampleRateScrollbar, 2);
    run.typeIntoSpinner(SampleRateSpinner, "200");
    run.leavePanel();
    EXPECT_TRUE(eventually([&] { return run.panelRows(SampleRateScrollbar, 2) != typedFive; }));
    const int y = panelRowCentre(SampleRateScrollbar);
    ASSERT_TRUE(run.nimbara.drag(run.panel, PANEL_CENTRE, y, 0, y));
    run.leavePanel();
    EXPECT_TRUE(eventually([&] { return run.panelRows(SampleRateScrollbar, 2) == typedFive; }));

    // The radio group follows a click on "Maximum Intensity Projection", and the 3D view is
    // cast anew in that mode.
    const auto additive = run.panelRows(AdditiveRadio, 2);
    const auto additiveView = run.settledVolumeView();
    ASSERT_FALSE(additiveView.empty());
    ASSERT_TRUE(run.nimbara.click(run.panel, 20, panelRowCentre(MaximumIntensityRadio)));
    run.leavePanel();
    EXPECT_TRUE(eventually([&] { return run.panelRows(AdditiveRadio, 2) != additive; }));
    const auto maximumView = run.settledVolumeView();
    ASSERT_FALSE(maximumView.empty());
    EXPECT_NE(maximumView, additiveView);

    // "Exit" ends the program as closing the window does.
    ASSERT_TRUE(run.nimbara.click(run.panel, PANEL_CENTRE, panelRowCentre(ExitButton)));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
    EXPECT_THAT(run.nimbara.out(), EndsWith("- Main loop terminated.\n\n"));
}

TEST(Panel, OpenDialogLoadsTheChosenDataSetAndCancelChangesNothing)
{
    Viewer run(0);
    const std::string path = run.nimbara.workDir() + "/skull.dat";
    ASSERT_TRUE(writeDatFile(path, 16, 16, 16, makePhantom(16)));

    ASSERT_TRUE(run.nimbara.click(run.panel, PANEL_CENTRE, panelRowCentre(OpenButton)));
    ASSERT_NE(run.nimbara.waitForTitled("Open"), 0u);
    waitMilliseconds(500); // the first dialog of a run may take its keyboard focus late
    ASSERT_TRUE(run.nimbara.key("Escape"));
    EXPECT_TRUE(eventually([&] { return !run.nimbara.hasWindowTitled("Open"); }));
    waitMilliseconds(300);
    EXPECT_EQ(run.nimbara.windowTitle(run.window), "Volume Visualisation");
    EXPECT_EQ(run.nimbara.out().find("Loading file"), std::string::npos);

    ASSERT_TRUE(run.nimbara.click(run.panel, PANEL_CENTRE, panelRowCentre(OpenButton)));
    run.chooseInDialog("Open", "skull.dat");
    EXPECT_TRUE(eventually(
        [&] { return run.nimbara.windowTitle(run.window) == "Volume Visualisation - skull.dat"; }));
    EXPECT_TRUE(run.nimbara.waitForOut("- Loading file '" + path + "' ... \n", 1.0));

    ASSERT_TRUE(run.nimbara.pressKey(run.window, "Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
    // Opened, cancelled, opened and used: nothing from GTK or its settings on standard error.
    EXPECT_EQ(run.nimbara.err(), "");
}

TEST(Panel, OpenFolderOpensTheFolderShownOrSelected)
{
    Viewer run(0);
    const std::string dir = run.nimbara.workDir();
    ASSERT_TRUE(std::filesystem::create_directory(dir + "/series"));
    const std::vector<std::uint16_t> phantom = makePhantom(16);
    const std::vector<std::int16_t> values(phantom.begin(), phantom.end());
    const double spacing[3] = {1.0, 1.0, 1.0};
    std::vector<int> order(16);
    std::iota(order.begin(), order.end(), 0);
    ASSERT_TRUE(writeDicomSeries(dir + "/series", 16, 16, 16, spacing, values.data(), order));
    ASSERT_TRUE(std::filesystem::create_directory(dir + "/empty"));

    // "Open" on a folder enters it (Delete drops the "/" the field completes it with); with
    // a file of it selected, "Open Folder" then opens the folder shown as a series.
    ASSERT_TRUE(run.nimbara.click(run.panel, PANEL_CENTRE, panelRowCentre(OpenButton)));
    run.chooseInDialog("Open", "series", true, "Delete Return");
    waitMilliseconds(500);
    EXPECT_TRUE(run.nimbara.hasWindowTitled("Open"));
    EXPECT_TRUE(run.nimbara.key("alt+f"));
    EXPECT_TRUE(eventually(
        [&] { return run.nimbara.windowTitle(run.window) == "Volume Visualisation - series"; }));
    EXPECT_TRUE(run.nimbara.waitForOut("- Loading file '" + dir + "/series' ... \n", 1.0));
    EXPECT_TRUE(run.nimbara.waitForOut("- Data prepared.\n"));
    EXPECT_EQ(run.nimbara.err(), "");

    // A folder named in the location field: "Open Folder" opens it; an empty one holds no
    // series, which the reader reports.
    ASSERT_TRUE(run.nimbara.click(run.panel, PANEL_CENTRE, panelRowCentre(OpenButton)));
    run.chooseInDialog("Open", "empty", true, "alt+f");
    EXPECT_TRUE(
        run.nimbara.waitForErr("+ Error loading file.\nThe folder holds no DICOM series.\n"));
    EXPECT_TRUE(run.nimbara.waitForOut("- Loading file '" + dir + "/empty' ... \n", 1.0));

    ASSERT_TRUE(run.nimbara.pressKey(run.window, "Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
}

TEST(Panel, SaveAndLoadTransferfunctions)
{
    Viewer run(0);
    const std::string dir = run.nimbara.workDir();
    // A button's click after the pointer has come to rest on it: back from a dialog, the panel
    // takes the pointer's arrival in a frame of its own, which a loaded machine may delay.
    const auto press = [&](PanelRow row) {
        const std::string at =
            std::to_string(PANEL_CENTRE) + " " + std::to_string(panelRowCentre(row));
        EXPECT_TRUE(
            run.nimbara.xdotool("mousemove --window " + std::to_string(run.panel) + " " + at));
        waitMilliseconds(300);
        return run.nimbara.click(run.panel, PANEL_CENTRE, panelRowCentre(row));
    };

    // Saved under a name without extension: ".tff" is added; the default function is 18 bytes.
    ASSERT_TRUE(press(SaveTransferfunctionButton));
    run.chooseInDialog("Save", "curve", false);
    ASSERT_TRUE(run.nimbara.waitForOut("- File '" + dir + "/curve.tff' saved!\n"));
    EXPECT_EQ(fileSize(dir + "/curve.tff"), 18u);

    // Loading a three-point function, then saving it again: 26 bytes.
    const unsigned char three[] = {3, 0, 0, 0, 0, 0,   0,   0,   0,   0, 128, 255, 0,
                                   0, 0, 8, 0, 0, 255, 255, 255, 255, 0, 16,  0,   0};
    std::ofstream(dir + "/three.tff", std::ios::binary)
        .write(reinterpret_cast<const char*>(three), sizeof three);
    ASSERT_TRUE(press(LoadTransferfunctionButton));
    run.chooseInDialog("Open", "three.tff");
    ASSERT_TRUE(run.nimbara.waitForOut("- File '" + dir + "/three.tff' loaded!\n"));
    ASSERT_TRUE(press(SaveTransferfunctionButton));
    run.chooseInDialog("Save", "again.tff", false);
    ASSERT_TRUE(run.nimbara.waitForOut("- File '" + dir + "/again.tff' saved!\n"));
    EXPECT_EQ(fileSize(dir + "/again.tff"), 26u);

    ASSERT_TRUE(run.nimbara.pressKey(run.window, "Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
}

TEST(Panel, WithoutGtkTheDialogsCountAsCancelled)
{
    // GTK cannot reach a display of this kind; GLUT is not concerned.
    Viewer run(0, "wayland");
    ASSERT_TRUE(run.nimbara.click(run.panel, PANEL_CENTRE, panelRowCentre(OpenButton)));
    ASSERT_TRUE(run.nimbara.waitForErr(
        "Could not start GTK: file and colour dialogs are not available.\n"));
    ASSERT_TRUE(
        run.nimbara.click(run.panel, PANEL_CENTRE, panelRowCentre(SaveTransferfunctionButton)));
    waitMilliseconds(300);
    // Reported once; the program runs on and ends normally.
    EXPECT_EQ(run.nimbara.err(),
              "Could not start GTK: file and colour dialogs are not available.\n");
    EXPECT_EQ(run.nimbara.windowTitle(run.window), "Volume Visualisation");
    ASSERT_TRUE(run.nimbara.pressKey(run.window, "Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
}

TEST(Panel, KeysReachTheProgramUnlessAFieldIsTypedInto)
{
    Viewer run(16);
    // Escape while a spinner's field is being typed into only ends the typing.
    ASSERT_TRUE(run.nimbara.click(run.panel, SPINNER_TEXT_X, panelRowCentre(TopSliceSpinner)));
    ASSERT_TRUE(run.nimbara.key("Escape"));
    waitMilliseconds(500);
    EXPECT_EQ(run.nimbara.waitForExit(0.5), -1);
    // With the pointer still over the panel, Escape ends the program.
    ASSERT_TRUE(run.nimbara.key("Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
}

TEST(Panel, AFolderOfSeveralSeriesAsksWhichToOpen)
{
    Viewer run(0);
    ASSERT_TRUE(writeTwoSeries(run.nimbara.workDir() + "/exam"));
    ASSERT_TRUE(run.nimbara.click(run.panel, PANEL_CENTRE, panelRowCentre(OpenButton)));
    run.chooseInDialog("Open", "exam", true, "alt+f");
    // The list offers both, the larger chosen at first; the one below it is opened.
    ASSERT_NE(run.nimbara.waitForTitled("Choose a Series"), 0u);
    waitMilliseconds(300);
    EXPECT_TRUE(run.nimbara.key("Down"));
    EXPECT_TRUE(run.nimbara.key("Return"));
    EXPECT_TRUE(run.nimbara.waitForOut("  * 2  'Bright', CT, 4 × 4, 3 images, 2024-05-01\n"));
    EXPECT_TRUE(run.nimbara.waitForOut("- Data prepared.\n"));
    EXPECT_TRUE(eventually(
        [&] { return run.nimbara.windowTitle(run.window) == "Volume Visualisation - exam"; }));
    EXPECT_TRUE(eventually([&] { return topIsWhite(run.nimbara, run.window); }));
    ASSERT_TRUE(run.nimbara.pressKey(run.window, "Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
}

TEST(Panel, ARefusedFileLeavesTheDataSetShownAndSaysWhyOverTheViews)
{
    Viewer run(16);
    const std::string title = run.nimbara.windowTitle(run.window);
    const auto views = [&] {
        return run.nimbara.region(run.window, 1, 30, DRAWING_WIDTH - 2, 500);
    };
    const auto band = [&] { return run.nimbara.region(run.window, 60, 1, 300, 12); };
    const auto viewsBefore = views(), bandBefore = band();
    std::ofstream(run.nimbara.workDir() + "/junk.nii") << "not a scan";

    ASSERT_TRUE(run.nimbara.click(run.panel, PANEL_CENTRE, panelRowCentre(OpenButton)));
    run.chooseInDialog("Open", "junk.nii");
    ASSERT_TRUE(run.nimbara.waitForErr(
        "+ Error loading file.\nThe file is not in a format this program reads.\n\n"));
    run.leavePanel();
    // The reason over the views for a few seconds; the data set, its views and the title as
    // they were.
    EXPECT_TRUE(eventually([&] { return band() != bandBefore; }, 3.0));
    EXPECT_EQ(run.nimbara.windowTitle(run.window), title);
    EXPECT_TRUE(eventually([&] { return band() == bandBefore; }, 10.0));
    EXPECT_EQ(views(), viewsBefore);

    ASSERT_TRUE(run.nimbara.pressKey(run.window, "Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
}

TEST(Panel, EscapeClosesThePresetListBeforeItEndsTheProgram)
{
    Viewer run(8);
    const auto below = [&] { return run.panelRows(FitResetButtons, 4); };
    const auto closed = below();
    ASSERT_TRUE(run.nimbara.click(run.panel, PANEL_CENTRE + 60, panelRowCentre(PresetList)));
    ASSERT_TRUE(eventually([&] { return below() != closed; }, 3.0)); // the list drops down
    ASSERT_TRUE(run.nimbara.key("Escape"));
    EXPECT_TRUE(eventually([&] { return below() == closed; }, 3.0));
    EXPECT_EQ(run.nimbara.waitForExit(1.0), -1); // still running

    ASSERT_TRUE(run.nimbara.pressKey(run.window, "Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
}
