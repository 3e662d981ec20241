// Linked slices: a press in a slice view moves the other two slices to the centre of the
// sample under the pointer and keeps the view's own.
#include "../../view/LinkedSlices.h"

#include <gmock/gmock.h>

namespace {

// The 2 x 2 views of the drawing area beside the panel of the 768 x 768 window.
const int W = 528, H = 768;

} // namespace

TEST(LinkedSlices, OtherTwoSlicesGoToTheSampleUnderThePointer)
{
    const SampleIndex count = {4, 2, 8};
    const SliceRange full;
    const SliceRange wide = {-0.125f, 1.125f, 0.0f, 1.0f};
    struct Row {
        const char* name;
        ViewId view;
        int x, y;
        SliceRange range;
        SlicePositions now;
        std::optional<SlicePositions> want;
    };
    const SlicePositions middle = {0.5f, 0.5f, 0.5f};
    const Row rows[] = {
        // TOP: x to the right, y upwards; z stays.
        {"TOP first pixel", TopView, 0, 0, full, middle, SlicePositions{0.125f, 0.75f, 0.5f}},
        {"TOP inside", TopView, 200, 200, full, middle, SlicePositions{0.875f, 0.25f, 0.5f}},
        // SIDE: y to the left, z downwards; x stays.
        {"SIDE", SideView, 10, 320, full, middle, SlicePositions{0.5f, 0.75f, 0.0625f}},
        // FRONT: x to the right, z downwards; y stays.
        {"FRONT", FrontView, 500, 600, full, middle, SlicePositions{0.875f, 0.5f, 0.9375f}},
        // Beside the data, where the range reaches past it: nothing moves.
        {"TOP beside the data", TopView, 5, 100, wide, middle, std::nullopt},
        // A slice stepped past the end stays there, and the others still follow the pointer.
        {"TOP past the end",
         TopView,
         200,
         200,
         full,
         {0.5f, 0.5f, 1.0078f},
         SlicePositions{0.875f, 0.25f, 1.0078f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::optional<SlicePositions> got =
            linkedSlices(r.view, SliceConvention::DataAxes, r.x, r.y, viewRect(r.view, false, W, H),
                         r.range, r.now, count);
        ASSERT_EQ(got.has_value(), r.want.has_value());
        if (got) {
            EXPECT_FLOAT_EQ(got->x, r.want->x);
            EXPECT_FLOAT_EQ(got->y, r.want->y);
            EXPECT_FLOAT_EQ(got->z, r.want->z);
        }
    }
}
