// The real program with a data set (".dat", NIfTI, DICOM folder): its title, its four views,
// with the shader pair of its working directory or the one beside it, and running on without
// any.
#include "../../app/ControlPanel.h"
#include "../../tools/Phantom.h"
#include "../../tools/ScanWriter.h"
#include "NimbaraProcess.h"
#include "Viewer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <numeric>

using ::testing::HasSubstr;

namespace {

const unsigned long BACKGROUND = 0xC8C8C8; // 200/255 grey

// Waits until the window's title is the wanted one.
bool waitForTitle(NimbaraProcess& nimbara, Window window, const std::string& title)
{
    for (int i = 0; i < 200; ++i) {
        if (nimbara.windowTitle(window) == title)
            return true;
        usleep(50000);
    }
    return false;
}

} // namespace

TEST(DataSet, FourViewsAndTitleAfterOpeningEachKindOfDataSet)
{
    // The same phantom as a ".dat" file, a NIfTI file and a DICOM folder.
    const std::vector<std::uint16_t> phantom = makePhantom(32);
    const std::vector<std::int16_t> signedPhantom(phantom.begin(), phantom.end());
    ScanImage nifti;
    nifti.size = {32, 32, 32};
    nifti.values = phantom.data();
    const double spacing[3] = {1.0, 1.0, 1.0};
    std::vector<int> order(32);
    std::iota(order.begin(), order.end(), 0);
    const auto writeDat = [&](const std::string& dir) {
        return writeDatFile(dir + "/head.dat", 32, 32, 32, phantom);
    };
    struct Row {
        const char* argument;
        const char* title;
        std::function<bool(const std::string& dir)> write;
        bool shadersInWorkDir; // else the pair beside the program draws
    };
    const Row rows[] = {
        {"head.dat", "Volume Visualisation - head.dat", writeDat, true},
        {"head.nii", "Volume Visualisation - head.nii",
         [&](const std::string& dir) { return writeScanFile(dir + "/head.nii", nifti); }, true},
        {"series", "Volume Visualisation - series",
         [&](const std::string& dir) {
             std::filesystem::create_directory(dir + "/series");
             return writeDicomSeries(dir + "/series", 32, 32, 32, spacing, signedPhantom.data(),
                                     order);
         },
         true},
        {"head.dat", "Volume Visualisation - head.dat", writeDat, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << row.argument << (row.shadersInWorkDir ? "" : ", no shaders at hand"));
        NimbaraProcess nimbara;
        ASSERT_TRUE(row.write(nimbara.workDir()));
        nimbara.start({"-datafile", row.argument}, row.shadersInWorkDir);
        const Window window = nimbara.waitForWindow();
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(waitForTitle(nimbara, window, row.title));
        ASSERT_TRUE(nimbara.waitForOut("frames/second \r"));
        // The slice lines cross at the views' centres: 'c' hides them. A scan opens with its
        // contrast fitted: 'd' gives every kind the default function.
        ASSERT_TRUE(nimbara.pressKey(window, "c"));
        ASSERT_TRUE(nimbara.pressKey(window, "d"));
        usleep(200000);

        // The centres of TOP, VOLUME, SIDE and FRONT show the head: neither the background nor
        // the black outside the data, grey through the default function.
        const int W = 768 - PANEL_WIDTH;
        const int centres[][2] = {{W / 4, 152}, {3 * W / 4, 152}, {W / 4, 460}, {3 * W / 4, 460}};
        for (const auto& c : centres) {
            SCOPED_TRACE(::testing::Message() << "pixel " << c[0] << ", " << c[1]);
            const unsigned long pixel = nimbara.pixel(window, c[0], c[1]);
            EXPECT_NE(pixel, BACKGROUND);
            EXPECT_NE(pixel, 0u);
            EXPECT_EQ(pixel & 0xFF, (pixel >> 8) & 0xFF) << "grey through the default function";
        }
        // Yellow label text at the TOP view's top left.
        bool yellow = false;
        for (int y = 2; y < 30 && !yellow; ++y)
            for (int x = 2; x < 30 && !yellow; ++x)
                yellow = nimbara.pixel(window, x, y) == 0xFFFF00;
        EXPECT_TRUE(yellow);
        // The editor strip below the views: its plot area inside the background's margin.
        EXPECT_NE(nimbara.pixel(window, 300, 700), BACKGROUND);
        EXPECT_EQ(nimbara.pixel(window, 4, 700), BACKGROUND);

        ASSERT_TRUE(nimbara.pressKey(window, "Escape"));
        EXPECT_EQ(nimbara.waitForExit(), 0);
        EXPECT_EQ(nimbara.err(), "");
        EXPECT_THAT(nimbara.out(), HasSubstr("- Data prepared.\n"));
    }
}

TEST(DataSet, MissingShaderSourcesAreReportedAndTheProgramRuns)
{
    // A copy of the program with no shader pair beside it, started where there is none either.
    NimbaraProcess nimbara;
    const std::string program = nimbara.workDir() + "/program/nimbara";
    ASSERT_TRUE(std::filesystem::create_directory(nimbara.workDir() + "/program"));
    ASSERT_TRUE(std::filesystem::copy_file(NIMBARA_BINARY, program));
    nimbara.setBinary(program);
    nimbara.start({}, false);
    const Window window = nimbara.waitForWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(nimbara.waitForOut("frames/second \r"));
    EXPECT_THAT(nimbara.out(), HasSubstr("- DevIL initialized.\n\n"
                                         "Cannot load vertex.sh\n"
                                         "Cannot load fragment.sh\n."));
    ASSERT_TRUE(nimbara.pressKey(window, "Escape"));
    EXPECT_EQ(nimbara.waitForExit(), 0);
}

TEST(DataSet, RealScanFilesBesideAnRtDoseOpen)
{
    // Sample files of Debian's python3-pydicom: an MR slice beside an RT dose (whose gathering
    // into series once ended the program), and the multi-frame dose grid itself.
    const std::string samples = "/usr/lib/python3/dist-packages/pydicom/data/test_files/";
    for (const char* file : {"MR_small.dcm", "rtdose_1frame.dcm", "rtdose.dcm"}) {
        SCOPED_TRACE(file);
        NimbaraProcess nimbara;
        for (const char* sample : {"MR_small.dcm", "rtdose_1frame.dcm", "rtdose.dcm", "rtplan.dcm"})
            ASSERT_TRUE(
                std::filesystem::copy_file(samples + sample, nimbara.workDir() + "/" + sample));
        nimbara.start({"-datafile", file});
        const Window window = nimbara.waitForWindow();
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(waitForTitle(nimbara, window, std::string("Volume Visualisation - ") + file));
        ASSERT_TRUE(nimbara.waitForOut("- Data prepared.\n"));
        ASSERT_TRUE(nimbara.waitForOut("frames/second \r"));
        ASSERT_TRUE(nimbara.pressKey(window, "Escape"));
        EXPECT_EQ(nimbara.waitForExit(), 0);
        EXPECT_EQ(nimbara.err(), "");
    }
}

TEST(DataSet, TheSeriesOfAFolderChosenOnTheCommandLine)
{
    NimbaraProcess nimbara;
    ASSERT_TRUE(writeTwoSeries(nimbara.workDir() + "/exam"));
    nimbara.start({"-datafile", "exam", "-series", "2"});
    const Window window = nimbara.waitForWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(nimbara.waitForOut("- Data prepared.\n"));
    EXPECT_THAT(nimbara.out(), HasSubstr("- The folder holds 2 series; \"-series N\" opens the "
                                         "N-th:\n"
                                         "    1  'Dark', CT, 4 × 4, 4 images, 2024-05-01\n"
                                         "  * 2  'Bright', CT, 4 × 4, 3 images, 2024-05-01\n"
                                         "- Left out: series 1 'Dark' (4 images)\n"));
    EXPECT_TRUE(eventually([&] { return topIsWhite(nimbara, window); }));
    ASSERT_TRUE(nimbara.pressKey(window, "Escape"));
    EXPECT_EQ(nimbara.waitForExit(), 0);
    EXPECT_EQ(nimbara.err(), "");
}
