// The pointer's readout: the sample under a pointer position, the lines for a sample and for the
// editor strip, the patient directions at the slice views' edges and the slice labels in
// millimetres, for a permuted scan and for a ".dat" with spacing.
#include "../../tools/Phantom.h"
#include "../../tools/ScanWriter.h"
#include "../../view/Readout.h"
#include "../../volume/Volume.h"
#include "../ConsoleCapture.h"

#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <fstream>

namespace {

// A 4 x 5 x 6 NIfTI scan of sagittal slices with spacing 2, 3, 4 mm: i runs towards the front,
// j towards the feet, k towards the patient's left. All values are -1000 but one, 3000 at
// (i, j, k) = (1, 2, 3): mapped onto 0..4095, and exactly undone.
void loadSagittalScan(Volume& volume)
{
    std::vector<std::int16_t> values(4 * 5 * 6, -1000);
    values[1 + 4 * (2 + 5 * 3)] = 3000;
    ScanImage image;
    image.component = ScanComponent::Int16;
    image.size = {4, 5, 6};
    image.spacing = {2.0, 3.0, 4.0};
    const double direction[3][3] = {{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}};
    std::copy(&direction[0][0], &direction[0][0] + 9, &image.direction[0][0]);
    image.values = values.data();
    const std::string path = ::testing::TempDir() + "sagittal.nii";
    ASSERT_TRUE(writeScanFile(path, image));
    const ConsoleCapture console;
    volume.load(path);
    ASSERT_TRUE(volume.hasData());
}

// A 4 x 4 x 8 ".dat" with spacing 0.5, 1, 2.5 from its ".ini", sample 1000 throughout.
void loadDatWithSpacing(Volume& volume)
{
    const std::string path = ::testing::TempDir() + "spaced.dat";
    ASSERT_TRUE(writeDatFile(path, 4, 4, 8, std::vector<std::uint16_t>(4 * 4 * 8, 1000)));
    std::ofstream(::testing::TempDir() + "spaced.ini")
        << "[DatFile]\noldDat Spacing X = 0.5\noldDat Spacing Y = 1\noldDat Spacing Z = 2.5\n";
    const ConsoleCapture console;
    volume.load(path);
    ASSERT_TRUE(volume.hasData());
}

SampleIndex countOf(const Volume& volume)
{
    return {volume.getWidth(), volume.getHeight(), volume.getDepth()};
}

std::uint16_t storedAt(const Volume& volume, const SampleIndex& s)
{
    return volume.getVoxels()[s[0] + volume.getWidth() * (s[1] + volume.getHeight() * s[2])].sample;
}

ScanGeometry mappedGeometry(double lo, double hi, bool wholeValues)
{
    ScanGeometry geometry;
    geometry.mapping.mapped = true;
    geometry.mapping.lo = lo;
    geometry.mapping.hi = hi;
    geometry.wholeValues = wholeValues;
    return geometry;
}

} // namespace

TEST(Readout, LineForASample)
{
    struct Row {
        SampleReadout readout;
        const char* line;
    };
    const Row rows[] = {
        {{{12, 34, 5}, {-12.34, 45.66, 78.9}, -1000.0, 0, 0.25f, SpecialValue::Finite},
         "[12 34 5]  (-12.3, 45.7, 78.9) mm  -1000  d 0.250"},
        // No "-0.0" for a position just below zero; decimals as the value's mapping needs.
        {{{0, 0, 0}, {-0.04, 0.0, 310.25}, 0.123456, 4, 1.0f, SpecialValue::Finite},
         "[0 0 0]  (0.0, 0.0, 310.2) mm  0.1235  d 1.000"},
        {{{511, 0, 1999}, {0.5, -250.0, 1000.0}, 4095.0, 0, 0.0f, SpecialValue::Finite},
         "[511 0 1999]  (0.5, -250.0, 1000.0) mm  4095  d 0.000"},
        // What no sample can tell: the file's NaN and infinities by name.
        {{{1, 2, 3}, {1.0, 2.0, 3.0}, 0.0, 2, 0.0f, SpecialValue::NaN},
         "[1 2 3]  (1.0, 2.0, 3.0) mm  NaN  d 0.000"},
        {{{1, 2, 3}, {1.0, 2.0, 3.0}, 7.5, 2, 1.0f, SpecialValue::PlusInfinity},
         "[1 2 3]  (1.0, 2.0, 3.0) mm  Inf  d 1.000"},
        {{{1, 2, 3}, {1.0, 2.0, 3.0}, -7.5, 2, 0.0f, SpecialValue::MinusInfinity},
         "[1 2 3]  (1.0, 2.0, 3.0) mm  -Inf  d 0.000"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(sampleLine(row.readout), row.line);
    }
}

TEST(Readout, LineForTheEditorStripInTheFilesUnits)
{
    struct Row {
        const char* data;
        ScanGeometry geometry;
        int dichte;
        float opacity;
        const char* line;
    };
    const Row rows[] = {
        {"samples as they are", ScanGeometry(), 1024, 0.5f, "1024  d 0.250  opacity 0.50"},
        // The right end of the strip is density 4096: the largest sample.
        {"samples as they are", ScanGeometry(), 4096, 1.0f, "4095  d 1.000  opacity 1.00"},
        {"signed CT values", mappedGeometry(-1024, 3071, true), 0, 0.0f,
         "-1024  d 0.000  opacity 0.00"},
        {"signed CT values", mappedGeometry(-1024, 3071, true), 1024, 0.25f,
         "0  d 0.250  opacity 0.25"},
        {"8-bit values", mappedGeometry(0, 255, true), 2048, 0.0f, "128  d 0.500  opacity 0.00"},
        // Beyond 4096 values apart, one 4095th of the range tells them apart.
        {"16-bit values", mappedGeometry(0, 40950, true), 2048, 0.0f,
         "20480  d 0.500  opacity 0.00"},
        {"floating point", mappedGeometry(0.0, 1.0, false), 2048, 0.0f,
         "0.5001  d 0.500  opacity 0.00"},
        {"floating point", mappedGeometry(-50.0, 50.0, false), 0, 0.0f,
         "-50.00  d 0.000  opacity 0.00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.data << " at " << row.dichte);
        EXPECT_EQ(stripLine(row.geometry, row.dichte, row.opacity), row.line);
    }
}

TEST(Readout, AMarkerOfAPermutedScanReadsItsFileIndicesPositionAndValue)
{
    Volume volume;
    loadSagittalScan(volume);
    const SampleIndex count = countOf(volume);
    // The standard orientation: x from k (6), y from i reversed (4), z from j (5).
    ASSERT_EQ(count, (SampleIndex{6, 4, 5}));
    const SampleIndex marker = {3, 4 - 1 - 1, 2};
    ASSERT_EQ(storedAt(volume, marker), Volume::MAX_SAMPLE);
    EXPECT_EQ(sampleLine(readSample(volume.getScanGeometry(), marker, storedAt(volume, marker))),
              "[1 2 3]  (12.0, -2.0, -6.0) mm  3000  d 1.000");
    // Its neighbour along x is one k further, 4 mm to the left.
    const SampleIndex next = {4, 2, 2};
    EXPECT_EQ(sampleLine(readSample(volume.getScanGeometry(), next, storedAt(volume, next))),
              "[1 2 4]  (16.0, -2.0, -6.0) mm  -1000  d 0.000");
}

// Float files whose values no sample can tell: a constant, and NaN and infinities among
// finite values. The readout gives each value as the file holds it.
TEST(Readout, FloatValuesThatNoSampleTellsReadAsTheFileHoldsThem)
{
    struct Row {
        const char* data;
        std::vector<float> values; // of a 2 x 2 x 1 file, x fastest
        std::vector<std::string> read;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Row rows[] = {
        {"a constant", {3.7f, 3.7f, 3.7f, 3.7f}, {"3.7", "3.7", "3.7", "3.7"}},
        {"a whole constant", {-12.0f, -12.0f, -12.0f, -12.0f}, {"-12", "-12", "-12", "-12"}},
        {"special values", {1.5f, inf, -inf, nan}, {"1.5", "Inf", "-Inf", "NaN"}},
        {"nothing but NaN", {nan, nan, nan, nan}, {"NaN", "NaN", "NaN", "NaN"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.data);
        ScanImage image;
        image.component = ScanComponent::Float32;
        image.size = {2, 2, 1};
        image.values = row.values.data();
        const std::string path = ::testing::TempDir() + "values.nii";
        ASSERT_TRUE(writeScanFile(path, image));
        Volume volume;
        {
            const ConsoleCapture console;
            volume.load(path);
        }
        ASSERT_TRUE(volume.hasData());
        for (int index = 0; index < 4; ++index) {
            const SampleIndex sample = {index % 2, index / 2, 0};
            const SampleReadout read =
                readSample(volume.getScanGeometry(), sample, storedAt(volume, sample),
                           volume.specialValueAt(std::size_t(index)));
            // The value of the file's own index the line names.
            const std::string& value =
                row.read[std::size_t(read.fileIndex[0] + 2 * read.fileIndex[1])];
            const std::string line = sampleLine(read);
            EXPECT_NE(line.find(" mm  " + value + "  d "), std::string::npos) << line;
        }
    }
    // Named in the file's units: a negative slope turns an infinity into the other one.
    const float stored[3] = {inf, -inf, nan};
    const std::int64_t size[3] = {3, 1, 1};
    EXPECT_EQ(
        specialValuesOf(ScanComponent::Float32, stored, size, AxisOrder(), Rescale{-2.0, 5.0}),
        (std::vector<SpecialValue>{SpecialValue::MinusInfinity, SpecialValue::PlusInfinity,
                                   SpecialValue::NaN}));
}

TEST(Readout, SampleUnderThePointerInEachView)
{
    // A 528 x 768 drawing area; every view shows texture coordinates 0..1 both ways.
    ViewLayoutState area;
    area.viewportWidth = 528;
    area.viewportHeight = 768;
    area.topRange = area.sideRange = area.frontRange = SliceRange{0.0f, 1.0f, 0.0f, 1.0f};
    ViewState views;
    views.sliceX = 0.0f;
    views.sliceY = 1.0f;
    views.sliceZ = 0.5f;
    const SampleIndex count = {4, 8, 10};
    const ViewRect top = viewRect(TopView, false, 528, 768);
    const ViewRect side = viewRect(SideView, false, 528, 768);
    const ViewRect front = viewRect(FrontView, false, 528, 768);
    struct Row {
        const char* where;
        ViewId maximised;
        float x, y;
        std::optional<PointedSample> want;
    };
    const Row rows[] = {
        // TOP: x to the right, y up; the slice 0.5 of 10 is sample 5.
        {"TOP's top left", NoView, top.left + 1, top.top + 1, PointedSample{TopView, {0, 7, 5}}},
        {"TOP's bottom right", NoView, top.right - 1, top.bottom - 1,
         PointedSample{TopView, {3, 0, 5}}},
        // SIDE: y to the left, z down, at x 0.
        {"SIDE's top left", NoView, side.left + 1, side.top + 1,
         PointedSample{SideView, {0, 7, 0}}},
        // FRONT: x to the right, z down, at y 1: the last sample.
        {"FRONT's bottom left", NoView, front.left + 1, front.bottom - 1,
         PointedSample{FrontView, {0, 7, 9}}},
        {"the 3D view", NoView, top.right + 10, top.top + 10, std::nullopt},
        {"the gap", NoView, top.right + 1, top.top + 10, std::nullopt},
        {"the editor strip", NoView, 10, 700, std::nullopt},
        // An enlarged view fills the four-view area.
        {"the enlarged SIDE", SideView, 527, 613, PointedSample{SideView, {0, 0, 9}}},
        {"the enlarged 3D view", VolumeView, 10, 10, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        views.maximisedView = row.maximised;
        const std::optional<PointedSample> got =
            sampleUnderPointer(int(row.x), int(row.y), views, area, count);
        ASSERT_EQ(got.has_value(), row.want.has_value());
        if (got) {
            EXPECT_EQ(got->view, row.want->view);
            EXPECT_EQ(got->sample, row.want->sample);
        }
    }
    // Beside the data, where a view's range runs past 0..1, there is no sample.
    views.maximisedView = NoView;
    area.topRange = SliceRange{-0.5f, 1.5f, 0.0f, 1.0f};
    EXPECT_FALSE(sampleUnderPointer(int(top.left) + 1, int(top.top) + 1, views, area, count));
}

// The letters each convention puts at a slice view's edges: left, right, top, bottom.
struct ConventionLetters {
    SliceConvention convention;
    ViewId view;
    const char* letters;
};
const ConventionLetters CONVENTION_LETTERS[] = {
    // Axial from the feet with anterior up, sagittal with the face on the left, coronal from
    // the front: the patient's right on the screen's left.
    {SliceConvention::Radiological, TopView, "RLAP"},
    {SliceConvention::Radiological, SideView, "APSI"},
    {SliceConvention::Radiological, FrontView, "RLSI"},
    // The patient's left on the screen's left; the sagittal view has neither.
    {SliceConvention::Neurological, TopView, "LRAP"},
    {SliceConvention::Neurological, SideView, "APSI"},
    {SliceConvention::Neurological, FrontView, "LRSI"},
};

std::string lettersOf(const ScanGeometry& geometry, ViewId view, SliceConvention convention)
{
    const EdgeLetters e = edgeLetters(geometry, view, convention);
    return std::string({e.left, e.right, e.top, e.bottom});
}

TEST(Readout, LettersAtTheEdgesOfEachViewOfAPermutedScanAndNoneForADat)
{
    Volume scan;
    loadSagittalScan(scan);
    Volume dat;
    loadDatWithSpacing(dat);
    for (const ConventionLetters& row : CONVENTION_LETTERS) {
        SCOPED_TRACE(row.letters);
        EXPECT_EQ(lettersOf(scan.getScanGeometry(), row.view, row.convention), row.letters);
    }
    for (ViewId view : {TopView, SideView, FrontView})
        EXPECT_EQ(lettersOf(dat.getScanGeometry(), view, SliceConvention::DataAxes),
                  std::string(4, '\0'));
}

// Whichever way a file's index axes run (each along a patient axis, either way, in any order),
// the samples come in the standard order and every view reads the convention's letters.
TEST(Readout, EveryAxisOrderAndFlipOfAFileShowsTheConventionsLetters)
{
    int axisOf[3] = {0, 1, 2}; // the patient axis along file axis a
    do {
        for (int flips = 0; flips < 8; ++flips) {
            ScanGeometry g;
            g.oriented = true;
            for (int a = 0; a < 3; ++a)
                for (int p = 0; p < 3; ++p)
                    g.direction[p][a] = p != axisOf[a] ? 0.0 : (flips >> a & 1) ? -1.0 : 1.0;
            g.order = nearestStandardOrder(g.direction);
            for (const ConventionLetters& row : CONVENTION_LETTERS) {
                SCOPED_TRACE(std::to_string(axisOf[0]) + std::to_string(axisOf[1]) +
                             std::to_string(axisOf[2]) + " flips " + std::to_string(flips) + " " +
                             row.letters);
                EXPECT_EQ(lettersOf(g, row.view, row.convention), row.letters);
            }
        }
    } while (std::next_permutation(axisOf, axisOf + 3));
}

TEST(Readout, SliceLabelsInMillimetres)
{
    Volume scan;
    loadSagittalScan(scan);
    Volume dat;
    loadDatWithSpacing(dat);
    struct Row {
        const Volume& volume;
        ViewId view;
        float slice;
        const char* label;
    };
    const Row rows[] = {
        // The scan's x comes from k (4 mm, towards the left), y from i reversed (2 mm, towards
        // the back), z from j (3 mm, towards the feet: the head-feet position falls). A slice
        // lies between the centres of the samples it blends, within the first and last.
        {scan, SideView, 0.5f, "SIDE\n0.50 \u00B7 10.0 mm"},
        {scan, SideView, 0.75f, "SIDE\n0.75 \u00B7 16.0 mm"},
        {scan, FrontView, 0.0f, "FRONT\n0.00 \u00B7 -6.0 mm"},
        {scan, TopView, 1.0f, "TOP\n1.00 \u00B7 -12.0 mm"},
        {scan, TopView, 0.5f, "TOP\n0.50 \u00B7 -6.0 mm"},
        // A ".dat": index times spacing.
        {dat, SideView, 1.0f, "SIDE\n1.00 \u00B7 1.5 mm"},
        {dat, TopView, 0.5f, "TOP\n0.50 \u00B7 8.8 mm"},
        // A slice beyond the data (the wheel steps past the end) has no position.
        {dat, TopView, 1.01f, "TOP\n1.01"},
        {dat, VolumeView, 0.0f, "3D VIEW"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(sliceViewLabel(row.view, row.slice, row.volume.getScanGeometry(),
                                 countOf(row.volume), SlabOff, 10.0f),
                  row.label);
    }
    // A slab names its mode and thickness in place of the fraction.
    struct SlabRow {
        SlabMode mode;
        float thickness;
        float slice;
        const char* label;
    };
    const SlabRow slabs[] = {
        {SlabMaximum, 10.0f, 0.5f, "TOP\nMIP 10.0 mm \u00B7 -6.0 mm"},
        {SlabMinimum, 2.5f, 1.0f, "TOP\nMinIP 2.5 mm \u00B7 -12.0 mm"},
        {SlabMean, 47.25f, 0.5f, "TOP\nMean 47.2 mm \u00B7 -6.0 mm"},
        {SlabMaximum, 3.0f, 1.01f, "TOP\nMIP 3.0 mm"},
    };
    for (const SlabRow& row : slabs) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(sliceViewLabel(TopView, row.slice, scan.getScanGeometry(), countOf(scan),
                                 row.mode, row.thickness),
                  row.label);
    }
}

// The slab's readout along TOP's normal (z, 3 mm a sample) of the scan whose one bright sample,
// 3000 among -1000, lies at (3, 2, 2): the maximum and the minimum give the sample they take,
// with its file indices and position; the mean gives its value at the plane's own sample.
TEST(Readout, SlabReadsTheSampleItTakesOrItsMean)
{
    Volume scan;
    loadSagittalScan(scan);
    const auto plane = [](int z) { return (z + 0.5f) / 5.0f; };
    struct Row {
        SlabMode mode;
        float thickness;
        int z; // the plane's sample
        const char* line;
    };
    const Row rows[] = {
        // Two samples beyond the plane at the data's first: the marker is in.
        {SlabMaximum, 12.0f, 0, "[1 2 3]  (12.0, -2.0, -6.0) mm  3000  d 1.000"},
        // One beyond: it is not, and of equal samples the plane's own counts.
        {SlabMaximum, 9.0f, 0, "[1 0 3]  (12.0, -2.0, 0.0) mm  -1000  d 0.000"},
        // On the marker: the nearest of the darker samples, the next one along z.
        {SlabMinimum, 6.0f, 2, "[1 3 3]  (12.0, -2.0, -9.0) mm  -1000  d 0.000"},
        {SlabOff, 12.0f, 2, "[1 2 3]  (12.0, -2.0, -6.0) mm  3000  d 1.000"},
        // Samples 0, 1 and 2 (none before the first): (3000 - 2 * 1000) / 3.
        {SlabMean, 12.0f, 0, "[1 0 3]  (12.0, -2.0, 0.0) mm  333.3  d 0.333"},
        // Thinner than a sample: the plane's alone.
        {SlabMean, 1.0f, 2, "[1 2 3]  (12.0, -2.0, -6.0) mm  3000.0  d 1.000"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(sampleLine(readSlab(scan, TopView, {3, 2, row.z}, plane(row.z), row.mode,
                                      row.thickness)),
                  row.line);
    }
}

TEST(Readout, BitmapFontTextIsLatin1)
{
    EXPECT_EQ(bitmapFontText("0.50 \u00B7 31.0 mm"), "0.50 \xB7 31.0 mm");
    EXPECT_EQ(bitmapFontText("\u00E9t\u00E9"), "\xE9t\xE9");
    // Beyond Latin-1: one '?' a character.
    EXPECT_EQ(bitmapFontText("a\u2192b\U0001F600c"), "a?b?c");
}
