// Slabs in the real program: 't' turns TOP's slice into a maximum slab and ']' thickens it
// until it reaches a bright ball off the plane; 't' round to "Off" gives the plain slice back.
#include "../../tools/Phantom.h"
#include "Viewer.h"

#include <gtest/gtest.h>

namespace {

const int N = 32; // samples along each axis, 1 mm apart
// A ball of 4095 and radius 2 about (16, 16, 25), in samples of 800: TOP's start plane lies
// at z = 15.5, the ball's nearest samples 7.5 mm from it.
std::vector<std::uint16_t> ballOffThePlane()
{
    std::vector<std::uint16_t> samples(N * N * N, 800);
    for (int z = 0; z < N; ++z)
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                const int dx = x - 16, dy = y - 16, dz = z - 25;
                if (dx * dx + dy * dy + dz * dz <= 4)
                    samples[(z * N + y) * N + x] = 4095;
            }
    return samples;
}

} // namespace

TEST(Slab, KeysBringABallOffThePlaneIntoTopAndBackOut)
{
    NimbaraProcess nimbara;
    ASSERT_TRUE(writeDatFile(nimbara.workDir() + "/ball.dat", N, N, N, ballOffThePlane()));
    nimbara.start({"-datafile", "ball.dat"});
    const Window window = nimbara.waitForWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(nimbara.waitForOut("frames/second \r"));
    // The slice lines cross at TOP's middle, where the ball shows: hidden.
    ASSERT_TRUE(nimbara.pressKey(window, "c"));
    const int x = DRAWING_WIDTH / 4, y = 768 * 4 / 5 / 4;
    const auto middle = [&] { return nimbara.region(window, x - 20, y - 20, 40, 40); };
    std::vector<unsigned long> plain;
    ASSERT_TRUE(eventually([&] {
        plain = middle();
        return nimbara.pixel(window, x, y) != 0x000000 && !topIsWhite(nimbara, window) &&
               plain == middle();
    }));
    const std::vector<unsigned long> plainLabel = nimbara.region(window, 1, 1, 120, 40);

    // A maximum slab of 10 mm takes samples 10.5 .. 20.5: not yet the ball.
    ASSERT_TRUE(nimbara.pressKey(window, "t"));
    ASSERT_TRUE(eventually([&] { return nimbara.region(window, 1, 1, 120, 40) != plainLabel; }));
    waitMilliseconds(300);
    EXPECT_FALSE(topIsWhite(nimbara, window));
    // 20 mm: 5.5 .. 25.5, through the ball.
    ASSERT_TRUE(nimbara.pressKey(window, "bracketright"));
    EXPECT_TRUE(eventually([&] { return topIsWhite(nimbara, window); }));

    // Minimum, mean, then off: the plain slice and its label as they were.
    for (int press = 0; press < 3; ++press)
        ASSERT_TRUE(nimbara.pressKey(window, "t"));
    EXPECT_TRUE(eventually(
        [&] { return middle() == plain && nimbara.region(window, 1, 1, 120, 40) == plainLabel; }));
    nimbara.closeWindow(window);
    EXPECT_EQ(nimbara.waitForExit(), 0);
}
