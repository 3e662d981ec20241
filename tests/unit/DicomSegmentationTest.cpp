// DICOM segmentation objects as pydicom writes them (tests/unit/segmentation-fixtures.py): their
// frames, packed across byte boundaries, land on the slices their positions name with their
// segments' numbers; the segments' names and colours come along; damaged ones are refused with
// their reason.
#include "../../volume/DicomSegmentation.h"
#include "../../volume/ScanFile.h"
#include "../../volume/Volume.h"
#include "../ConsoleCapture.h"
#include "SampleValues.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using ::testing::HasSubstr;

namespace {

// The fixture's frames (segment, slice) and its pixel pattern, as the writer makes them.
const int PIXELS = 15;
// Runs a Python script to write each segmentation fixture into the test temp directory, reads it
// through recogniseFile and readScan into a 16-bit buffer, and compares the map, geometry and
// warnings with a map computed here from the same frames and pixel pattern. The expected value of
// each sample is the highest segment number among the frames covering it, and overlaps are counted
// to match the warning text. Volume::load is used to check label names, colours and reorientation,
// and to confirm that damaged files are refused with the same reason readScan gives.
const int FRAMES[5][2] = {{1, 0}, {1, 1}, {2, 1}, {2, 3}, {1, 3}};
bool inside(int frame, int pixel)
{
    // Worked: frame 0 at pixel 0 gives 0, so inside; at pixel 1 it gives 7 % 5 = 2, inside; at
    // pixel 2 it gives 14 % 5 = 4, outside.
    return (7 * pixel + 3 * frame) % 5 < 3;
}

std::string segmentation(const std::string& variant)
{
    const std::string path = ::testing::TempDir() + "segmentation-" + variant + ".dcm";
    // Removing the old file first means a failed script run cannot leave a stale fixture behind to
    // be read as if it were fresh.
    std::filesystem::remove(path);
    const std::string command = "/usr/bin/python3 " NIMBARA_SOURCE_DIR
                                "/tests/unit/segmentation-fixtures.py " +
                                path + " " + variant;
    // A non-zero exit only records a failure; the path is still returned, so the read that follows
    // reports its own reason too.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
}

struct Read {
    std::string reason;
    ScanData scan;
    std::vector<std::uint16_t> values;
    std::vector<std::string> warnings;
};

Read read(const std::string& path)
{
    Read r;
    // The callback sizes values from the byte count readScan asks for, halved because each sample
    // is a uint16_t.
    const ScanBuffer buffer = [&](const ScanData&, std::uint64_t bytes) {
        r.values.resize(bytes / 2);
        return reinterpret_cast<unsigned char*>(r.values.data());
    };
    r.reason = readScan(path, recogniseFile(path), 0, r.scan, buffer, r.warnings);
    return r;
}

} // namespace

TEST(DicomSegmentation, FramesLandOnTheirSlicesAsTheirSegmentsNumbers)
{
    // Binary and fractional frames give the same map; the higher segment wins where two meet.
    std::vector<std::uint16_t> expected(4 * PIXELS, 0);
    // An overlap is a covered pixel whose slot already holds a different segment: frame 1 (segment
    // 1) and frame 2 (segment 2) both cover slice 1, pixel 2, since (7·2+3)%5 = 2 and (7·2+6)%5 =
    // 0.
    int overlaps = 0;
    for (int k = 0; k < 5; ++k)
        for (int p = 0; p < PIXELS; ++p)
            if (inside(k, p)) {
                std::uint16_t& v = expected[std::size_t(FRAMES[k][1] * PIXELS + p)];
                overlaps += v != 0 && v != FRAMES[k][0];
                v = std::max<std::uint16_t>(v, std::uint16_t(FRAMES[k][0]));
            }
    // Requiring at least one overlap keeps the warning check below from passing on a pattern with
    // none.
    ASSERT_GT(overlaps, 0);
    for (const char* variant : {"binary", "fractional"}) {
        SCOPED_TRACE(variant);
        const Read r = read(segmentation(variant));
        ASSERT_EQ(r.reason, "");
        EXPECT_EQ(r.scan.component, ScanComponent::UInt16);
        // Slices 0 to 3 come from FRAMES; slice 2 is named by no frame and stays all zero in the
        // expected map.
        EXPECT_EQ(std::vector<std::int64_t>(r.scan.size, r.scan.size + 3),
                  (std::vector<std::int64_t>{5, 3, 4}));
        EXPECT_EQ(std::vector<double>(r.scan.spacing, r.scan.spacing + 3),
                  (std::vector<double>{2.0, 0.5, 3.0}));
        EXPECT_EQ(std::vector<double>(r.scan.origin, r.scan.origin + 3),
                  (std::vector<double>{-4.0, 7.0, 10.0}));
        EXPECT_EQ(r.values, expected);
        EXPECT_THAT(r.warnings, ::testing::ElementsAre(std::to_string(overlaps) +
                                                       " samples lie in more than one segment: "
                                                       "each shows the highest segment number."));
    }
}

TEST(DicomSegmentation, SegmentsNameTheLabelsInTheirRecommendedColours)
{
    const std::string path = segmentation("binary");
    Volume volume;
    ConsoleCapture console;
    volume.load(path, 0, Volume::MAX_LABEL_VALUE);
    ASSERT_TRUE(volume.hasData()) << console.err();
    EXPECT_TRUE(volume.holdsWholeValues());
    const std::vector<ScanLabel>& labels = volume.getFileLabels();
    // Segment 3 covers no frame here, yet it is still listed, with no name and no colour.
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].value, 1u);
    EXPECT_EQ(labels[0].name, "Liver");
    EXPECT_EQ(labels[1].name, "Tumour");
    EXPECT_EQ(labels[2].value, 3u);
    EXPECT_EQ(labels[2].name, "");
    EXPECT_FALSE(labels[2].hasColour);
    // CIELab 70, 5, 10 is sRGB 188, 167, 153; 53.24, 80.09, 67.2 is pure red.
    const std::vector<std::vector<int>> rgb = {
        {labels[0].rgb[0], labels[0].rgb[1], labels[0].rgb[2]},
        {labels[1].rgb[0], labels[1].rgb[1], labels[1].rgb[2]}};
    const std::vector<std::vector<int>> wanted = {{188, 167, 153}, {255, 0, 0}};
    for (std::size_t s = 0; s < 2; ++s)
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(rgb[s][c], wanted[s][c], 1) << "segment " << s + 1 << " channel " << c;
    // The map is brought to the standard orientation like any scan: S 19 comes first.
    const std::vector<std::uint16_t> samples = sampleValues(volume);
    // The first PIXELS oriented samples must equal raw slice 3, so the reorientation puts the
    // file's last slice first.
    const Read raw = read(path);
    for (int p = 0; p < PIXELS; ++p)
        EXPECT_EQ(samples[std::size_t(p)], raw.values[std::size_t(3 * PIXELS + p)]) << p;
}

TEST(DicomSegmentation, DamagedSegmentationsAreRefusedWithTheirReason)
{
    const struct {
        const char* variant;
        const char* reason;
    } CASES[] = {
        {"short", "The segmentation's pixel data hold 8 bytes; its 5 frames of 5 × 3 pixels "
                  "need 10."},
        {"unnamed", "Frame 3 of the segmentation names no segment."},
        {"offgrid", "The segmentation's frames lie off an even grid of slices 1.1 mm apart."},
        {"shifted", "The segmentation's frames are shifted within their plane"},
        {"words", "The segmentation's pixels hold 1 × 16 bits; a binary one holds 1 bit."},
        {"sparse", "The segmentation's 5 frames span 60001 slices: a map of 4577 MiB from a "
                   "file of "},
    };
    // Reasons are matched by substring because some of them, such as those for shifted and sparse,
    // go on with text specific to the file.
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.variant);
        const std::string path = segmentation(c.variant);
        EXPECT_THAT(read(path).reason, HasSubstr(c.reason));
        Volume volume;
        ConsoleCapture console;
        volume.load(path, 0, Volume::MAX_LABEL_VALUE);
        EXPECT_FALSE(volume.hasData());
        EXPECT_THAT(console.err(), HasSubstr(c.reason));
    }
}
