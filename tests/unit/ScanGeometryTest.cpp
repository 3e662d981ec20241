// Where a data set's samples lie in its file and in the patient, and which of the file's values
// they stand for: the mappings back from a sample, and what every reader records of them.
#include "../../tools/DicomBytes.h"
#include "../../tools/ScanWriter.h"
#include "../../volume/ScanGeometry.h"
#include "../../volume/Volume.h"
#include "../ConsoleCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using Index = std::array<std::int64_t, 3>;
using Position = std::array<double, 3>;
using Directions = std::array<std::array<double, 3>, 3>; // [LPS component][file axis]

// A scan of 3 x 2 x 4 values along `direction`, the first at 10, -20, 30 mm, its samples in
// the standard order.
ScanGeometry turnedScan(const Directions& direction)
{
    ScanGeometry geometry;
    geometry.oriented = true;
    const std::int64_t size[3] = {3, 2, 4};
    const double spacing[3] = {0.5, 2.0, 1.5}, origin[3] = {10.0, -20.0, 30.0};
    for (int a = 0; a < 3; ++a) {
        geometry.fileSize[a] = size[a];
        geometry.spacing[a] = spacing[a];
        geometry.origin[a] = origin[a];
        for (int p = 0; p < 3; ++p)
            geometry.direction[p][a] = direction[p][a];
    }
    geometry.order = nearestStandardOrder(geometry.direction);
    return geometry;
}

// File axes i, j, k towards the front, the feet and the right: the samples' x, y, z (left,
// back, feet) come from k, i and j, x and y read backwards.
const Directions TURNED = {{{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}}};

// A ".dat" of 4 x 3 x 2 samples with its spacing: no orientation, the file's own order.
ScanGeometry datGeometry()
{
    ScanGeometry geometry;
    const double spacing[3] = {0.5, 0.75, 2.0};
    for (int a = 0; a < 3; ++a) {
        geometry.fileSize[a] = 4 - a;
        geometry.spacing[a] = spacing[a];
    }
    return geometry;
}

std::string freshFolder(const std::string& name)
{
    const std::string path = ::testing::TempDir() + name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

// One MR slice of 3 x 2 unsigned 16-bit values, explicit VR little endian, placed, turned and
// rescaled as given.
std::string dicomSlice(const std::string& position, const std::string& orientation,
                       const std::string& intercept, const std::vector<std::uint16_t>& values)
{
    const std::string meta = dicomElement(0x0002, 0x0010, "UI", "1.2.840.10008.1.2.1");
    std::string bytes(128, '\0');
    bytes += "DICM" + dicomElement(0x0002, 0x0000, "UL", dicomLe32(unsigned(meta.size()))) + meta;
    bytes += dicomElement(0x0008, 0x0016, "UI", "1.2.840.10008.5.1.4.1.1.4");
    bytes += dicomElement(0x0020, 0x000E, "UI", "1.2.3.5");
    bytes += dicomElement(0x0020, 0x0032, "DS", position);
    bytes += dicomElement(0x0020, 0x0037, "DS", orientation);
    bytes += dicomElement(0x0028, 0x0002, "US", dicomLe16(1));
    bytes += dicomElement(0x0028, 0x0010, "US", dicomLe16(2));
    bytes += dicomElement(0x0028, 0x0011, "US", dicomLe16(3));
    bytes += dicomElement(0x0028, 0x0030, "DS", "0.6\\0.8");
    bytes += dicomElement(0x0028, 0x0100, "US", dicomLe16(16));
    bytes += dicomElement(0x0028, 0x0103, "US", dicomLe16(0));
    bytes += dicomElement(0x0028, 0x1052, "DS", intercept);
    bytes += dicomElement(0x0028, 0x1053, "DS", "1");
    std::string pixels;
    for (std::uint16_t v : values)
        pixels += dicomLe16(v);
    return bytes + dicomElement(0x7FE0, 0x0010, "OW", pixels);
}

} // namespace

TEST(ScanGeometry, SamplesMapBackToTheirFileIndicesAndPatientPositions)
{
    struct Row {
        const char* what;
        ScanGeometry geometry;
        SampleIndex sample;
        Index file;
        Position position;
    };
    const ScanGeometry turned = turnedScan(TURNED), dat = datGeometry();
    const Row rows[] = {
        {"turned, first sample", turned, {0, 0, 0}, {2, 0, 3}, {5.5, -21.0, 30.0}},
        {"turned, inside", turned, {1, 2, 1}, {0, 1, 2}, {7.0, -20.0, 28.0}},
        {"turned, last along x", turned, {3, 0, 1}, {2, 1, 0}, {10.0, -21.0, 28.0}},
        {".dat, first sample", dat, {0, 0, 0}, {0, 0, 0}, {0.0, 0.0, 0.0}},
        {".dat, last sample", dat, {3, 2, 1}, {3, 2, 1}, {1.5, 1.5, 2.0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(fileIndexOf(row.geometry, row.sample), row.file);
        const Position position = patientPositionOf(row.geometry, row.sample);
        for (int p = 0; p < 3; ++p)
            EXPECT_NEAR(position[p], row.position[p], 1e-12) << "component " << p;
    }
    // A step along a sample axis moves by that axis' spacing towards the left, the back and the
    // feet (LPS: +x, +y, -z); for ".dat" along x, y and z.
    struct Steps {
        const ScanGeometry& geometry;
        double step[3][3]; // [sample axis][LPS component]
    };
    const Steps steps[] = {
        {turned, {{1.5, 0, 0}, {0, 0.5, 0}, {0, 0, -2.0}}},
        {dat, {{0.5, 0, 0}, {0, 0.75, 0}, {0, 0, 2.0}}},
    };
    for (const Steps& s : steps)
        for (int a = 0; a < 3; ++a) {
            SampleIndex next = {0, 0, 0};
            next[a] = 1;
            const Position from = patientPositionOf(s.geometry, {0, 0, 0}),
                           to = patientPositionOf(s.geometry, next);
            for (int p = 0; p < 3; ++p)
                EXPECT_NEAR(to[p] - from[p], s.step[a][p], 1e-12) << "axis " << a << " " << p;
        }
}

TEST(ScanGeometry, OrientationLettersNameTheSideEachSampleAxisRunsTo)
{
    // Towards the sample axis' end (+1) and its start (-1), for x, y and z: the samples come in
    // the standard orientation, whatever order the file's axes had.
    const Directions oblique = {{{0, 0.995, 0}, {0.1, 0, 1}, {-0.995, 0.1, 0}}};
    struct Row {
        const char* what;
        ScanGeometry geometry;
        const char* towards; // letters of x, y, z for +1
        const char* from;    // and for -1
    };
    const Row rows[] = {
        {"permuted and flipped", turnedScan(TURNED), "LPI", "RAS"},
        {"permuted and oblique", turnedScan(oblique), "LPI", "RAS"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(patientDirectionLetter(row.geometry, a, 1), row.towards[a]) << "axis " << a;
            EXPECT_EQ(patientDirectionLetter(row.geometry, a, -1), row.from[a]) << "axis " << a;
        }
    }
    // The file's own order read as it is: its k axis runs to the right, so the samples' z does.
    ScanGeometry kept = turnedScan(TURNED);
    kept.order = AxisOrder();
    EXPECT_EQ(patientDirectionLetter(kept, 0, 1), 'A');
    EXPECT_EQ(patientDirectionLetter(kept, 1, 1), 'I');
    EXPECT_EQ(patientDirectionLetter(kept, 2, 1), 'R');
    EXPECT_EQ(patientDirectionLetter(kept, 2, -1), 'L');
    // ".dat" records no orientation.
    for (int a = 0; a < 3; ++a)
        for (int sign : {1, -1})
            EXPECT_EQ(patientDirectionLetter(datGeometry(), a, sign), 0);
}

TEST(ScanGeometry, EveryReaderRecordsWhereItsValuesLieAndWhatTheyStandFor)
{
    const std::string dir = freshFolder("geometry");
    const std::string nifti = freshFolder("geometry-nifti");
    const std::string command =
        "/usr/bin/python3 " NIMBARA_SOURCE_DIR "/tests/unit/nifti-fixtures.py " + nifti + " origin";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    // The file's value at i, j, k in its units.
    using Value = std::function<double(std::int64_t i, std::int64_t j, std::int64_t k)>;
    // nibabel's: stored n = 0, 1, 2, ... first axis fastest, slope 2, intercept -10.
    const Value nib = [](std::int64_t i, std::int64_t j, std::int64_t k) {
        return 2.0 * double(i + 4 * j + 12 * k) - 10.0;
    };
    const Value analyze = [&](std::int64_t i, std::int64_t j, std::int64_t k) {
        return (nib(i, j, k) + 10.0) / 2.0;
    };
    // Counting along 3 x 2 x n values.
    const auto counted = [](double first, double step) -> Value {
        return [=](std::int64_t i, std::int64_t j, std::int64_t k) {
            return first + step * double(i + 3 * j + 6 * k);
        };
    };
    const Value int16 = counted(-1000, 100), float32 = counted(-2.5, 0.37), uint8 = counted(0, 11);
    // Through the toolkit: 3 x 2 x 4 values along TURNED, the first at `placed`.
    const Position placed = {5.0, -6.5, 7.25};
    const auto toolkit = [&](const std::string& name, ScanComponent component, const Value& value) {
        std::vector<unsigned char> bytes(24 * componentBytes(component));
        for (int n = 0; n < 24; ++n) {
            const double v = value(n % 3, n / 3 % 2, n / 6);
            unsigned char* at = bytes.data() + n * componentBytes(component);
            if (component == ScanComponent::Int16)
                *reinterpret_cast<std::int16_t*>(at) = std::int16_t(v);
            else if (component == ScanComponent::UInt8)
                *at = std::uint8_t(v);
            else
                *reinterpret_cast<float*>(at) = float(v);
        }
        ScanImage image;
        image.component = component;
        image.size = {3, 2, 4};
        image.spacing = {0.5, 2.0, 1.5};
        for (int p = 0; p < 3; ++p) {
            image.origin[p] = placed[p];
            for (int a = 0; a < 3; ++a)
                image.direction[p][a] = TURNED[p][a];
        }
        image.values = bytes.data();
        EXPECT_TRUE(writeScanFile(dir + "/" + name, image));
        return dir + "/" + name;
    };
    const std::string nrrd = toolkit("turned.nrrd", ScanComponent::Int16, int16);
    const std::string mha = toolkit("turned.mha", ScanComponent::Float32, float32);
    const std::string nii = toolkit("turned.nii", ScanComponent::UInt8, uint8);
    // A sagittal CT series of three slices (rows towards the back, columns towards the feet)
    // stored 0 .. 4095 with intercept -1024, its files named in another order than along the
    // slices' normal (towards the right): file index k = 0 is the slice at x = 25.
    const Value ct = [](std::int64_t i, std::int64_t j, std::int64_t k) {
        return std::round(double(i + 3 * j + 6 * k) * 4095.0 / 17.0) - 1024.0;
    };
    const std::string series = freshFolder("geometry-series");
    for (int k = 0; k < 3; ++k) {
        std::vector<std::uint16_t> values;
        for (int n = 0; n < 6; ++n)
            values.push_back(std::uint16_t(ct(n % 3, n / 3, k) + 1024.0));
        const std::string position = std::to_string(25.0 - 2.5 * k) + "\\-30\\40";
        writeTempFile("geometry-series/" + std::to_string((k + 1) % 3) + ".dcm",
                      dicomSlice(position, "0\\1\\0\\0\\0\\-1", "-1024", values));
    }
    // Frames stored at z = 6, 2, 4, frame f holding 100 f + i + 2 j: k = 0 is the one at z = 2.
    const std::string enhanced = writeTempFile("geometry/frames.dcm", enhancedMr({6.0, 2.0, 4.0}));
    const Value frames = [](std::int64_t i, std::int64_t j, std::int64_t k) {
        const int frame[3] = {1, 2, 0};
        return double(100 * frame[k] + i + 2 * j);
    };
    // A ".dat" of 4 x 3 x 2 samples with its spacing.
    const Value datValues = [](std::int64_t i, std::int64_t j, std::int64_t k) {
        return 150.0 * double(i + 4 * j + 12 * k);
    };
    std::string datBytes = dicomLe16(4) + dicomLe16(3) + dicomLe16(2);
    for (int n = 0; n < 24; ++n)
        datBytes += dicomLe16(unsigned(datValues(n % 4, n / 4 % 3, n / 12)));
    writeTempFile("geometry/head.ini",
                  "[DatFile]\noldDat Spacing X=0.5\noldDat Spacing Y=0.75\noldDat Spacing Z=2\n");
    const std::string dat = writeTempFile("geometry/head.dat", datBytes);

    struct Layout {
        bool oriented;
        Directions direction;
        AxisOrder order;
    };
    // The nibabel files' axes run to the front, the head and the left.
    const Layout nibAxes = {true, {{{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}}, {{2, 0, 1}, {0, 1, 1}}};
    // Analyze's: to the right, the front and the head.
    const Layout rasAxes = {true, {{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}}, {{0, 1, 2}, {1, 1, 1}}};
    const Layout turned = {true, TURNED, turnedScan(TURNED).order};
    const Layout sagittal = {true, {{{0, 0, -1}, {1, 0, 0}, {0, -1, 0}}}, {{2, 0, 1}, {1, 0, 0}}};
    const Layout axial = {true, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {{0, 1, 2}, {0, 0, 1}}};
    const Layout none = {false, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, AxisOrder()};
    const SampleMapping nibMap{true, -10, 36, {2, -10}};
    struct Row {
        const char* what;
        std::string path;
        Value value;
        Position origin;
        Layout layout;
        SampleMapping mapping;
        bool exact; // the file's values come back exactly
    };
    const Row rows[] = {
        // NIfTI's RAS offsets, x and y negated; an offset that is not finite counts as 0.
        {"NIfTI-1 sform", nifti + "/one-sform.nii", nib, {-10, 20, 30}, nibAxes, nibMap, true},
        {"NIfTI-1 qform", nifti + "/one-qform.nii", nib, {7.5, -12.25, -3}, nibAxes, nibMap, true},
        {"NIfTI-1 inf, NaN", nifti + "/one-nan.nii", nib, {0, -12.25, 0}, nibAxes, nibMap, true},
        {"NIfTI-2 sform", nifti + "/two-sform.nii", nib, {-10, 20, 30}, nibAxes, nibMap, true},
        {"NIfTI-2 qform", nifti + "/two-qform.nii", nib, {7.5, -12.25, -3}, nibAxes, nibMap, true},
        {"NIfTI-2 inf, NaN", nifti + "/two-nan.nii", nib, {0, -12.25, 0}, nibAxes, nibMap, true},
        {"Analyze", nifti + "/analyze.hdr", analyze, {}, rasAxes, {false, 0, 23, {}}, true},
        // The toolkit's origin comes back from its child process with the other fields.
        {"NRRD, signed", nrrd, int16, placed, turned, {true, -1000, 1300, {}}, true},
        {"MetaImage, float", mha, float32, placed, turned, {true, -2.5, 6.01, {}}, false},
        {"NIfTI, 8-bit", nii, uint8, placed, turned, {true, 0, 253, {}}, true},
        {"DICOM CT", series, ct, {25, -30, 40}, sagittal, {true, -1024, 3071, {1, -1024}}, true},
        {"DICOM multi-frame", enhanced, frames, {0, 0, 2}, axial, {false, 0, 203, {}}, true},
        {".dat", dat, datValues, {}, none, SampleMapping(), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Volume volume;
        ConsoleCapture console;
        volume.load(row.path);
        ASSERT_EQ(console.err(), "");
        const ScanGeometry& g = volume.getScanGeometry();
        EXPECT_EQ(g.oriented, row.layout.oriented);
        for (int p = 0; p < 3; ++p) {
            EXPECT_NEAR(g.origin[p], row.origin[p], 1e-6) << "origin " << p;
            for (int a = 0; a < 3; ++a)
                EXPECT_NEAR(g.direction[p][a], row.layout.direction[p][a], 1e-6) << p << a;
            EXPECT_EQ(g.order.source[p], row.layout.order.source[p]) << "axis " << p;
            EXPECT_EQ(g.order.flip[p], row.layout.order.flip[p]) << "axis " << p;
        }
        EXPECT_EQ(g.mapping.mapped, row.mapping.mapped);
        EXPECT_NEAR(g.mapping.lo, row.mapping.lo, 1e-6);
        EXPECT_NEAR(g.mapping.hi, row.mapping.hi, 1e-5);
        EXPECT_EQ(g.mapping.rescale.slope, row.mapping.rescale.slope);
        EXPECT_EQ(g.mapping.rescale.intercept, row.mapping.rescale.intercept);
        EXPECT_EQ(exactFileValues(g), row.exact);

        // Every sample stands for the file's value at its file indices: exactly, or to within
        // half a step of the mapping.
        const double halfStep = (g.mapping.hi - g.mapping.lo) / Volume::MAX_SAMPLE / 2.0 + 1e-6;
        const Volume::Voxel* voxel = volume.getVoxels();
        for (int z = 0; z < volume.getDepth(); ++z)
            for (int y = 0; y < volume.getHeight(); ++y)
                for (int x = 0; x < volume.getWidth(); ++x, ++voxel) {
                    const Index f = fileIndexOf(g, {x, y, z});
                    const double value = fileValueOf(g, voxel->sample);
                    if (row.exact)
                        ASSERT_EQ(value, row.value(f[0], f[1], f[2])) << x << " " << y << " " << z;
                    else
                        ASSERT_NEAR(value, row.value(f[0], f[1], f[2]), halfStep)
                            << x << " " << y << " " << z;
                }
    }
}
