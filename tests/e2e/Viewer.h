#pragma once
// The real program started for a test, with the helpers that find its views and the panel's
// controls by their place in the layout.
#include "../../app/ControlPanel.h"
#include "NimbaraProcess.h"

#include <functional>
#include <string>
#include <vector>

const int DRAWING_WIDTH = 768 - PANEL_WIDTH; // of the 768 x 768 window
const int PANEL_CENTRE = PANEL_WIDTH / 2;
// A spinner's text field: 80 pixels wide, centred with its two square arrow buttons (one frame
// height, 19 pixels, each and 2 pixels apart).
const int SPINNER_TEXT_X = (PANEL_WIDTH - 80 - 2 * (19 + 2)) / 2 + 40;

// Polls a condition for a bounded time.
bool eventually(const std::function<bool()>& condition, double seconds = 10.0);
void waitMilliseconds(int milliseconds);

struct Viewer {
    // Starts the program, with a head phantom of headSize^3 samples opened from the command
    // line (none for 0), and waits for its first frames. gdkBackend, when given, is handed to
    // GTK.
    explicit Viewer(int headSize, const char* gdkBackend = nullptr);
    // Starts the program with the data set that `write` makes at `name` in its working
    // directory (a file or a folder) opened from the command line.
    Viewer(const std::string& name, const std::function<bool(const std::string& path)>& write);

    // Types into a spinner's field and takes the value with Enter.
    void typeIntoSpinner(PanelRow row, const std::string& text);
    // Moves the pointer off the panel, so no control shows a hover highlight.
    void leavePanel();
    // Without a window manager the window sits at (-1, -1): its first row and column are off
    // the screen and cannot be read.
    std::vector<unsigned long> topLabel();
    std::vector<unsigned long> volumeView(); // the 3D view's quadrant, less its frame
    // The 3D view once it stops changing (two looks half a second apart agree); empty when it
    // does not settle in time.
    std::vector<unsigned long> settledVolumeView();
    std::vector<unsigned long> panelRows(PanelRow first, int rows);
    std::vector<unsigned long> spinnerField(PanelRow row);
    // Waits for a file dialog, which starts in the working directory, types a file name there,
    // into its location field unless told otherwise, and confirms with a key.
    void chooseInDialog(const std::string& title, const std::string& name, bool location = true,
                        const std::string& confirm = "Return");

    NimbaraProcess nimbara;
    Window window = 0;
    Window panel = 0;

private:
    // Waits for the started program's window, its first frames and its panel.
    void awaitWindow();
};

// A folder "exam" of two DICOM series of 4 x 4 slices: series 1 "Dark" of four slices of 0,
// the larger, and series 2 "Bright" of three of 4095.
bool writeTwoSeries(const std::string& folder);
// Whether the middle of TOP shows white (4095 under the start-up ramp) rather than black.
bool topIsWhite(NimbaraProcess& nimbara, Window window);
