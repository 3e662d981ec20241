// The render request's passes: how many, at which sampling distance, and when none runs.
#include "../../view/Viewer.h"
#include "../../view/RayCast.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// All tests share this state; each one runs passes until none is due, so it leaves no pending
// request for the next.
Viewer viewer; // the views' state the computations under test take and write
}

namespace {

// The sampling distances of the passes that the request runs, frame by frame, and which of
// them are coarse.
std::vector<float> passes(bool sliceViewMaximised = false, std::vector<bool>* coarse = nullptr)
{
    std::vector<float> distances;
    // The 20-frame cap ends the loop even if a request never stops being due.
    for (int frame = 0; frame < 20 && rayCastPassDue(viewer.rayCast, sliceViewMaximised); ++frame) {
        // The distances come out as fractions of the 200 passed here, as the expected values show.
        distances.push_back(startRayCastPass(viewer.rayCast, 200));
        if (coarse)
            coarse->push_back(coarseRayCastPass(viewer.rayCast));
        // Finishing each pass advances the request; without it the same pass would be due again.
        finishRayCastPass(viewer.rayCast);
    }
    return distances;
}

} // namespace

TEST(RayCastRequest, WhileMovingFiveCoarsePassesThenOneAtTheBaseDistance)
{
    // Five coarse passes at 10/200 are followed by one fine pass at the base distance 1/200, and
    // then none is due.
    requestRender(viewer.rayCast, REFINE_WHILE_MOVING);
    const std::vector<float> want = {10.0f / 200, 10.0f / 200, 10.0f / 200,
                                     10.0f / 200, 10.0f / 200, 1.0f / 200};
    std::vector<bool> coarse;
    EXPECT_EQ(passes(false, &coarse), want);
    EXPECT_EQ(coarse, (std::vector<bool>{true, true, true, true, true, false}));
    EXPECT_FALSE(viewer.rayCast.renderRequested);
}

TEST(RayCastRequest, OnceAtAFineDistance)
{
    requestRender(viewer.rayCast, REFINE_ONCE);
    std::vector<bool> coarse;
    // One pass at 10/19 of 1/200, about 0.00263, consumes the request, so a second run finds
    // nothing due.
    EXPECT_EQ(passes(false, &coarse), std::vector<float>{10.0f / 19.0f / 200});
    EXPECT_EQ(coarse, std::vector<bool>{false});
    EXPECT_FALSE(viewer.rayCast.renderRequested);
    EXPECT_TRUE(passes().empty());
}

TEST(RayCastRequest, WaitsWhileASliceViewIsMaximised)
{
    requestRender(viewer.rayCast, REFINE_ONCE);
    // While a slice view is maximised, nothing is due and the request stays set; once it is not,
    // the single pass runs.
    EXPECT_TRUE(passes(true).empty());
    EXPECT_TRUE(viewer.rayCast.renderRequested);
    EXPECT_EQ(passes(false).size(), 1u);
}

TEST(RayCastImage, OneRayPerPixelOfTheViewAQuarterEachWayWhileMovingWithinTheLimit)
{
    struct Row {
        ViewRect view;
        bool coarse;
        int limit;
        int width, height;
    };
    // Widths are right - left and heights bottom - top, rounded up: 305.2 gives 306; coarse
    // quarters 262 / 4 = 65.5 and 306 / 4 = 76.5 become 66 and 77; a limit of 512 caps both sides;
    // 0.5 x 0 still gives 1 x 1.
    const Row rows[] = {
        {{266.0f, 528.0f, 0.0f, 305.2f}, false, 16384, 262, 306}, // the start-up quadrant
        {{266.0f, 528.0f, 0.0f, 305.2f}, true, 16384, 66, 77},    // quarters rounded up
        {{0.0f, 1040.0f, 0.0f, 819.2f}, false, 16384, 1040, 820}, // enlarged, 1280 x 1024
        {{0.0f, 1040.0f, 0.0f, 819.2f}, false, 512, 512, 512},    // held to the GL's limit
        {{0.0f, 0.5f, 0.0f, 0.0f}, true, 16384, 1, 1},            // never empty
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message()
                     << r.view.right - r.view.left << " x " << r.view.bottom - r.view.top
                     << (r.coarse ? " coarse" : " fine"));
        const ImageSize size = rayCastImageSize(r.view, r.coarse, r.limit);
        EXPECT_EQ(size.width, r.width);
        EXPECT_EQ(size.height, r.height);
    }
}

TEST(RayCastImage, TargetsGrowInStepsOnlyWhenTooSmall)
{
    struct Row {
        int held, needed, limit, want;
    };
    // A held side is kept while it is large enough; otherwise the rows fit growing to the next
    // multiple of 64 (321 to 384, 1040 to 1088), but never beyond the limit (1050).
    const Row rows[] = {{320, 262, 16384, 320},
                        {320, 320, 16384, 320},
                        {320, 321, 16384, 384},
                        {0, 1040, 16384, 1088},
                        {320, 1040, 1050, 1050}};
    for (const Row& r : rows)
        EXPECT_EQ(grownTargetSide(r.held, r.needed, r.limit), r.want)
            << r.held << " held, " << r.needed << " needed";
}

TEST(RayCastImage, AFineImageSpansItsPartExactlyACoarseOneHalfATexelInside)
{
    // A fine image spans 0..262/320 exactly; a coarse one is inset by half a texel at each end, so
    // 0.5/384 at the low end and (66 - 0.5)/320 at the high end.
    const ImageSpan fine = imageSpan({262, 306}, false, 320, 320);
    EXPECT_FLOAT_EQ(fine.low[0], 0.0f);
    EXPECT_FLOAT_EQ(fine.high[0], 262.0f / 320.0f);
    EXPECT_FLOAT_EQ(fine.high[1], 306.0f / 320.0f);
    const ImageSpan coarse = imageSpan({66, 77}, true, 320, 384);
    EXPECT_FLOAT_EQ(coarse.low[1], 0.5f / 384.0f);
    EXPECT_FLOAT_EQ(coarse.high[0], 65.5f / 320.0f);
    EXPECT_FLOAT_EQ(coarse.high[1], 76.5f / 384.0f);
}
