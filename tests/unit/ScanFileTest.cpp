// Scan files: every format opens with its counts, samples, histogram, spacing and console
// lines; values become 12-bit samples; axes come to the standard orientation; refusals.
#include "../../core/Progress.h"
#include "../../tools/ScanWriter.h"
#include "../../volume/ScanFile.h"
#include "../../volume/ScanSamples.h"
#include "../../volume/Volume.h"
#include "../ConsoleCapture.h"
#include "SampleValues.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numeric>

namespace {

// Returns an emptied folder under the test temporary directory, so files left by an earlier run
// cannot be picked up by a loader that scans a folder, such as a DICOM series.
std::string folder(const std::string& name)
{
    const std::string path = ::testing::TempDir() + name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

// The lines of opening a file of `depth` slices.
std::string openingLines(const std::string& path, int depth, const std::string& extra = "")
{
    // The expected standard output for a successful load. `extra` goes between the loaded and
    // preparing lines, where the mapping and four-dimensional notices appear.
    std::string lines = "- Loading file '" + path + "' ... \n- File loaded.\n" + extra;
    for (int z = 0, last = -1; z < depth; ++z) {
        // Percent for slice z: with depth 3 this gives 0, 50 and 100; a single slice reports 100
        // at once.
        const int percent = depth > 1 ? z * 100 / (depth - 1) : 100;
        // percentReportDue decides, for the terminal state of stdout, whether this percent gets a
        // line. `last` is updated inside the appended text only when a line is written, so later
        // calls compare against the last percent printed.
        if (percentReportDue(percent, last, stdoutIsTerminal()))
            lines += "\r- Preparing data (" + std::to_string(last = percent) + "%) ...";
    }
    return lines + "\n- Data prepared.\n";
}

} // namespace

// Writes one small image in five formats through the tool writer, then checks that loading each
// one gives the same dimensions, samples, histogram, spacing and console output.
TEST(ScanFile, EveryFormatOpensWithItsCountsSamplesAndSpacing)
{
    // 5 x 4 x 3 samples 0, 100, 200, ... in 12 bits, unchanged by every format.
    std::vector<std::uint16_t> values(5 * 4 * 3);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = std::uint16_t(i * 67 % 4096);
    ScanImage image;
    image.size = {5, 4, 3};
    image.spacing = {0.5, 0.75, 2.0};
    image.values = values.data();
    const std::string dir = folder("scans");
    for (const char* name : {"head.nii", "head.nii.gz", "head.nrrd", "head.mha", "head.mhd"}) {
        SCOPED_TRACE(name);
        const std::string path = dir + "/" + name;
        ASSERT_TRUE(writeScanFile(path, image));
        Volume volume;
        ConsoleCapture console;
        volume.load(path);
        // With depth 3 the expected output holds the preparing lines for 0, 50 and 100 percent
        // that percentReportDue allows.
        EXPECT_EQ(console.out(), openingLines(path, 3));
        EXPECT_EQ(console.err(), "");
        EXPECT_EQ(volume.getWidth(), 5);
        EXPECT_EQ(volume.getHeight(), 4);
        EXPECT_EQ(volume.getDepth(), 3);
        EXPECT_EQ(sampleValues(volume), values);
        // Voxel 1 holds sample 67; its density is the sample over the 12-bit maximum 4095.
        EXPECT_FLOAT_EQ(volume.getVoxels()[1].density(), 67.0f / 4095.0f);
        EXPECT_EQ(volume.getHistogram()->at(67), 1);
        EXPECT_EQ(std::accumulate(volume.getHistogram()->begin(), volume.getHistogram()->end(), 0),
                  60);
        EXPECT_EQ(volume.getSpacing(), (std::array<double, 3>{0.5, 0.75, 2.0}));
    }
}

// Checks that a shuffled DICOM series opens from its folder, from the folder with a trailing
// slash, or from one of its files, with the slices sorted by position and not by file name.
TEST(ScanFile, DicomSeriesOpensFromItsFolderOrAnyFileInPositionOrder)
{
    // Four slices of 3 x 2 values from the head down, slice k holding 1000 * k + i; the files'
    // names are shuffled against the slices' positions.
    std::vector<std::int16_t> values(3 * 2 * 4);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = std::int16_t(1000 * (i / 6) + i % 6);
    const double spacing[3] = {0.8, 0.6, 2.5};
    const std::string dir = folder("series");
    ASSERT_TRUE(writeDicomSeries(dir, 3, 2, 4, spacing, values.data(), {2, 0, 3, 1}));
    // Each of the three paths must load the whole four-slice series, not just the one named file.
    for (const std::string& path : {dir, dir + "/", dir + "/slice3.dcm"}) {
        SCOPED_TRACE(path);
        Volume volume;
        ConsoleCapture console;
        volume.load(path);
        EXPECT_EQ(console.err(), "");
        ASSERT_EQ(volume.getDepth(), 4);
        EXPECT_EQ(volume.getWidth(), 3);
        EXPECT_EQ(volume.getHeight(), 2);
        const std::vector<std::uint16_t> samples = sampleValues(volume);
        EXPECT_EQ(std::vector<std::uint16_t>(samples.begin(), samples.begin() + 3),
                  (std::vector<std::uint16_t>{0, 1, 2}));
        // Index 6 * 2 + 4 is pixel 4 of the third slice in position order. 2004 shows that slice
        // came out third whatever its file name.
        EXPECT_EQ(samples[6 * 2 + 4], 2004);
        EXPECT_EQ(samples[6 * 3 + 5], 3005);
        EXPECT_NEAR(volume.getSpacing()[0], 0.8, 1e-6);
        EXPECT_NEAR(volume.getSpacing()[1], 0.6, 1e-6);
        EXPECT_NEAR(volume.getSpacing()[2], 2.5, 1e-6);
    }

    // Slice 2 of five missing: the four others placed on the series' even grid, the missing
    // one between its neighbours, with a warning.
    const std::string gap = folder("gap");
    std::vector<std::int16_t> five(3 * 2 * 5, 7);
    // The -1 leaves the middle slice out, so its neighbours are 5 mm apart while the others are
    // 2.5 mm apart.
    ASSERT_TRUE(writeDicomSeries(gap, 3, 2, 5, spacing, five.data(), {0, 1, -1, 3, 4}));
    Volume volume;
    ConsoleCapture console;
    volume.load(gap);
    // The largest step, 5 mm, is twice the 2.5 mm spacing, and resampling at 2.5 mm brings the
    // depth back to five.
    EXPECT_EQ(console.err(), "+ The slices are unevenly spaced (steps of 2.5 mm to 5 mm, the "
                             "largest gap 5 mm): they are resampled every 2.5 mm.\n");
    EXPECT_EQ(volume.getDepth(), 5);
    // Every value is 7, so the rebuilt slice between its neighbours must also hold 7.
    EXPECT_EQ(sampleValues(volume), std::vector<std::uint16_t>(3 * 2 * 5, 7));
}

// Checks chooseMapping and reorderSamples on raw buffers of each component type, then a CT file
// and a label map through Volume::load.
TEST(ScanFile, ValuesBecomeTwelveBitSamples)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* what;
        ScanComponent component;
        std::vector<double> values;
        bool mapped;
        double lo, hi;
        std::vector<std::uint16_t> samples;
        // Rows with 65535 here show that whole non-negative values up to 65535 stay unmapped,
        // while negatives or float data are still mapped to 0 .. 4095.
        unsigned largest = LARGEST_SAMPLE; // an overlay's label maps keep up to 65535
    };
    // Worked mappings: 4096 in 0 .. 8191 gives 4096 * 4095 / 8191 = 2047.75, rounded to 2048; 0 in
    // -1024 .. 3071 gives 1024; 20 in 10 .. 30 gives 2047.5, expected as 2048; NaN gives 0; equal
    // values give 0.
    const Row rows[] = {
        {"unsigned in range", ScanComponent::UInt16, {0, 7, 4095}, false, 0, 4095, {0, 7, 4095}},
        {"signed in range", ScanComponent::Int16, {0, 12, 300}, false, 0, 300, {0, 12, 300}},
        {"beyond 4095", ScanComponent::UInt16, {0, 4096, 8191}, true, 0, 8191, {0, 2048, 4095}},
        {"signed with negatives",
         ScanComponent::Int16,
         {-1024, 0, 3071},
         true,
         -1024,
         3071,
         {0, 1024, 4095}},
        {"8-bit", ScanComponent::UInt8, {10, 20, 30}, true, 10, 30, {0, 2048, 4095}},
        {"float with NaN", ScanComponent::Float32, {0.5, nan, 2.5}, true, 0.5, 2.5, {0, 0, 4095}},
        {"double all equal", ScanComponent::Float64, {3, 3, 3}, true, 3, 3, {0, 0, 0}},
        {"labels beyond 4095",
         ScanComponent::UInt16,
         {0, 4096, 65535},
         false,
         0,
         65535,
         {0, 4096, 65535},
         65535},
        {"8-bit labels", ScanComponent::UInt8, {0, 3, 255}, false, 0, 255, {0, 3, 255}, 65535},
        {"labels with negatives",
         ScanComponent::Int16,
         {-1, 0, 4094},
         true,
         -1,
         4094,
         {0, 1, 4095},
         65535},
        {"fractions as labels",
         ScanComponent::Float32,
         {0, 1, 2},
         true,
         0,
         2,
         {0, 2048, 4095},
         65535},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The values in the row's own type.
        std::vector<unsigned char> bytes(row.values.size() * componentBytes(row.component));
        // Packs each double into the row's native type at its byte offset, so the functions read
        // the same bytes a file would supply.
        for (std::size_t i = 0; i < row.values.size(); ++i) {
            const double v = row.values[i];
            unsigned char* at = bytes.data() + i * componentBytes(row.component);
            switch (row.component) {
            case ScanComponent::UInt8: *at = std::uint8_t(v); break;
            case ScanComponent::UInt16:
                *reinterpret_cast<std::uint16_t*>(at) = std::uint16_t(v);
                break;
            case ScanComponent::Int16:
                *reinterpret_cast<std::int16_t*>(at) = std::int16_t(v);
                break;
            case ScanComponent::Float32: *reinterpret_cast<float*>(at) = float(v); break;
            case ScanComponent::Float64: *reinterpret_cast<double*>(at) = v; break;
            // FAIL() returns from the whole test, so an unhandled component stops every later row
            // as well.
            default: FAIL();
            }
        }
        // Rescale() leaves the values without slope or intercept, so only the component and
        // `row.largest` decide the mapping.
        const SampleMapping mapping =
            chooseMapping(row.component, bytes.data(), row.values.size(), Rescale(), row.largest);
        EXPECT_EQ(mapping.mapped, row.mapped);
        if (row.mapped) {
            // lo and hi are compared only for mapped rows; unmapped rows keep their values as they
            // are.
            EXPECT_EQ(mapping.lo, row.lo);
            EXPECT_EQ(mapping.hi, row.hi);
        }
        // A line of n values, 1, 1 with the default AxisOrder keeps the file order, so `samples`
        // lines up with `row.samples` index by index.
        const std::int64_t size[3] = {std::int64_t(row.values.size()), 1, 1};
        std::vector<std::uint16_t> samples(row.values.size());
        reorderSamples(row.component, bytes.data(), size, AxisOrder(), mapping, samples.data());
        EXPECT_EQ(samples, row.samples);
    }

    // Through a file: the mapping is announced after the file is loaded.
    const std::vector<std::int16_t> ct = {-1024, 0, 1000, 3071};
    ScanImage image;
    image.component = ScanComponent::Int16;
    image.size = {2, 1, 2};
    image.values = ct.data();
    const std::string path = folder("ct") + "/ct.nrrd";
    ASSERT_TRUE(writeScanFile(path, image));
    Volume volume;
    ConsoleCapture console;
    volume.load(path);
    EXPECT_EQ(console.out(),
              openingLines(path, 2, "- Mapping values -1024 .. 3071 to 0 .. 4095\n"));
    EXPECT_EQ(sampleValues(volume), (std::vector<std::uint16_t>{0, 1024, 2024, 4095}));

    // A label map read as an overlay keeps its labels beyond 4095, and counts them as 4095.
    const std::vector<std::uint16_t> labels = {0, 7, 40000, 65535};
    image.component = ScanComponent::UInt16;
    image.values = labels.data();
    const std::string labelPath = folder("labels") + "/labels.nrrd";
    ASSERT_TRUE(writeScanFile(labelPath, image));
    Volume labelMap;
    // Volume::MAX_LABEL_VALUE as the third argument keeps whole values above 4095, as the label
    // rows of the table above do.
    labelMap.load(labelPath, 0, Volume::MAX_LABEL_VALUE);
    EXPECT_TRUE(labelMap.holdsWholeValues());
    EXPECT_EQ(sampleValues(labelMap), labels);
    // 40000 and 65535 both fall in the top histogram bin, so it counts 2.
    EXPECT_EQ(labelMap.getHistogramCounts()[Volume::MAX_SAMPLE], 2);
}

// Writes one canonical volume four ways, each with a different axis order and flips in the file,
// and checks that loading brings every sample back to its canonical place.
TEST(ScanFile, AxesComeToTheStandardOrientation)
{
    // The canonical 4 x 3 x 2 volume (x to the left, y to the back, z to the feet): each sample
    // tells its place.
    const auto canonical = [](int x, int y, int z) {
        // Starting at 1 keeps every value nonzero, and the strides 1, 4 and 12 give each of the 24
        // places its own value.
        return std::uint16_t(1 + x + 4 * y + 12 * z);
    };
    std::vector<std::uint16_t> expected;
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                expected.push_back(canonical(x, y, z));

    struct Row {
        const char* what;
        std::vector<std::int64_t> size;
        double direction[3][3];
        // The canonical place of the file's sample (i, j, k).
        std::array<int, 3> (*place)(int i, int j, int k);
    };
    const Row rows[] = {
        {"canonical",
         {4, 3, 2},
         {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
         [](int i, int j, int k) {
             // In the canonical row the file index is the canonical place; here and below, `size`
             // lists the file's axis lengths.
             return std::array<int, 3>{i, j, k};
         }},
        {"x and z flipped",
         {4, 3, 2},
         {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
         [](int i, int j, int k) {
             // A flipped axis reads backwards: file i = 0 is canonical x = 3, and k = 0 is z = 1.
             return std::array<int, 3>{3 - i, j, 1 - k};
         }},
        // Sagittal slices: the file's axes run along z, x and y (slightly oblique).
        {"permuted",
         {2, 4, 3},
         {{0, 0.995, 0}, {0.1, 0, 1}, {0.995, -0.1, 0}},
         [](int i, int j, int k) {
             // File axis i (2 samples) becomes z, j (4 samples) becomes x, and k (3 samples)
             // becomes y. The large direction components in each file column point the same way.
             return std::array<int, 3>{j, k, i};
         }},
        {"permuted and flipped",
         {3, 2, 4},
         {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
         [](int i, int j, int k) {
             // File k runs backwards along x, i backwards along y, and j forwards along z, so the
             // sizes 3, 2, 4 become 4, 3, 2.
             return std::array<int, 3>{3 - k, 2 - i, j};
         }},
    };
    const std::string dir = folder("orientation");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::uint16_t> values;
        // The file holds its values with i fastest; each one is the canonical number of the place
        // that file sample must reach.
        for (int k = 0; k < row.size[2]; ++k)
            for (int j = 0; j < row.size[1]; ++j)
                for (int i = 0; i < row.size[0]; ++i) {
                    const std::array<int, 3> p = row.place(i, j, k);
                    values.push_back(canonical(p[0], p[1], p[2]));
                }
        ScanImage image;
        image.size = row.size;
        // Each file axis gets a spacing one more than its length, so after reordering the spacing
        // shows which file axis each sample axis came from.
        image.spacing = {1.0 + row.size[0], 1.0 + row.size[1], 1.0 + row.size[2]};
        // The rows give directions towards left, back and feet; the file's are in LPS.
        for (int p = 0; p < 3; ++p)
            for (int a = 0; a < 3; ++a)
                image.direction[p][a] = p == 2 ? -row.direction[p][a] : row.direction[p][a];
        image.values = values.data();
        // Every row writes the same path in turn; each load finishes before the next write.
        const std::string path = dir + "/oriented.mha";
        ASSERT_TRUE(writeScanFile(path, image));
        Volume volume;
        ConsoleCapture console;
        volume.load(path);
        EXPECT_EQ(console.err(), "");
        EXPECT_EQ(sampleValues(volume), expected);
        // The spacing goes with its axis: each axis of 4, 3, 2 samples had 1 + its count.
        EXPECT_EQ(volume.getSpacing(), (std::array<double, 3>{5.0, 4.0, 3.0}));
    }
}

// A four-dimensional file with three volumes of 2 x 2 x 2 values must load only its first eight
// values and say so.
TEST(ScanFile, FourDimensionalFilesShowTheirFirstVolume)
{
    std::vector<std::uint16_t> values(2 * 2 * 2 * 3);
    std::iota(values.begin(), values.end(), std::uint16_t(0));
    ScanImage image;
    image.size = {2, 2, 2, 3};
    image.values = values.data();
    const std::string path = folder("fmri") + "/run.nii";
    ASSERT_TRUE(writeScanFile(path, image));
    Volume volume;
    ConsoleCapture console;
    volume.load(path);
    EXPECT_EQ(console.out(),
              openingLines(path, 2, "- The file holds 3 volumes; the first is shown.\n"));
    EXPECT_EQ(sampleValues(volume), (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

// Inputs that cannot be shown (a colour MetaImage, an empty folder, a NIfTI vector image, and
// headers announcing far more data than exists) must fail with one reason line and leave the
// volume at 1 x 1 x 1.
TEST(ScanFile, WhatCannotBeShownIsRefusedWithItsReason)
{
    const std::string dir = folder("refused");
    std::vector<std::uint8_t> rgb(2 * 2 * 2 * 3, 9);
    ScanImage colour;
    colour.component = ScanComponent::UInt8;
    colour.size = {2, 2, 2};
    // Three components per voxel make this a colour image, not a scalar one.
    colour.components = 3;
    colour.values = rgb.data();
    ASSERT_TRUE(writeScanFile(dir + "/colour.mha", colour));
    std::filesystem::create_directories(dir + "/empty");
    // A NIfTI vector image: 3 values per voxel along its fifth axis (NIfTI's vector intent).
    {
        std::vector<std::uint16_t> values(2 * 2 * 2 * 3, 9);
        ScanImage vectors;
        vectors.size = {2, 2, 2, 3};
        vectors.values = values.data();
        ASSERT_TRUE(writeScanFile(dir + "/vector.nii", vectors));
        // The file is opened for reading and writing together, so the seeks below change header
        // fields in place and leave its length as it is.
        std::fstream file(dir + "/vector.nii", std::ios::in | std::ios::out | std::ios::binary);
        const std::int16_t dim0 = 5, dim4 = 1, dim5 = 3, intent = 1007; // NIFTI_INTENT_VECTOR
        file.seekp(40);
        file.write(reinterpret_cast<const char*>(&dim0), 2);
        file.seekp(48);
        file.write(reinterpret_cast<const char*>(&dim4), 2);
        file.write(reinterpret_cast<const char*>(&dim5), 2);
        file.seekp(68);
        file.write(reinterpret_cast<const char*>(&intent), 2);
    }
    struct Row {
        std::string path;
        std::string reason; // the line between "+ Error loading file." and the empty line
    };
    const Row rows[] = {
        {dir + "/colour.mha", "The file holds 3 values per voxel (a vector or colour image); "
                              "only scalar images can be shown."},
        {dir + "/empty", "The folder holds no DICOM series."},
        {dir + "/vector.nii", "The file holds 3 values per voxel (a vector or colour image); "
                              "only scalar images can be shown."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        Volume volume;
        ConsoleCapture console;
        volume.load(row.path);
        // A refused load writes only its loading line to standard output, with no loaded or
        // preparing lines.
        EXPECT_EQ(console.out(), "- Loading file '" + row.path + "' ... \n");
        // The reason sits between the error line and a closing empty line.
        EXPECT_EQ(console.err(), "+ Error loading file.\n" + row.reason + "\n\n");
        EXPECT_EQ(volume.getWidth(), 1);
        EXPECT_EQ(volume.getDepth(), 1);
    }
    // A NIfTI header announcing 32767^3 values: refused before anything is read, plain by the
    // file's size, gzipped by what its compressed bytes can hold.
    std::vector<std::uint16_t> values(8, 5);
    ScanImage image;
    image.size = {2, 2, 2};
    image.values = values.data();
    // Both names are refused for the same patched header: the plain file because it is too short,
    // the gzipped one because of what its compressed size can hold.
    for (const char* name : {"huge.nii", "huge.nii.gz"}) {
        SCOPED_TRACE(name);
        const std::string huge = dir + "/" + name;
        // The plain file is rewritten on each pass, so the gzip pass compresses a freshly patched
        // header.
        ASSERT_TRUE(writeScanFile(dir + "/huge.nii", image));
        {
            std::fstream file(dir + "/huge.nii", std::ios::in | std::ios::out | std::ios::binary);
            const char big[2] = {char(0xFF), char(0x7F)};
            // Writes the same two little-endian bytes into the three size fields named in the
            // comment.
            for (int offset : {42, 44, 46}) { // dim[1], dim[2], dim[3]
                file.seekp(offset);
                file.write(big, 2);
            }
        }
        if (huge != dir + "/huge.nii") {
            // gzip -k keeps huge.nii, and -f replaces any earlier huge.nii.gz.
            ASSERT_EQ(std::system(("gzip -kf " + dir + "/huge.nii").c_str()), 0);
        }
        Volume volume;
        ConsoleCapture console;
        volume.load(huge);
        const std::string err = console.err();
        // 70362301923326 is 2 × 32767^3. The gzip message is cut after "data in " and is matched
        // only as a prefix.
        const std::string reason =
            huge == dir + "/huge.nii"
                ? "+ Error loading file.\n'" + huge + "' ends after 16 of the 70362301923326 bytes"
                : "+ Error loading file.\n'" + huge +
                      "' announces 70362301923326 bytes of image "
                      "data in ";
        // rfind with start 0 is 0 only if err begins with the reason.
        EXPECT_EQ(err.rfind(reason, 0), 0u) << err;
        // Three newlines: the error line, the reason line and the empty line, so the reason has no
        // second line.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
        EXPECT_EQ(volume.getWidth(), 1);
    }
}

// A file whose name and content no scan reader recognises must still load by the ".dat" layout,
// with no error.
TEST(ScanFile, FilesNoReaderRecognisesAreReadAsDat)
{
    // ".dat" has no signature: a file of another name that is no scan opens as one, as before.
    const std::string path = writeTempFile("head.raw", std::string("\2\0\1\0\1\0\7\0\x10\0", 10));
    Volume volume;
    ConsoleCapture console;
    volume.load(path);
    EXPECT_EQ(console.err(), "");
    EXPECT_EQ(volume.getWidth(), 2);
    EXPECT_EQ(sampleValues(volume), (std::vector<std::uint16_t>{7, 16}));
}

TEST(ScanFile, DataInSeveralFilesOpensWithEveryFilesValues)
{
    // 20 slices of 3 x 2 values, one file each, named by a numbered pattern or listed; the
    // axes as the standard orientation has them (z towards the feet).
    const std::string dir = folder("slices");
    // Twenty slices of 3 x 2 unsigned 16-bit values, 12 bytes for each slice file.
    std::vector<std::uint16_t> values(3 * 2 * 20);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = std::uint16_t(i * 67 % 4096);
    std::string list;
    for (int k = 0; k < 20; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "slice%03d.raw", k);
        // The file of slice k holds values 6k to 6k + 5, so the slices' order in `values` is their
        // order in the file list.
        std::ofstream(dir + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(values.data() + 6 * k), 12);
        list += std::string(name) + "\n";
    }
    const std::string nrrd = "NRRD0004\ntype: ushort\ndimension: 3\nsizes: 3 2 20\n"
                             "space: left-posterior-superior\n"
                             "space directions: (1,0,0) (0,1,0) (0,0,-1)\n"
                             "endian: little\nencoding: raw\n";
    const std::string meta = "ObjectType = Image\nNDims = 3\nDimSize = 3 2 20\n"
                             "TransformMatrix = 1 0 0 0 1 0 0 0 -1\nElementType = MET_USHORT\n"
                             "BinaryDataByteOrderMSB = False\n";
    std::ofstream(dir + "/pattern.nhdr") << nrrd << "data file: slice%03d.raw 0 19 1\n";
    // The extra last number gives the dimension of each file's data: 2, one slice for each file,
    // which must give the same volume.
    std::ofstream(dir + "/sub.nhdr") << nrrd << "data file: slice%03d.raw 0 19 1 2\n";
    std::ofstream(dir + "/list.nhdr") << nrrd << "data file: LIST\n" << list;
    std::ofstream(dir + "/pattern.mhd") << meta << "ElementDataFile = slice%03d.raw 0 19 1\n";
    std::ofstream(dir + "/list.mhd") << meta << "ElementDataFile = LIST\n" << list;
    // Each header uses a different way of naming the same twenty files; all must load all twenty
    // slices in order.
    for (const char* name : {"pattern.nhdr", "sub.nhdr", "list.nhdr", "pattern.mhd", "list.mhd"}) {
        SCOPED_TRACE(name);
        Volume volume;
        ConsoleCapture console;
        volume.load(dir + "/" + name);
        EXPECT_EQ(console.err(), "");
        EXPECT_EQ(volume.getDepth(), 20);
        EXPECT_EQ(sampleValues(volume), values);
    }
}

TEST(ScanFile, LargeFilesArriveWholeThroughTheReadersChild)
{
    // More than a slab of the streaming reader (MetaImage) and more than a piece of the whole
    // image handed over (NRRD): every value arrives in its place.
    std::vector<std::uint16_t> values(1024 * 1024 * 5);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = std::uint16_t((i * 7 + i / 4099) % 4096);
    ScanImage image;
    image.size = {1024, 1024, 5};
    image.values = values.data();
    const std::string dir = folder("large");
    for (const char* name : {"large.mha", "large.nrrd"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(writeScanFile(dir + "/" + name, image));
        Volume volume;
        ConsoleCapture console;
        volume.load(dir + "/" + name);
        EXPECT_EQ(console.err(), "");
        // == inside EXPECT_TRUE keeps a failure from printing five million values.
        EXPECT_TRUE(sampleValues(volume) == values);
    }
}

// The most a gzip file can pack: an all-zero mask, about 1,000 bytes to one, still opens.
TEST(ScanFile, AnAllZeroGzippedMaskOpens)
{
    // 256^3 = 16,777,216 bytes of zeros.
    const std::vector<std::uint8_t> zeros(256 * 256 * 256, 0);
    ScanImage image;
    image.component = ScanComponent::UInt8;
    image.size = {256, 256, 256};
    image.values = zeros.data();
    const std::string path = folder("mask") + "/mask.nii";
    ASSERT_TRUE(writeScanFile(path, image));
    // gzip without -k replaces mask.nii with mask.nii.gz, so only the compressed file is loaded.
    ASSERT_EQ(std::system(("gzip -9 -f '" + path + "'").c_str()), 0);
    const std::uint64_t packed = std::filesystem::file_size(path + ".gz");
    // Fails unless the packed ratio is above 1000 to one, so the load really meets such a ratio.
    ASSERT_GT(zeros.size() / packed, 1000u);
    Volume volume;
    const ConsoleCapture console;
    volume.load(path + ".gz");
    // A failed load shows its captured error in the failure message.
    EXPECT_TRUE(volume.hasData()) << console.err();
}

// Each file is made unreadable; the load runs in a child that drops root first, and the parent
// compares the error it sends back through a pipe.
TEST(ScanFile, AFileThatCannotBeReadIsRefusedWithTheSystemsReason)
{
    // Without the right to read it. Root reads any file: as root the opening is tried in a
    // child process that gives up root's rights (becomes "nobody") first.
    const std::string dir = folder("unreadable");
    // Every permission on the folder, so the child, once it is no longer root, can still reach the
    // files inside.
    std::filesystem::permissions(dir, std::filesystem::perms::all);
    std::vector<std::uint16_t> values(8, 5);
    ScanImage image;
    image.size = {2, 2, 2};
    image.values = values.data();
    for (const char* name : {"head.nii", "head.nii.gz", "head.nrrd", "head.dat"}) {
        SCOPED_TRACE(name);
        const std::string path = dir + "/" + name;
        if (std::string(name) == "head.dat")
            std::ofstream(path, std::ios::binary)
                << std::string("\2\0\2\0\2\0", 6) << std::string(16, '\1');
        else
            ASSERT_TRUE(writeScanFile(path, image));
        // Mode 0 takes away every permission on the file, so opening it fails for any user but
        // root.
        ASSERT_EQ(chmod(path.c_str(), 0), 0);
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(ends[0]);
            // Groups are cleared before setgid and setuid, and setuid comes last because once root
            // is given up the group calls are refused. Exit 3 reports that root could not be given
            // up.
            if (geteuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
                _exit(3);
            std::string err;
            {
                // The inner scope ends the console capture before the pipe write, so the write
                // goes to the pipe and is not captured.
                Volume volume;
                ConsoleCapture console;
                volume.load(path);
                err = console.err();
            }
            const bool written = write(ends[1], err.data(), err.size()) == ssize_t(err.size());
            // _exit leaves the child without running the parent's test machinery again; exit 4
            // means the pipe took less than the whole message.
            _exit(written ? 0 : 4);
        }
        // The parent closes its write end so the read loop reaches end of file once the child
        // exits.
        close(ends[1]);
        std::string err;
        char buffer[4096];
        // Reads until end of file or an error, gathering everything the child wrote.
        for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
            err.append(buffer, std::size_t(n));
        close(ends[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
            GTEST_SKIP() << "root's rights cannot be given up here";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(err,
                  "+ Error loading file.\n'" + path + "' cannot be opened: Permission denied.\n\n");
    }
}
