// Pointer positions in the slice views as samples: the view under the pointer, the texture
// coordinates it shows, the sample holding them and the slice position of a sample.
#include "../../view/SlicePointer.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

// The drawing area beside the panel of the 768 x 768 window: 528 x 768, the four-view area
// 614.4 high. Its 2 x 2 views: TOP 0..262 x 0..305.2, SIDE 0..262 x 309.2..614.4,
// FRONT 266..528 x 309.2..614.4.
const int W = 528, H = 768;

} // namespace

TEST(SlicePointer, SliceViewAtTheFourViewsAndAnEnlargedOne)
{
    struct Row {
        int x, y;
        ViewId maximised, want;
    };
    const Row rows[] = {
        {0, 0, NoView, TopView},        // the first pixel
        {261, 305, NoView, TopView},    // its last pixel
        {262, 100, NoView, NoView},     // the gap between TOP and 3D VIEW
        {400, 100, NoView, NoView},     // 3D VIEW
        {100, 307, NoView, NoView},     // the gap between TOP and SIDE
        {100, 310, NoView, SideView},   //
        {400, 400, NoView, FrontView},  //
        {527, 614, NoView, FrontView},  // the last pixel of the four-view area
        {100, 615, NoView, NoView},     // the editor strip
        {-1, 10, NoView, NoView},       // left of the window
        {528, 400, NoView, NoView},     // right of the drawing area
        {400, 400, TopView, TopView},   // an enlarged view fills the area
        {270, 100, SideView, SideView}, // over the 3D view's quadrant too
        {100, 620, TopView, NoView},    // but not the editor strip
        {100, 100, VolumeView, NoView}, // the enlarged 3D view is no slice view
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.x << ", " << r.y << " enlarged " << r.maximised);
        EXPECT_EQ(sliceViewAt(r.x, r.y, r.maximised, W, H), r.want);
    }
}

TEST(SlicePointer, SliceCoordinatesFollowEachViewsOrientation)
{
    const SliceRange wide = {-0.125f, 1.125f, 0.0f, 1.0f}; // a cube in a 1.25 view
    const SliceRange full;
    struct Row {
        const char* name;
        ViewId view;
        bool maximised;
        SliceRange range;
        float x, y;
        float s, t, r;
    };
    const float slice = 0.3f;
    const Row rows[] = {
        // TOP: s to the right, t upwards; the range reaches beyond the data at the sides.
        {"TOP top left", TopView, false, wide, 0.0f, 0.0f, -0.125f, 1.0f, slice},
        {"TOP bottom right", TopView, false, wide, 262.0f, 305.2f, 1.125f, 0.0f, slice},
        {"TOP centre", TopView, false, wide, 131.0f, 152.6f, 0.5f, 0.5f, slice},
        // SIDE: t to the left, r downwards.
        {"SIDE top left", SideView, false, full, 0.0f, 309.2f, slice, 1.0f, 0.0f},
        {"SIDE bottom right", SideView, false, full, 262.0f, 614.4f, slice, 0.0f, 1.0f},
        // FRONT: s to the right, r downwards.
        {"FRONT top left", FrontView, false, full, 266.0f, 309.2f, 0.0f, slice, 0.0f},
        {"FRONT a quarter in", FrontView, false, full, 331.5f, 385.5f, 0.25f, slice, 0.25f},
        // Enlarged, the whole area.
        {"TOP enlarged", TopView, true, full, 132.0f, 153.6f, 0.25f, 0.75f, slice},
        {"SIDE enlarged", SideView, true, full, 132.0f, 153.6f, slice, 0.75f, 0.25f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Vector3 got = sliceCoordinatesAt(r.view, SliceConvention::DataAxes, r.x, r.y,
                                               viewRect(r.view, r.maximised, W, H), r.range, slice);
        EXPECT_NEAR(got.getX(), r.s, 1e-5f);
        EXPECT_NEAR(got.getY(), r.t, 1e-5f);
        EXPECT_NEAR(got.getZ(), r.r, 1e-5f);
    }
}

TEST(SlicePointer, SampleAtTheVoxelHoldingTheCoordinatesNoneOutside)
{
    const SampleIndex count = {4, 2, 8};
    struct Row {
        float s, t, r;
        std::optional<SampleIndex> want;
    };
    const float nan = std::nanf("");
    const Row rows[] = {
        {0.0f, 0.0f, 0.0f, SampleIndex{0, 0, 0}},
        {1.0f, 1.0f, 1.0f, SampleIndex{3, 1, 7}},    // the far faces: the last voxels
        {0.25f, 0.5f, 0.124f, SampleIndex{1, 1, 0}}, // a voxel's low edge is its own
        {0.2499f, 0.4999f, 0.126f, SampleIndex{0, 0, 1}},
        {-0.001f, 0.5f, 0.5f, std::nullopt}, // outside, each axis
        {0.5f, 1.001f, 0.5f, std::nullopt},
        {0.5f, 0.5f, -0.5f, std::nullopt},
        {nan, 0.5f, 0.5f, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.s << ' ' << r.t << ' ' << r.r);
        EXPECT_EQ(sampleAt(Vector3(r.s, r.t, r.r), count), r.want);
    }
    // A volume without samples along an axis has none.
    EXPECT_EQ(sampleAt(Vector3(0.5f, 0.5f, 0.5f), {4, 0, 8}), std::nullopt);
}

TEST(SlicePointer, SlicePositionOfASampleIsItsVoxelsCentre)
{
    struct Row {
        int index, samples;
        float want;
    };
    const Row rows[] = {{0, 4, 0.125f}, {3, 4, 0.875f}, {0, 1, 0.5f}, {127, 128, 0.99609375f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.index << " of " << r.samples);
        EXPECT_FLOAT_EQ(slicePositionOf(r.index, r.samples), r.want);
        // And the sample at that position is the same one.
        EXPECT_EQ(sampleAt(Vector3(r.want, 0.5f, 0.5f), {r.samples, 1, 1}),
                  (SampleIndex{r.index, 0, 0}));
    }
}
