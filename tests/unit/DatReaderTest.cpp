// Reading ".dat" files: header, samples, densities, histogram, console lines and refusals.
#include "../../core/Progress.h"
#include "../../volume/DatReader.h"
#include "../../volume/Volume.h"
#include "../ConsoleCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <regex>
#include <sstream>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Writes the low byte first, then the next byte; bits above 16 are lost, so 46341 (0xB505) becomes
// 0x05 0xB5.
std::string le16(unsigned value)
{
    return {char(value & 0xFF), char(value >> 8)};
}

// Puts the three counts in front of the samples without checking that the samples number w × h ×
// d, so the tests can build files that are cut short or carry trailing bytes.
std::string datBytes(unsigned w, unsigned h, unsigned d, const std::vector<unsigned>& samples)
{
    std::string bytes = le16(w) + le16(h) + le16(d);
    for (unsigned s : samples)
        bytes += le16(s);
    return bytes;
}

// Reads w × h × d voxels in memory order, with the product taken in std::size_t; any zero count
// gives an empty list.
std::vector<float> densities(const Volume& volume)
{
    const std::size_t n = std::size_t(volume.getWidth()) * volume.getHeight() * volume.getDepth();
    const Volume::Voxel* voxels = volume.getVoxels();
    std::vector<float> values;
    for (std::size_t i = 0; i < n; ++i)
        values.push_back(voxels[i].density());
    return values;
}

// The figures of the "\r- Preparing data (p%) ..." reports, in order.
std::vector<int> progressFigures(const std::string& out)
{
    std::vector<int> figures;
    // The leading "\r" matches the carriage return that starts each report, and group 1 captures
    // the figure.
    const std::regex report("\r- Preparing data \\((\\d+)%\\) \\.\\.\\.");
    for (std::sregex_iterator it(out.begin(), out.end(), report), end; it != end; ++it)
        figures.push_back(std::stoi((*it)[1]));
    return figures;
}

} // namespace

// Bytes 00 01 read low first give 256, and 80 00 gives 128; 256 × 256 × 128 samples of two bytes
// each make 16777216 bytes. Five bytes are one short of a header, so reading must fail.
TEST(DatReader, HeaderIsThreeLittleEndianCounts)
{
    std::istringstream in(std::string("\x00\x01\x00\x01\x80\x00", 6));
    unsigned w = 0, h = 0, d = 0;
    ASSERT_TRUE(readDatHeader(in, w, h, d));
    EXPECT_EQ(w, 256u);
    EXPECT_EQ(h, 256u);
    EXPECT_EQ(d, 128u);
    EXPECT_EQ(datSampleCount(w, h, d) * 2, 16777216u);

    std::istringstream shortIn(std::string("\x00\x01\x00\x01\x80", 5));
    EXPECT_FALSE(readDatHeader(shortIn, w, h, d));
}

TEST(DatReader, SampleCountIsSixtyFourBit)
{
    // 65535³ is well past any 32-bit count, and refuseSampleCount gives a non-empty reason for it.
    // 256³ has no reason, so it passes.
    EXPECT_EQ(datSampleCount(65535, 65535, 65535), 281462092005375ull);
    EXPECT_FALSE(refuseSampleCount(281462092005375ull).empty());
    EXPECT_TRUE(refuseSampleCount(256ull * 256 * 256).empty());
}

TEST(VolumeLoad, DensitiesAndHistogramFromSamples)
{
    // 3 x 2 x 1: 0, 1, 4095, 65535, 4096, 2048.
    const std::string path =
        writeTempFile("densities.dat", datBytes(3, 2, 1, {0, 1, 4095, 65535, 4096, 2048}));
    Volume volume;
    ConsoleCapture console;
    volume.load(path);

    EXPECT_EQ(volume.getWidth(), 3);
    EXPECT_EQ(volume.getHeight(), 2);
    EXPECT_EQ(volume.getDepth(), 1);
    const std::vector<float> values = densities(volume);
    ASSERT_EQ(values.size(), 6u);
    // Each density is the sample divided by 4095 and capped at 1, so 4095, 65535 and 4096 all give
    // 1.0.
    EXPECT_EQ(values[0], 0.0f);
    EXPECT_EQ(values[1], float(1 / 4095.0));
    EXPECT_EQ(values[2], 1.0f);
    EXPECT_EQ(values[3], 1.0f);
    EXPECT_EQ(values[4], 1.0f);
    EXPECT_EQ(values[5], float(2048 / 4095.0));

    // Samples above 4095 count in the last bin; nothing outside the 4096 bins.
    const std::vector<int64_t>& histogram = *volume.getHistogram();
    ASSERT_EQ(histogram.size(), 4096u);
    // Bins 0, 1 and 2048 hold one sample each. Bin 4095 holds three: 4095, 65535 and 4096.
    EXPECT_EQ(histogram[0], 1);
    EXPECT_EQ(histogram[1], 1);
    EXPECT_EQ(histogram[2048], 1);
    EXPECT_EQ(histogram[4095], 3);
    EXPECT_EQ(std::accumulate(histogram.begin(), histogram.end(), 0), 6);
    EXPECT_EQ(console.err(), "");
}

TEST(VolumeLoad, ConsoleLinesOfASuccessfulLoad)
{
    const std::string path = writeTempFile("lines.dat", datBytes(2, 1, 2, {1, 2, 3, 4}));
    Volume volume;
    ConsoleCapture console;
    volume.load(path);
    // With a depth of 2 the slices report 0% and 100%. Each report starts with "\r", and only the
    // last is followed by a newline.
    EXPECT_EQ(console.out(), "- Loading file '" + path +
                                 "' ... \n"
                                 "- File loaded.\n"
                                 "\r- Preparing data (0%) ...\r- Preparing data (100%) ...\n"
                                 "- Data prepared.\n");
    EXPECT_EQ(console.err(), "");
}

TEST(VolumeLoad, ProgressFiguresPerSlice)
{
    struct Row {
        unsigned depth;
        std::vector<int> figures;
    };
    // Each figure is z × 100 / (depth − 1) in integer division: for depth 7, z = 1 gives 16 and z
    // = 4 gives 66. A single slice reports only 100.
    const Row rows[] = {
        {1, {100}},
        {2, {0, 100}},
        {3, {0, 50, 100}},
        {7, {0, 16, 33, 50, 66, 83, 100}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "depth " << row.depth);
        const std::string path = writeTempFile(
            "progress.dat", datBytes(2, 2, row.depth, std::vector<unsigned>(4 * row.depth, 7)));
        Volume volume;
        ConsoleCapture console;
        volume.load(path);
        EXPECT_EQ(progressFigures(console.out()), row.figures);
        // Every sample is 7, so bin 7 counts all 4 × depth of them.
        EXPECT_EQ((*volume.getHistogram())[7], int64_t(4 * row.depth));
    }
}

// On a terminal every slice rewrites the line; in a log one report a tenth is written.
TEST(VolumeLoad, ProgressReportsInALogAreOneATenth)
{
    // Repeats the figures the loader computes per slice. A figure is kept only when
    // percentReportDue accepts it, and only then does it become the last one reported. The depth
    // must be at least 2, or the division is by zero.
    const auto written = [](int depth, bool toTerminal) {
        std::vector<int> figures;
        int last = -1;
        for (int z = 0; z < depth; ++z) {
            const int percent = z * 100 / (depth - 1);
            if (percentReportDue(percent, last, toTerminal))
                figures.push_back(last = percent);
        }
        return figures;
    };
    // In a log of 300 slices, z = 29 gives 9 and z = 30 gives 10, so only the first figure of each
    // tenth is written. With 7 slices each figure starts a new tenth, so all of them appear.
    EXPECT_EQ(written(300, false), (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(written(7, false), (std::vector<int>{0, 16, 33, 50, 66, 83, 100}));
    EXPECT_EQ(written(300, true).size(), 300u);
}

TEST(VolumeLoad, ShortAndLongFilesAndZeroCounts)
{
    struct Row {
        const char* name;
        std::string bytes;
        int width, height, depth;
        std::vector<float> values;
        std::vector<int> figures;
        std::string err;
    };
    const float one = float(1 / 4095.0);
    // Exactly half the samples still loads (2 of 4 here), while the next test refuses 1 of 4.
    const Row rows[] = {
        // Missing samples read as 0, and the console says so.
        {"cut short",
         datBytes(2, 2, 1, {1, 1}),
         2,
         2,
         1,
         {one, one, 0.0f, 0.0f},
         {100},
         "+ The file ends after 2 of 4 samples; the rest are shown as 0.\n"},
        // A half sample keeps the low byte that is there.
        {"cut in a sample",
         datBytes(2, 1, 1, {1}) + "\x05",
         2,
         1,
         1,
         {one, 5 * one},
         {100},
         "+ The file ends after 1 of 2 samples; the rest are shown as 0.\n"},
        // Bytes after the last sample change nothing.
        {"trailing bytes", datBytes(2, 1, 1, {1, 1, 4095, 4095}), 2, 1, 1, {one, one}, {100}, ""},
        // Zero counts: nothing read; a zero depth reports no slice, a zero width every slice.
        {"zero depth", datBytes(4, 4, 0, {}), 4, 4, 0, {}, {}, ""},
        {"zero width", datBytes(0, 4, 3, {}), 0, 4, 3, {}, {0, 50, 100}, ""},
    };
    // Each row rewrites short.dat before loading it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = writeTempFile("short.dat", row.bytes);
        Volume volume;
        ConsoleCapture console;
        volume.load(path);
        EXPECT_EQ(volume.getWidth(), row.width);
        EXPECT_EQ(volume.getHeight(), row.height);
        EXPECT_EQ(volume.getDepth(), row.depth);
        EXPECT_EQ(densities(volume), row.values);
        EXPECT_EQ(progressFigures(console.out()), row.figures);
        EXPECT_THAT(console.out(), HasSubstr("- File loaded.\n"));
        // The newline before "- Data prepared." is there even when no progress report was written,
        // as with zero depth.
        EXPECT_THAT(console.out(), HasSubstr("\n- Data prepared.\n"));
        EXPECT_EQ(console.err(), row.err);
    }
}

TEST(VolumeLoad, RefusedFilesLeaveTheStartVolume)
{
    struct Row {
        const char* name;
        std::string path;
        const char* reason; // the system's, where it has one
    };
    // A path placed under this regular file makes opening fail with "Not a directory".
    const std::string file = writeTempFile("file.dat", datBytes(1, 1, 1, {7}));
    const std::string folderDat = ::testing::TempDir() + "folder.dat";
    std::filesystem::create_directories(folderDat);
    // 46341² = 2147488281 samples are announced in a file with no samples. The rows with nullptr
    // have no system reason, so only the shape of their message is checked.
    const Row rows[] = {
        {"missing file", ::testing::TempDir() + "no-such-file.dat",
         "cannot be opened: No such file or directory."},
        {"below a file", file + "/inner.dat", "cannot be opened: Not a directory."},
        {"folder named .dat", folderDat, "folder.dat' is a folder, not a file."},
        {"holds under half its samples", writeTempFile("cut.dat", datBytes(2, 2, 1, {1})),
         "The file holds 1 of the 4 samples its header announces."},
        {"announces gigabytes in six bytes",
         writeTempFile("six.dat", datBytes(46341, 46341, 1, {})),
         "The file holds 0 of the 2147488281 samples its header announces."},
        {"under six bytes", writeTempFile("tiny.dat", std::string("\x02\x00\x02\x00", 4)), nullptr},
        {"empty file", writeTempFile("empty.dat", ""), nullptr},
        {"count too large", writeTempFile("huge.dat", datBytes(65535, 65535, 65535, {1, 2})),
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Volume volume;
        ConsoleCapture console;
        volume.load(row.path);
        // A refused load leaves the 1 × 1 × 1 start volume with density 0 and an empty histogram.
        EXPECT_EQ(volume.getWidth(), 1);
        EXPECT_EQ(volume.getHeight(), 1);
        EXPECT_EQ(volume.getDepth(), 1);
        EXPECT_EQ(densities(volume), std::vector<float>{0.0f});
        EXPECT_EQ(std::accumulate(volume.getHistogram()->begin(), volume.getHistogram()->end(), 0),
                  0);
        // Nothing follows the loading line on standard output: neither "File loaded" nor any
        // progress report.
        EXPECT_EQ(console.out(), "- Loading file '" + row.path + "' ... \n");
        // The error line, one line of reason, then the empty line.
        EXPECT_THAT(console.err(), ::testing::MatchesRegex("\\+ Error loading file\\.\n"
                                                           "[^\n]+\n\n"));
        if (row.reason) {
            EXPECT_THAT(console.err(), HasSubstr(row.reason));
        }
    }
}
