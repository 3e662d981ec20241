/*
 * These are helpers shared by the end-to-end tests: polling with a deadline, starting the program
 * through a Viewer, reading fixed regions of its window and panel, driving GTK file dialogs, and
 * writing input data. A Viewer's constructors write a data file into the process's work directory,
 * start the program with -datafile, then call awaitWindow, which fills in window and panel. The
 * other Viewer methods depend on those two fields. Failures are reported with EXPECT rather than
 * ASSERT, so a constructor always returns.
 */
#include "Viewer.h"

#include "../../tools/DicomBytes.h"
#include "../../tools/Phantom.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

bool eventually(const std::function<bool()>& condition, double seconds)
{
    // With a deadline of zero or less, the condition is never called and the result is false.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        // Example: a 5 s deadline allows about 50 checks, 100 ms apart.
        waitMilliseconds(100);
    }
    return false;
}

void waitMilliseconds(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

Viewer::Viewer(int headSize, const char* gdkBackend)
{
    if (gdkBackend)
        nimbara.setEnv("GDK_BACKEND", gdkBackend);
    // A positive headSize writes a cube phantom of that size on each axis. Otherwise the program
    // starts with no data.
    if (headSize > 0) {
        EXPECT_TRUE(writeDatFile(nimbara.workDir() + "/head.dat", headSize, headSize, headSize,
                                 makePhantom(headSize)));
        nimbara.start({"-datafile", "head.dat"});
    } else {
        nimbara.start();
    }
    awaitWindow();
}

Viewer::Viewer(const std::string& name, const std::function<bool(const std::string& path)>& write)
{
    EXPECT_TRUE(write(nimbara.workDir() + "/" + name));
    nimbara.start({"-datafile", name});
    awaitWindow();
}

void Viewer::awaitWindow()
{
    window = nimbara.waitForWindow();
    EXPECT_NE(window, 0u);
    // The first frame-rate line marks the main loop as running before the panel is looked up.
    EXPECT_TRUE(nimbara.waitForOut("frames/second \r"));
    panel = nimbara.panel(window);
    EXPECT_NE(panel, 0u);
}

void Viewer::typeIntoSpinner(PanelRow row, const std::string& text)
{
    EXPECT_TRUE(nimbara.click(panel, SPINNER_TEXT_X, panelRowCentre(row)));
    EXPECT_TRUE(nimbara.type(text));
    EXPECT_TRUE(nimbara.key("Return"));
}

void Viewer::leavePanel()
{
    // The pointer is moved into the drawing area. The result of the move is not checked.
    nimbara.xdotool("mousemove --window " + std::to_string(window) + " 50 500");
}

std::vector<unsigned long> Viewer::topLabel()
{
    return nimbara.region(window, 1, 1, 60, 40);
}

std::vector<unsigned long> Viewer::volumeView()
{
    return nimbara.region(window, DRAWING_WIDTH / 2 + 4, 2, DRAWING_WIDTH / 2 - 6, 300);
}

std::vector<unsigned long> Viewer::settledVolumeView()
{
    auto last = volumeView();
    // The view counts as settled when two reads 500 ms apart are equal. If that never happens
    // before the deadline, the result is empty.
    const bool settled = eventually([&] {
        waitMilliseconds(500);
        const auto now = volumeView();
        const bool same = now == last;
        last = now;
        return same;
    });
    return settled ? last : std::vector<unsigned long>();
}

std::vector<unsigned long> Viewer::panelRows(PanelRow first, int rows)
{
    const int top = panelRowTop(first);
    // A row block's height runs from the top of first to the top of the row after the last one.
    return nimbara.region(panel, 0, top, PANEL_WIDTH, panelRowTop(PanelRow(first + rows)) - top);
}

std::vector<unsigned long> Viewer::spinnerField(PanelRow row)
{
    return nimbara.region(panel, SPINNER_TEXT_X - 40, panelRowCentre(row) - 8, 80, 16);
}

void Viewer::chooseInDialog(const std::string& title, const std::string& name, bool location,
                            const std::string& confirm)
{
    const Window dialog = nimbara.waitForTitled(title);
    ASSERT_NE(dialog, 0u);
    // GTK takes keys only once the pointer's arrival has been handled.
    EXPECT_TRUE(nimbara.xdotool("mousemove --window " + std::to_string(dialog) + " 400 300"));
    waitMilliseconds(500);
    if (location) {
        EXPECT_TRUE(nimbara.key("ctrl+l"));
        // Ctrl+L opens the dialog's location entry, so the name is typed there.
        waitMilliseconds(500);
    }
    EXPECT_TRUE(nimbara.type(name));
    waitMilliseconds(500);
    EXPECT_TRUE(nimbara.key(confirm));
}

bool writeTwoSeries(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    // Slices 0 to 3 form the dark series 1 and slices 4 to 6 the bright series 2. Each slice is 4
    // x 4 and lies at z = k.
    for (int k = 0; k < 7; ++k) {
        DicomImage slice;
        const bool bright = k >= 4;
        slice.rows = slice.columns = 4;
        slice.seriesUid = bright ? "1.2.3.2" : "1.2.3.1";
        slice.seriesNumber = bright ? 2 : 1;
        slice.description = bright ? "Bright" : "Dark";
        slice.position = {0, 0, double(k)};
        slice.words.assign(16, bright ? 4095 : 0);
        std::ofstream(folder + "/" + std::to_string(k) + ".dcm", std::ios::binary)
            << dicomImage(slice);
    }
    // The result is true even if writing a file failed.
    return true;
}

bool topIsWhite(NimbaraProcess& nimbara, Window window)
{
    const unsigned long pixel = nimbara.pixel(window, DRAWING_WIDTH / 4, 768 * 4 / 5 / 4);
    // Each of the red, green and blue channels must be above 0xE0.
    return (pixel >> 16 & 0xFF) > 0xE0 && (pixel >> 8 & 0xFF) > 0xE0 && (pixel & 0xFF) > 0xE0;
}
