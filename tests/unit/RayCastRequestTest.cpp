// The render request's passes: how many, at which sampling distance, and when none runs.
#include "../../render/RayCast.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The sampling distances of the passes that the request runs, frame by frame.
std::vector<float> passes(bool sliceViewMaximised = false)
{
    std::vector<float> distances;
    for (int frame = 0; frame < 20 && rayCastPassDue(sliceViewMaximised); ++frame) {
        distances.push_back(startRayCastPass(200));
        finishRayCastPass();
    }
    return distances;
}

} // namespace

TEST(RayCastRequest, WhileMovingFiveCoarsePassesThenOneAtTheBaseDistance)
{
    requestRender(REFINE_WHILE_MOVING);
    const std::vector<float> want = {10.0f / 200, 10.0f / 200, 10.0f / 200, 10.0f / 200,
                                     10.0f / 200, 1.0f / 200};
    EXPECT_EQ(passes(), want);
    EXPECT_FALSE(renderRequested);
}

TEST(RayCastRequest, OnceAtAFineDistance)
{
    requestRender(REFINE_ONCE);
    EXPECT_EQ(passes(), std::vector<float>{10.0f / 19.0f / 200});
    EXPECT_FALSE(renderRequested);
    EXPECT_TRUE(passes().empty());
}

TEST(RayCastRequest, WaitsWhileASliceViewIsMaximised)
{
    requestRender(REFINE_ONCE);
    EXPECT_TRUE(passes(true).empty());
    EXPECT_TRUE(renderRequested);
    EXPECT_EQ(passes(false).size(), 1u);
}
