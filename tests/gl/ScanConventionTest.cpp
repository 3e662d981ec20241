// A scan shown as the reading room shows it: a phantom with markers at the patient's front,
// right side and head, written as NIfTI with the axes running to the right, the front and the
// head (the common NIfTI order, the reverse of the loader's standard one). The slice views
// show the front up in TOP and to the left in SIDE, the head up, the patient's right on the
// screen's left (or, neurologically, on the right); the readout names the marker's voxel where
// it shows; the 3D view starts with the patient upright, facing the viewer.
#include "../../app/Actions.h"
#include "../../app/Application.h"
#include "../../app/MainWindow.h"
#include "../../app/OpenDataSet.h"
#include "../../tools/ScanWriter.h"
#include "../../view/Readout.h"
#include "../../view/ViewLayout.h"
#include "../../view/ViewState.h"
#include "RayCastFixture.h"

#include <cmath>

namespace {

const int W = 768 - PANEL_WIDTH; // drawing area of the 768 x 768 test window
const int H = 768;
const int N = 32; // samples along each axis

// Where a marker lies, in file indices: i runs to the patient's right, j to the front, k to
// the head. Each marker is a cube of six samples about the middle of the other two axes.
enum Marker { RightMarker, FrontMarker, HeadMarker };
const int NEAR_END = 24, MIDDLE = 13, SIZE = 6; // first index of a marker's cube along an axis

bool inMarker(Marker m, int i, int j, int k)
{
    const auto within = [](int index, int first) { return index >= first && index < first + SIZE; };
    const int at[3] = {m == RightMarker ? NEAR_END : MIDDLE, m == FrontMarker ? NEAR_END : MIDDLE,
                       m == HeadMarker ? NEAR_END : MIDDLE};
    return within(i, at[0]) && within(j, at[1]) && within(k, at[2]);
}

class ScanConvention : public RayCastFixture {
protected:
    void openPhantom()
    {
        std::vector<std::uint16_t> values;
        for (int k = 0; k < N; ++k)
            for (int j = 0; j < N; ++j)
                for (int i = 0; i < N; ++i)
                    values.push_back(inMarker(RightMarker, i, j, k) ||
                                             inMarker(FrontMarker, i, j, k) ||
                                             inMarker(HeadMarker, i, j, k)
                                         ? 3000
                                         : 0);
        ScanImage image;
        image.size = {N, N, N};
        image.values = values.data();
        // LPS directions of i, j, k: towards the right, the front and the head.
        const double direction[3][3] = {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}};
        std::copy(&direction[0][0], &direction[0][0] + 9, &image.direction[0][0]);
        const std::string path = ::testing::TempDir() + "markers.nii";
        ASSERT_TRUE(writeScanFile(path, image));
        quietly([&] { openDataFile(path); });
        ASSERT_EQ(app.viewer.views.convention, SliceConvention::Radiological);
        app.viewer.views.crosshairShown = false;
    }

    // The slice views as the next frame draws them, without a ray-cast pass.
    void drawSlices()
    {
        app.viewer.rayCast.renderRequested = false;
        quietly([] { display(); });
    }

    // Mean brightness of a third of a view: column and row 0, 1 or 2 of its 3 x 3 grid.
    float third(ViewId view, int column, int row)
    {
        const ViewRect r = viewRect(view, false, W, H);
        const float w = (r.right - r.left) / 3.0f, h = (r.bottom - r.top) / 3.0f;
        float sum = 0.0f;
        int count = 0;
        for (int y = int(r.top + row * h); y < int(r.top + (row + 1) * h); ++y)
            for (int x = int(r.left + column * w); x < int(r.left + (column + 1) * w); ++x) {
                sum += readRgba(x, H - 1 - y).r;
                ++count;
            }
        return sum / float(count);
    }

    OffscreenTarget target{W, H};
};

} // namespace

TEST_F(ScanConvention, FrontUpRightOnTheLeftHeadUpAndNeurologicalSwapsLeftAndRight)
{
    openPhantom();
    drawSlices();
    // TOP: the front marker above the middle, none below; the right marker on the left. The
    // dark thirds hold an edge letter, no more.
    EXPECT_GT(third(TopView, 1, 0), 0.1f);
    EXPECT_LT(third(TopView, 1, 2), 0.02f);
    EXPECT_GT(third(TopView, 0, 1), 0.1f);
    EXPECT_LT(third(TopView, 2, 1), 0.02f);
    // SIDE: the front on the left, the head up.
    EXPECT_GT(third(SideView, 0, 1), 0.1f);
    EXPECT_LT(third(SideView, 2, 1), 0.02f);
    EXPECT_GT(third(SideView, 1, 0), 0.1f);
    EXPECT_LT(third(SideView, 1, 2), 0.02f);
    // FRONT: the right marker on the left, the head up.
    EXPECT_GT(third(FrontView, 0, 1), 0.1f);
    EXPECT_LT(third(FrontView, 2, 1), 0.02f);
    EXPECT_GT(third(FrontView, 1, 0), 0.1f);

    // The readout over the front marker in TOP names one of its voxels.
    const ViewRect top = viewRect(TopView, false, W, H);
    const auto readAt = [&](float fx, float fy) {
        const std::optional<PointedSample> pointed = sampleUnderPointer(
            int(top.left + fx * (top.right - top.left)), int(top.top + fy * (top.bottom - top.top)),
            app.viewer.views, app.viewer.layout, {N, N, N});
        EXPECT_TRUE(pointed);
        return fileIndexOf(app.volume->getScanGeometry(), pointed->sample);
    };
    const std::array<std::int64_t, 3> front = readAt(0.5f, 1.0f / 6.0f);
    EXPECT_TRUE(inMarker(FrontMarker, int(front[0]), int(front[1]), int(front[2])))
        << front[0] << ' ' << front[1] << ' ' << front[2];

    // Neurological: the patient's right goes to the screen's right in TOP and FRONT; SIDE and
    // the vertical axes stay.
    runAction(ToggleNeurological);
    drawSlices();
    EXPECT_LT(third(TopView, 0, 1), 0.02f);
    EXPECT_GT(third(TopView, 2, 1), 0.1f);
    EXPECT_GT(third(TopView, 1, 0), 0.1f);
    EXPECT_LT(third(FrontView, 0, 1), 0.02f);
    EXPECT_GT(third(FrontView, 2, 1), 0.1f);
    EXPECT_GT(third(SideView, 0, 1), 0.1f);
    const std::array<std::int64_t, 3> right = readAt(5.0f / 6.0f, 0.5f);
    EXPECT_TRUE(inMarker(RightMarker, int(right[0]), int(right[1]), int(right[2])))
        << right[0] << ' ' << right[1] << ' ' << right[2];
}

TEST_F(ScanConvention, The3DViewStartsWithThePatientUprightFacingTheViewer)
{
    openPhantom();
    const Image image = cast(REFINE_ONCE);
    ASSERT_GT(image.width, 0);
    // Brightness of the image's halves: the patient's right on the viewer's left, the head up.
    const auto half = [&](bool right, bool vertical) {
        float sums[2] = {0.0f, 0.0f};
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const bool second = vertical ? y >= image.height / 2 : x >= image.width / 2;
                sums[second] += image(x, y).r;
            }
        return sums[right];
    };
    EXPECT_GT(half(false, false), 1.5f * half(true, false)); // left: the right marker
    EXPECT_GT(half(true, true), 1.5f * half(false, true));   // top rows (read bottom first)
}
