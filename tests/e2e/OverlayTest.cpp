// An overlay from the command line: "-datafile scan -overlay labels" shows the label's colour
// over the scan where the label lies, and the console names the label map.
#include "../../tools/ScanWriter.h"
#include "../../transfer/LabelTable.h"
#include "MarkerScan.h"
#include "Viewer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <vector>

TEST(Overlay, ALabelMapFromTheCommandLineTintsTheScanWhereItsLabelLies)
{
    NimbaraProcess nimbara;
    // The marker scan, and label 3 over half of its samples (i below 16).
    ASSERT_TRUE(writeMarkerScan(nimbara.workDir() + "/marker.nii"));
    std::vector<std::uint8_t> labels(32 * 32 * 9, 0);
    for (std::size_t n = 0; n < labels.size(); ++n)
        labels[n] = n % 32 < 16 ? 3 : 0;
    ScanImage image;
    image.component = ScanComponent::UInt8;
    image.size = {32, 32, 9};
    image.values = labels.data();
    ASSERT_TRUE(writeScanFile(nimbara.workDir() + "/labels.nii", image));
    nimbara.start({"-datafile", "marker.nii", "-overlay", "labels.nii"});
    const Window window = nimbara.waitForWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(nimbara.waitForOut("- Overlay 'labels.nii': a label map of 1 label.\n"));
    ASSERT_TRUE(nimbara.waitForOut("frames/second \r"));
    ASSERT_TRUE(movePointer(nimbara, window, DRAWING_WIDTH * 3 / 4, 100));
    ASSERT_TRUE(nimbara.key("c")); // no slice lines

    // TOP's middle row: the label's colour blended over the scan on one half, the scan as it is
    // on the other (i below 16 lies towards the patient's right, which TOP shows on the left).
    const ViewRect top = viewRect(TopView, false, DRAWING_WIDTH, 768);
    const int y = int((top.top + top.bottom) / 2.0f);
    const LabelLook look = builtInLook(3);
    const auto channel = [](unsigned long pixel, int c) {
        return int(pixel >> (16 - 8 * c) & 0xFF);
    };
    // Half the label's colour over the scan's grey (the same on both halves: -1000).
    const auto tinted = [&](unsigned long pixel, unsigned long grey) {
        const float colour[3] = {look.r, look.g, look.b};
        for (int c = 0; c < 3; ++c)
            if (std::abs(channel(pixel, c) - (channel(grey, c) + 255.0f * colour[c]) / 2.0f) > 6.0f)
                return false;
        return true;
    };
    const auto grey = [&](unsigned long pixel) {
        return std::abs(channel(pixel, 0) - channel(pixel, 1)) <= 2 &&
               std::abs(channel(pixel, 1) - channel(pixel, 2)) <= 2;
    };
    const int quarter = int((top.right - top.left) / 4.0f);
    EXPECT_TRUE(eventually([&] {
        const std::vector<unsigned long> left =
            nimbara.region(window, int(top.left) + quarter - 10, y, 20, 1);
        const std::vector<unsigned long> right =
            nimbara.region(window, int(top.left) + 3 * quarter - 10, y, 20, 1);
        bool ok = true;
        for (unsigned long pixel : right)
            ok = ok && grey(pixel);
        for (unsigned long pixel : left)
            ok = ok && tinted(pixel, right[0]);
        return ok;
    })) << "TOP does not show label 3's colour on the patient's right half only";
}
