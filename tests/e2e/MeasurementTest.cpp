// A ruler in the real program: 'm' and a left drag across TOP print the ruler's length, that of
// the distance between the pixels' points on the plane as the program's own geometry places them.
#include "../../view/SlicePointer.h"
#include "MarkerScan.h"
#include "Viewer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(Measurements, ARulerDraggedAcrossTopPrintsItsLengthInMillimetres)
{
    NimbaraProcess nimbara;
    const Window window = startOnMarkerScan(nimbara);
    ASSERT_NE(window, 0u);
    const ViewRect top = viewRect(TopView, false, DRAWING_WIDTH, 768);
    const SliceRange range = fitSliceRange(1.0f, viewAspectOf(DRAWING_WIDTH, 768));
    const int x0 = int(top.left + 0.3f * (top.right - top.left));
    const int y0 = int(top.top + 0.35f * (top.bottom - top.top));
    const int x1 = int(top.left + 0.7f * (top.right - top.left));
    const int y1 = int(top.top + 0.65f * (top.bottom - top.top));
    // The scan's 32 x 32 samples are 1 mm apart: its box is 32 mm each way across TOP.
    const auto millimetres = [&](int x, int y) {
        const Vector3 t = sliceCoordinatesAt(TopView, SliceConvention::Radiological, x + 0.5f,
                                             y + 0.5f, top, range, 0.5f);
        return std::array<double, 2>{t.getX() * 32.0, t.getY() * 32.0};
    };
    const std::array<double, 2> a = millimetres(x0, y0), b = millimetres(x1, y1);
    const double length = std::hypot(b[0] - a[0], b[1] - a[1]);

    ASSERT_TRUE(movePointer(nimbara, window, x0, y0));
    ASSERT_TRUE(nimbara.key("m"));
    ASSERT_TRUE(nimbara.drag(window, x0, y0, x1, y1));
    ASSERT_TRUE(nimbara.waitForOut("- Ruler 1: ")) << nimbara.out();
    ASSERT_TRUE(eventually([&] {
        return nimbara.out().find(" mm\n", nimbara.out().find("- Ruler 1: ")) != std::string::npos;
    }));
    const std::string out = nimbara.out();
    const double printed = std::stod(out.substr(out.find("- Ruler 1: ") + 11));
    EXPECT_NEAR(printed, length, 0.5) << "the ruler between (" << a[0] << ", " << a[1] << ") and ("
                                      << b[0] << ", " << b[1] << ") mm";
}
