// The real program: its start-up transcript, its window and panel, the ways it ends, and
// reading a data set named on the command line.
#include "../../app/ControlPanel.h"
#include "../../tools/Phantom.h"
#include "NimbaraProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// This is the expected start of standard output. It is matched with StartsWith, so the frame-rate
// lines that follow do not disturb the comparison.
const char* const TRANSCRIPT = "Usage: Nimbara\n"
                               "  [-datafile<filename>]\n"
                               "  [-series<number>]\n"
                               "  [-overlay<filename>]\n"
                               "  [-session<filename>]\n"
                               "\n"
                               "- Initializing GLUT ...\n"
                               "- GLUT initialized.\n"
                               "\n"
                               "- Initializing GLEW ...\n"
                               "- GLEW initialized.\n"
                               "\n"
                               "- Initializing DevIL ...\n"
                               "- DevIL initialized.\n"
                               "\n"
                               ".\n"
                               ".\n"
                               "\n"
                               "- Entering main loop ...\n"
                               "\n"
                               "  Keyboard:\n"
                               "    [CTRL+G]             save screenshot\n"
                               "\n";

// This is the last output after a normal end of the main loop.
const char* const LOOP_END = "- Main loop terminated.\n\n";
const unsigned long BACKGROUND = 0xC8C8C8; // 200/255 grey

} // namespace

TEST(StartUp, TranscriptWindowAndEscape)
{
    NimbaraProcess nimbara;
    // An unknown option must not stop the start: the usage text is printed and the window still
    // opens.
    nimbara.start({"-unknown", "argument"});
    const Window window = nimbara.waitForWindow();
    ASSERT_NE(window, 0u);
    // The first frame-rate line shows that the main loop is running, so the whole transcript has
    // already been written.
    ASSERT_TRUE(nimbara.waitForOut("frames/second \r"));
    EXPECT_THAT(nimbara.out(), StartsWith(TRANSCRIPT));
    EXPECT_EQ(nimbara.windowTitle(window), "Volume Visualisation");

    // 768 x 768, the panel docked on the right at full height, the rest the drawing area.
    const NimbaraProcess::Geometry main = nimbara.geometry(window);
    EXPECT_EQ(main.width, 768);
    EXPECT_EQ(main.height, 768);
    // The main window must have exactly one child window, and its geometry is the panel's.
    const auto children = nimbara.childGeometries(window);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].x, 768 - PANEL_WIDTH);
    EXPECT_EQ(children[0].y, 0);
    EXPECT_EQ(children[0].width, PANEL_WIDTH);
    EXPECT_EQ(children[0].height, 768);
    // No data set: the grey background everywhere in the drawing area.
    EXPECT_EQ(nimbara.pixel(window, 10, 10), BACKGROUND);
    EXPECT_EQ(nimbara.pixel(window, 767 - PANEL_WIDTH, 760), BACKGROUND);
    // This pixel lies inside the panel, near its top, where the background grey is not expected.
    EXPECT_NE(nimbara.pixel(window, 768 - PANEL_WIDTH / 2, 4), BACKGROUND);

    ASSERT_TRUE(nimbara.pressKey(window, "Escape"));
    EXPECT_EQ(nimbara.waitForExit(), 0);
    EXPECT_THAT(nimbara.out(), EndsWith(LOOP_END));
    // A clean start and Escape leave standard error empty.
    EXPECT_EQ(nimbara.err(), "");
}

TEST(StartUp, FrameRateLineAtMostOnceASecondIntoAPipe)
{
    // Standard output is a pipe here, not a terminal: a line a second instead of one a frame.
    const auto started = std::chrono::steady_clock::now();
    NimbaraProcess nimbara;
    nimbara.start();
    const Window window = nimbara.waitForWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(nimbara.waitForOut("frames/second \r"));
    // The sleep lets about two and a half seconds of frame-rate lines build up.
    usleep(2500000);
    const std::string out = nimbara.out();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::size_t lines = 0;
    // Each search resumes one character past the previous match, so every occurrence is counted
    // once.
    for (std::size_t at = out.find("frames/second \r"); at != std::string::npos;
         at = out.find("frames/second \r", at + 1))
        ++lines;
    EXPECT_GE(lines, 1u);
    // Example: with 3.2 s elapsed, at most 4 lines pass; one line per frame would far exceed that.
    EXPECT_LE(double(lines), seconds + 1.0) << "over " << seconds << " s";
    ASSERT_TRUE(nimbara.pressKey(window, "Escape"));
    EXPECT_EQ(nimbara.waitForExit(), 0);
}

TEST(StartUp, ClosingTheWindowEndsTheLoop)
{
    NimbaraProcess nimbara;
    nimbara.start();
    const Window window = nimbara.waitForWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(nimbara.waitForOut("frames/second \r"));
    // Closing the window, instead of pressing Escape, must also end the loop with exit code 0.
    nimbara.closeWindow(window);
    EXPECT_EQ(nimbara.waitForExit(), 0);
    EXPECT_THAT(nimbara.out(), EndsWith(LOOP_END));
}

TEST(StartUp, PanelFollowsAResize)
{
    NimbaraProcess nimbara;
    nimbara.start();
    const Window window = nimbara.waitForWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(nimbara.waitForOut("frames/second \r"));
    ASSERT_TRUE(nimbara.xdotool("windowsize " + std::to_string(window) + " 900 600"));
    bool docked = false;
    // The resize is polled up to 100 times at 50 ms each, which is about 5 s, until the single
    // panel sits against the new right edge at full height.
    for (int i = 0; i < 100 && !docked; ++i) {
        const auto children = nimbara.childGeometries(window);
        docked =
            children.size() == 1 && children[0].x == 900 - PANEL_WIDTH && children[0].height == 600;
        usleep(50000);
    }
    EXPECT_TRUE(docked);
    // The drawing area reaches the panel: the editor strip's margin at its lower right.
    EXPECT_EQ(nimbara.pixel(window, 898 - PANEL_WIDTH, 595), BACKGROUND);
    ASSERT_TRUE(nimbara.pressKey(window, "Escape"));
    EXPECT_EQ(nimbara.waitForExit(), 0);
}

TEST(StartUp, DataFileOptionReadsTheVolume)
{
    NimbaraProcess nimbara;
    const std::string path = nimbara.workDir() + "/small.dat";
    // The data set is a 4 x 4 x 3 volume written into the process's work directory.
    ASSERT_TRUE(writeDatFile(path, 4, 4, 3, makePhantom(4)));
    nimbara.start({"-datafile", path});
    ASSERT_TRUE(nimbara.waitForOut("- Data prepared.\n"));
    const std::string out = nimbara.out();
    EXPECT_THAT(out, StartsWith(TRANSCRIPT));
    // The loading and progress lines must follow the transcript directly. The progress steps are
    // separated by carriage returns, so on a terminal each one overwrites the last.
    EXPECT_THAT(out, HasSubstr(std::string(TRANSCRIPT) + "- Loading file '" + path +
                               "' ... \n"
                               "- File loaded.\n"
                               "\r- Preparing data (0%) ...\r- Preparing data (50%) ..."
                               "\r- Preparing data (100%) ...\n"
                               "- Data prepared.\n"));
    const Window window = nimbara.waitForWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(nimbara.pressKey(window, "Escape"));
    EXPECT_EQ(nimbara.waitForExit(), 0);
    EXPECT_EQ(nimbara.err(), "");
}

TEST(StartUp, UnreadableDataFileIsReportedAndTheProgramRuns)
{
    struct Row {
        const char* name;
        const char* reason;
    };
    // Each row gives the name passed to -datafile and the exact reason the program must print for
    // it.
    const Row rows[] = {
        {"tiny.dat", "The file is shorter than its 6-byte header."},
        {"missing.dat", "'missing.dat' cannot be opened: No such file or directory."},
        {"folder", "The folder holds no DICOM series."},
        // Read, it would never end: refused before that.
        {"pipe.dat", "'pipe.dat' is a FIFO (named pipe), not a file."}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new process, so all three fixtures are made again in its own work
        // directory.
        NimbaraProcess nimbara;
        const std::string tiny = nimbara.workDir() + "/tiny.dat";
        // A 1-byte volume is written, then cut to 3 bytes, which is shorter than the 6-byte
        // header.
        ASSERT_TRUE(writeDatFile(tiny, 1, 1, 1, {}) && truncate(tiny.c_str(), 3) == 0);
        ASSERT_EQ(mkdir((nimbara.workDir() + "/folder").c_str(), 0755), 0);
        // Opening a FIFO for reading blocks until a writer appears, so the program has to refuse
        // it before reading.
        ASSERT_EQ(mkfifo((nimbara.workDir() + "/pipe.dat").c_str(), 0600), 0);
        nimbara.start({"-datafile", row.name});
        ASSERT_TRUE(nimbara.waitForErr("+ Error loading file.\n"));
        const Window window = nimbara.waitForWindow();
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(nimbara.waitForOut("frames/second \r"));
        ASSERT_TRUE(nimbara.pressKey(window, "Escape"));
        EXPECT_EQ(nimbara.waitForExit(), 0);
        // Standard error must hold exactly the error line, the reason and one blank line.
        EXPECT_EQ(nimbara.err(), "+ Error loading file.\n" + std::string(row.reason) + "\n\n");
    }
}
