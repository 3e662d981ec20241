// The render request's passes: how many, at which sampling distance, and when none runs.
#include "../../render/RayCast.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The sampling distances of the passes that the request runs, frame by frame, and which of
// them are coarse.
std::vector<float> passes(bool sliceViewMaximised = false, std::vector<bool>* coarse = nullptr)
{
    std::vector<float> distances;
    for (int frame = 0; frame < 20 && rayCastPassDue(sliceViewMaximised); ++frame) {
        distances.push_back(startRayCastPass(200));
        if (coarse)
            coarse->push_back(coarseRayCastPass());
        finishRayCastPass();
    }
    return distances;
}

} // namespace

TEST(RayCastRequest, WhileMovingFiveCoarsePassesThenOneAtTheBaseDistance)
{
    requestRender(REFINE_WHILE_MOVING);
    const std::vector<float> want = {10.0f / 200, 10.0f / 200, 10.0f / 200,
                                     10.0f / 200, 10.0f / 200, 1.0f / 200};
    std::vector<bool> coarse;
    EXPECT_EQ(passes(false, &coarse), want);
    EXPECT_EQ(coarse, (std::vector<bool>{true, true, true, true, true, false}));
    EXPECT_FALSE(rayCastState.renderRequested);
}

TEST(RayCastRequest, OnceAtAFineDistance)
{
    requestRender(REFINE_ONCE);
    std::vector<bool> coarse;
    EXPECT_EQ(passes(false, &coarse), std::vector<float>{10.0f / 19.0f / 200});
    EXPECT_EQ(coarse, std::vector<bool>{false});
    EXPECT_FALSE(rayCastState.renderRequested);
    EXPECT_TRUE(passes().empty());
}

TEST(RayCastRequest, WaitsWhileASliceViewIsMaximised)
{
    requestRender(REFINE_ONCE);
    EXPECT_TRUE(passes(true).empty());
    EXPECT_TRUE(rayCastState.renderRequested);
    EXPECT_EQ(passes(false).size(), 1u);
}
