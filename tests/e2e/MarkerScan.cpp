// The marker scan of the end-to-end tests; see MarkerScan.h.
#include "MarkerScan.h"

#include "../../tools/ScanWriter.h"
#include "Viewer.h"

#include <algorithm>
#include <vector>

bool writeMarkerScan(const std::string& path, bool ramp)
{
    std::vector<std::int16_t> values(32 * 32 * 9, -1000);
    if (ramp)
        for (std::size_t n = 0; n < values.size(); ++n)
            values[n] = std::int16_t(-1000 + 20 * int(n % 32));
    // The flat index is i + 32·(j + 32·k), so the marker at (20, 9, 4) lands at 20 + 32·137 =
    // 4404.
    values[20 + 32 * (9 + 32 * 4)] = 3000;
    ScanImage image;
    image.component = ScanComponent::Int16;
    image.size = {32, 32, 9};
    image.values = values.data();
    // image.values points into the local vector, which outlives this call.
    return writeScanFile(path, image);
}

Window startOnMarkerScan(NimbaraProcess& nimbara, bool ramp)
{
    if (!writeMarkerScan(nimbara.workDir() + "/marker.nii", ramp))
        return 0;
    nimbara.start({"-datafile", "marker.nii"});
    const Window window = nimbara.waitForWindow();
    // Returns 0 unless a window appeared and the frame-rate line was printed.
    return window != 0 && nimbara.waitForOut("frames/second \r") ? window : 0;
}

bool movePointer(NimbaraProcess& nimbara, Window window, int x, int y)
{
    return nimbara.xdotool("mousemove --window " + std::to_string(window) + " " +
                           std::to_string(x) + " " + std::to_string(y));
}

Spot brightSpot(NimbaraProcess& nimbara, Window window, ViewId view)
{
    const ViewRect r = viewRect(view, false, DRAWING_WIDTH, 768);
    // Starts one pixel inside the view, and never above row or left of column 1.
    const int left = std::max(1, int(r.left) + 1), top = std::max(1, int(r.top) + 1);
    const int width = int(r.right) - left, height = int(r.bottom) - top - TEXT_ROWS;
    // Grey data: the least of the three channels, so that the coloured slice lines count as dark.
    const auto grey = [](unsigned long colour) {
        return int(std::min({colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF}));
    };
    const std::vector<unsigned long> pixels = nimbara.region(window, left, top, width, height);
    int brightest = 0;
    for (unsigned long colour : pixels)
        brightest = std::max(brightest, grey(colour));
    Spot spot;
    // Nothing above 0xC0 means no marker shows; returning here also keeps the division below from
    // seeing zero pixels.
    if (brightest <= 0xC0)
        return spot;
    long sx = 0, sy = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (grey(pixels[std::size_t(y * width + x)]) >= brightest - 0x20)
                sx += x, sy += y, ++spot.pixels;
    // The counted pixels' mean, back in window pixels: x offsets 10 and 12 with left 2 give 13.
    spot.x = int(left + sx / spot.pixels);
    spot.y = int(top + sy / spot.pixels);
    return spot;
}
