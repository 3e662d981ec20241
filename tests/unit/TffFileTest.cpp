// The ".tff" byte layout: encoding, decoding, and the files that are refused or repaired.
#include "../../transfer/TffFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// One point as stored: opacity, red, green, blue, then the little-endian density.
Bytes point(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::int32_t d)
{
    // Converting to unsigned keeps the two's-complement bit pattern, so -1 is stored as four 0xFF
    // bytes and the right shifts stay well defined.
    const std::uint32_t u = std::uint32_t(d);
    return {a,
            r,
            g,
            b,
            std::uint8_t(u),
            std::uint8_t(u >> 8),
            std::uint8_t(u >> 16),
            std::uint8_t(u >> 24)};
}

// Builds a file image: the point count as two little-endian bytes, then the given points one after
// another. The count is written as given, so it may disagree with the number of points, which the
// refusal rows rely on.
Bytes file(std::uint16_t size, const std::vector<Bytes>& points)
{
    Bytes bytes = {std::uint8_t(size), std::uint8_t(size >> 8)};
    for (const Bytes& p : points)
        bytes.insert(bytes.end(), p.begin(), p.end());
    return bytes;
}

struct Expected {
    int dichte, red, green, blue, alfa;
};

// Points are compared in list order. ASSERT_EQ on the sizes returns from this helper at once, so
// the loop never steps past the end of a shorter list.
void expectPoints(const std::list<TransferFunktionPunkt>& got, const std::vector<Expected>& want)
{
    ASSERT_EQ(got.size(), want.size());
    auto it = got.begin();
    for (const Expected& w : want) {
        SCOPED_TRACE(::testing::Message() << "point at " << w.dichte);
        EXPECT_EQ(it->dichte, w.dichte);
        EXPECT_EQ(it->farbe.red, w.red);
        EXPECT_EQ(it->farbe.green, w.green);
        EXPECT_EQ(it->farbe.blue, w.blue);
        EXPECT_EQ(it->farbe.alfa, w.alfa);
        ++it;
    }
}

} // namespace

TEST(TffFile, DefaultFunctionIsEighteenBytesOpacityFirst)
{
    const std::list<TransferFunktionPunkt> ramp = {
        TransferFunktionPunkt(Farbe(0, 0, 0, 0), 0),
        TransferFunktionPunkt(Farbe(255, 255, 255, 255), 4096)};
    // Two points take 2 + 2 * 8 = 18 bytes, each laid out opacity first, as the point helper
    // builds it.
    const Bytes want = {0x02, 0x00, 0,    0,    0,    0,    0,    0,    0,
                        0,    0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x10, 0x00, 0x00};
    EXPECT_EQ(encodeTff(ramp), want);

    const std::list<TransferFunktionPunkt> three = {
        TransferFunktionPunkt(Farbe(0, 0, 0, 0), 0),
        TransferFunktionPunkt(Farbe(10, 20, 30, 40), 1234),
        TransferFunktionPunkt(Farbe(255, 255, 255, 255), 4096)};
    const Bytes bytes = encodeTff(three);
    ASSERT_EQ(bytes.size(), 26u);
    // The second point starts at byte 10, behind the 2-byte count and the first 8-byte point.
    EXPECT_EQ(Bytes(bytes.begin() + 10, bytes.begin() + 18), point(40, 10, 20, 30, 1234));

    std::list<TransferFunktionPunkt> back;
    // An empty string from decodeTff means success. The 4096 passed in is the upper density bound
    // that the refusal messages quote as 0..4096.
    ASSERT_EQ(decodeTff(bytes, 4096, back), "");
    expectPoints(back, {{0, 0, 0, 0, 0}, {1234, 10, 20, 30, 40}, {4096, 255, 255, 255, 255}});
}

TEST(TffFile, PointsComeInFileOrderAndEndsAreClosed)
{
    struct Row {
        const char* name;
        Bytes bytes;
        std::vector<Expected> points;
    };
    // In "inside only", the start point copies the colour of the point at density 1000, the one
    // nearest to 0. The end point copies the colour of the point at 3000, the one nearest to 4096.
    // The file's two points stay in file order between them.
    const Row rows[] = {
        // Descending in the file: decoding keeps file order (the function sorts stably).
        {"descending",
         file(3, {point(9, 1, 1, 1, 4096), point(8, 2, 2, 2, 100), point(7, 3, 3, 3, 0)}),
         {{4096, 1, 1, 1, 9}, {100, 2, 2, 2, 8}, {0, 3, 3, 3, 7}}},
        // Bytes after the last point are not read.
        {"trailing bytes",
         [] {
             Bytes b = file(2, {point(1, 2, 3, 4, 0), point(5, 6, 7, 8, 4096)});
             b.push_back(0xEE);
             return b;
         }(),
         {{0, 2, 3, 4, 1}, {4096, 6, 7, 8, 5}}},
        // A function that does not reach both ends gets end points of the nearest colour.
        {"inside only",
         file(2, {point(200, 50, 60, 70, 3000), point(100, 10, 20, 30, 1000)}),
         {{0, 10, 20, 30, 100},
          {3000, 50, 60, 70, 200},
          {1000, 10, 20, 30, 100},
          {4096, 50, 60, 70, 200}}},
        {"one point",
         file(1, {point(255, 1, 2, 3, 4096)}),
         {{0, 1, 2, 3, 255}, {4096, 1, 2, 3, 255}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::list<TransferFunktionPunkt> punkte;
        // Each row decodes into a fresh, empty list, so the expected points are exactly what
        // decoding produced.
        ASSERT_EQ(decodeTff(row.bytes, 4096, punkte), "");
        expectPoints(punkte, row.points);
    }
}

TEST(TffFile, UnusableFilesAreRefusedWithTheirReasonAndThePointsStay)
{
    struct Row {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // Each reason quotes the numbers that were checked. A file shorter than the 2-byte count
    // reports its length against 2. Points are numbered from 1.
    const Row rows[] = {
        {"empty", {}, "The file is too short for its point count: 0 of 2 bytes."},
        {"one byte", {0x01}, "The file is too short for its point count: 1 of 2 bytes."},
        {"no points", file(0, {}), "The file holds no points."},
        {"shorter than its count",
         file(12, {point(1, 1, 1, 1, 0), point(1, 1, 1, 1, 100), point(1, 1, 1, 1, 4096)}),
         "The file announces 12 points but holds 3."},
        {"cut in a point",
         [] {
             // Dropping the last byte leaves 17 bytes. After the count only 15 remain, which is
             // one whole 8-byte point, so the reason says it holds 1.
             Bytes b = file(2, {point(1, 1, 1, 1, 0), point(1, 1, 1, 1, 4096)});
             b.pop_back();
             return b;
         }(),
         "The file announces 2 points but holds 1."},
        {"density above 4096", file(2, {point(1, 1, 1, 1, 0), point(1, 1, 1, 1, 4097)}),
         "Point 2 has the density 4097, outside 0..4096."},
        {"negative density", file(2, {point(1, 1, 1, 1, -1), point(1, 1, 1, 1, 4096)}),
         "Point 1 has the density -1, outside 0..4096."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The list starts filled, so the check below shows that a refused decode leaves it as it
        // was rather than emptying it or filling it in part.
        std::list<TransferFunktionPunkt> punkte = {TransferFunktionPunkt(Farbe(1, 2, 3, 4), 0),
                                                   TransferFunktionPunkt(Farbe(5, 6, 7, 8), 4096)};
        EXPECT_EQ(decodeTff(row.bytes, 4096, punkte), row.reason);
        expectPoints(punkte, {{0, 1, 2, 3, 4}, {4096, 5, 6, 7, 8}});
    }
}
