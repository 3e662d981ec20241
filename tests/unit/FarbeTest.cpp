// Colours clamp their integer channels and read back as floats in 0..1.
#include "../../transfer/Farbe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

TEST(Farbe, ClampsEachChannelFromInts)
{
    struct Row {
        int in[4];
        int out[4];
    };
    const Row rows[] = {{{300, -5, 128, 255}, {255, 0, 128, 255}},
                        {{256, -1, 0, 1}, {255, 0, 0, 1}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "from " << r.in[0] << ' ' << r.in[1] << ' ' << r.in[2] << ' ' << r.in[3]);
        const Farbe f(r.in[0], r.in[1], r.in[2], r.in[3]);
        const int got[4] = {f.red, f.green, f.blue, f.alfa};
        EXPECT_THAT(got, ::testing::ElementsAreArray(r.out));
    }
    const Farbe bytes(std::uint8_t(255), std::uint8_t(128), std::uint8_t(0), std::uint8_t(51));
    EXPECT_EQ(bytes.redFloat(), 1.0f);
    EXPECT_EQ(bytes.greenFloat(), float(128 / 255.0));
    EXPECT_EQ(bytes.blueFloat(), 0.0f);
    EXPECT_EQ(bytes.alfaFloat(), 0.2f);
}
