// DICOM files as real scanners and planning systems write them (the sample files of Debian's
// python3-pydicom) and as the tests write them: non-image objects stay out of series, multi-frame
// volumes are placed by their frames' positions, compressed files decode like their plain twins,
// and damaged or hostile files are refused with their reason.
#include "../../tools/DicomBytes.h"
#include "../../volume/DicomHeader.h"
#include "../../volume/Volume.h"
#include "../ConsoleCapture.h"
#include "SampleValues.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

using ::testing::HasSubstr;

namespace {

const std::string SAMPLES = "/usr/lib/python3/dist-packages/pydicom/data/test_files/";

// A folder holding copies of the named sample files.
std::string folderOf(const std::string& name, const std::vector<std::string>& files)
{
    const std::string dir = ::testing::TempDir() + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const std::string& file : files)
        std::filesystem::copy_file(SAMPLES + file, dir + "/" + file);
    return dir;
}

struct Loaded {
    std::string out, err;
    int width, height, depth;
    std::vector<std::uint16_t> samples;
    std::array<double, 3> spacing;
};

Loaded load(const std::string& path)
{
    Volume volume;
    ConsoleCapture console;
    volume.load(path);
    return {console.out(),     console.err(),        volume.getWidth(),  volume.getHeight(),
            volume.getDepth(), sampleValues(volume), volume.getSpacing()};
}

} // namespace

namespace {

// A fresh folder holding the images, one file each.
std::string imageFolder(const std::string& name, const std::vector<DicomImage>& images)
{
    const std::string dir = ::testing::TempDir() + "exports/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (std::size_t i = 0; i < images.size(); ++i)
        std::ofstream(dir + "/" + std::to_string(i) + ".dcm", std::ios::binary)
            << dicomImage(images[i]);
    return dir;
}

// Axial slices of 2 x 2 words at the given z: slice k holds 10 k + i, or the words given.
std::vector<DicomImage> axial(const std::vector<double>& zs, DicomImage base = DicomImage(),
                              const std::vector<std::uint32_t>& words = {})
{
    std::vector<DicomImage> slices;
    for (std::size_t k = 0; k < zs.size(); ++k) {
        DicomImage slice = base;
        slice.position = {0, 0, zs[k]};
        slice.instance = int(k + 1);
        slice.words = words;
        for (unsigned i = 0; words.empty() && i < slice.rows * slice.columns; ++i)
            slice.words.push_back(unsigned(10 * k + i));
        slices.push_back(slice);
    }
    return slices;
}

// The value of slice words 10 k + i at an LPS place, linear between the slices at `zs`.
double interpolated(const std::vector<double>& zs, const std::array<double, 3>& p)
{
    const double i = p[0] + 2 * p[1];
    for (std::size_t k = 0; k + 1 < zs.size(); ++k)
        if (p[2] >= zs[k] - 1e-6 && p[2] <= zs[k + 1] + 1e-6) {
            const double t = (p[2] - zs[k]) / (zs[k + 1] - zs[k]);
            return std::floor(10.0 * (double(k) + t) + i + 0.5);
        }
    return std::nan("");
}

// Every sample's file value against `expected` at its LPS place, within `tolerance`.
::testing::AssertionResult valuesAt(const Volume& volume,
                                    const std::function<double(std::array<double, 3>)>& expected,
                                    double tolerance)
{
    const ScanGeometry& g = volume.getScanGeometry();
    for (int z = 0; z < volume.getDepth(); ++z)
        for (int y = 0; y < volume.getHeight(); ++y)
            for (int x = 0; x < volume.getWidth(); ++x) {
                const std::array<double, 3> p = patientPositionOf(g, {x, y, z});
                const std::size_t i =
                    std::size_t(x + volume.getWidth() * (y + volume.getHeight() * z));
                const double got = fileValueOf(g, volume.getVoxels()[i].sample);
                const double want = expected(p);
                if (!(std::fabs(got - want) <= tolerance))
                    return ::testing::AssertionFailure()
                           << "at LPS " << p[0] << ' ' << p[1] << ' ' << p[2] << " want " << want
                           << " got " << got;
            }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(DicomFile, ObjectsWithoutAnImageStayOutOfTheSeries)
{
    // An RT dose beside an MR slice: each opens as itself, from its file or its folder.
    const std::string mixed =
        folderOf("mixed", {"MR_small.dcm", "rtdose_1frame.dcm", "rtplan.dcm", "rtstruct.dcm",
                           "test-SR.dcm", "waveform_ecg.dcm"});
    const Loaded mr = load(mixed + "/MR_small.dcm");
    EXPECT_EQ(mr.err, "");
    EXPECT_EQ(std::vector<int>({mr.width, mr.height, mr.depth}), std::vector<int>({64, 64, 1}));
    const Loaded dose = load(mixed + "/rtdose_1frame.dcm");
    EXPECT_EQ(dose.err, "");
    EXPECT_EQ(std::vector<int>({dose.width, dose.height, dose.depth}),
              std::vector<int>({10, 10, 1}));
    // The folder opens its largest image series; only objects without an image: none.
    EXPECT_EQ(load(mixed).err, "");
    const std::string none =
        folderOf("none", {"rtplan.dcm", "rtstruct.dcm", "test-SR.dcm", "waveform_ecg.dcm"});
    EXPECT_EQ(load(none).err, "+ Error loading file.\nThe folder holds no DICOM series.\n\n");

    struct Row {
        const char* file;
        const char* reason;
    };
    const Row rows[] = {
        {"rtplan.dcm", "The file holds no image: it is an RT plan (SOP class "
                       "1.2.840.10008.5.1.4.1.1.481.5)."},
        {"rtstruct.dcm", "The file holds no image: it is an RT structure set"},
        {"test-SR.dcm", "The file holds no image: it is a structured report"},
        {"waveform_ecg.dcm", "The file holds no image: it is a waveform"},
        {"MR_truncated.dcm", "MR_truncated.dcm' ends after 8130 of the 8192 bytes of pixel data"},
        {"image_dfl.dcm", "is in the transfer syntax Deflated Explicit VR Little Endian"},
    };
    // A compression the decoder does not take is named.
    const Loaded mpeg =
        load(writeTempFile("mpeg.dcm", enhancedMr({0.0, 1.0}, 2, 2, "1.2.840.10008.1.2.4.100")));
    EXPECT_THAT(mpeg.err, HasSubstr("MPEG2 (1.2.840.10008.1.2.4.100)"));
    EXPECT_THAT(mpeg.err, HasSubstr("cannot be decoded"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const Loaded refused = load(SAMPLES + row.file);
        EXPECT_THAT(refused.err, HasSubstr(row.reason));
        EXPECT_THAT(refused.err, ::testing::MatchesRegex("\\+ Error loading file\\.\n[^\n]+\n\n"));
        EXPECT_EQ(refused.depth * refused.width, 1);
    }
}

TEST(DicomFile, CompressedAndBigEndianFilesLoadLikeTheirPlainTwins)
{
    const Loaded plain = load(SAMPLES + "MR_small.dcm");
    ASSERT_EQ(plain.samples.size(), 64u * 64u);
    for (const char* twin : {"MR_small_bigendian.dcm", "MR_small_implicit.dcm", "MR_small_RLE.dcm",
                             "MR_small_jp2klossless.dcm", "MR_small_jpeg_ls_lossless.dcm"}) {
        SCOPED_TRACE(twin);
        const Loaded loaded = load(SAMPLES + twin);
        EXPECT_EQ(loaded.err, "");
        EXPECT_EQ(loaded.samples, plain.samples);
    }
    const Loaded dose = load(SAMPLES + "rtdose.dcm");
    EXPECT_EQ(load(SAMPLES + "rtdose_rle.dcm").samples, dose.samples);
    // A one-frame RLE dose grid the toolkit's decoder aborts on.
    const Loaded rle = load(SAMPLES + "rtdose_rle_1frame.dcm");
    EXPECT_EQ(rle.err, "");
    EXPECT_EQ(rle.samples, load(SAMPLES + "rtdose_1frame.dcm").samples);
}

TEST(DicomFile, MultiFrameVolumesArePlacedByTheirFrames)
{
    // The RT dose grid: 15 frames of 10 x 10, 5 mm apart by its frame offsets, 10 mm pixels.
    const Loaded dose = load(SAMPLES + "rtdose.dcm");
    EXPECT_EQ(dose.err, "");
    EXPECT_EQ(std::vector<int>({dose.width, dose.height, dose.depth}),
              std::vector<int>({10, 10, 15}));
    EXPECT_EQ(dose.spacing, (std::array<double, 3>{10.0, 10.0, 5.0}));

    // An enhanced MR whose frames are stored out of order: placed from the head (largest z)
    // down, 2 mm apart, its pixel spacing from the shared groups.
    const std::string path = writeTempFile("enhanced.dcm", enhancedMr({2.0, 6.0, 4.0}));
    const Loaded mr = load(path);
    EXPECT_EQ(mr.err, "");
    ASSERT_EQ(std::vector<int>({mr.width, mr.height, mr.depth}), std::vector<int>({2, 2, 3}));
    EXPECT_EQ(mr.samples,
              (std::vector<std::uint16_t>{100, 101, 102, 103, 200, 201, 202, 203, 0, 1, 2, 3}));
    EXPECT_EQ(mr.spacing, (std::array<double, 3>{0.25, 0.5, 2.0}));

    // Frames of their own rescale each: their values in the file's units, frame by frame.
    Volume rescaled;
    {
        ConsoleCapture console;
        rescaled.load(writeTempFile("frame-rescale.dcm",
                                    enhancedMr({0.0, 2.0, 4.0}, 2, 2, "1.2.840.10008.1.2.1",
                                               {{1.0, 0.0}, {2.0, 5.0}, {0.5, -1.0}})));
        ASSERT_TRUE(rescaled.hasData()) << console.err();
    }
    const double slopes[3] = {1, 2, 0.5}, intercepts[3] = {0, 5, -1};
    EXPECT_TRUE(valuesAt(
        rescaled,
        [&](const std::array<double, 3>& p) {
            const std::size_t k = std::size_t(std::round(p[2] / 2));
            const double i = std::round(p[0] / 0.25) + 2 * std::round(p[1] / 0.5);
            return (100.0 * double(k) + i) * slopes[k] + intercepts[k];
        },
        211.0 / 4095));

    // Frames with a gap are resampled as a series with gaps is; two at one place are refused.
    const Loaded gap = load(writeTempFile("gap.dcm", enhancedMr({0.0, 2.0, 8.0})));
    EXPECT_THAT(gap.err, HasSubstr("they are resampled every 2 mm"));
    EXPECT_EQ(gap.depth, 5);
    EXPECT_THAT(load(writeTempFile("same.dcm", enhancedMr({0.0, 0.0, 2.0}))).err,
                HasSubstr("two slices at the same position"));
}

TEST(DicomFile, HostileHeadersAreRefusedBeforeAnythingIsAllocated)
{
    // 46341 rows and columns announced in a file of a few hundred bytes.
    std::string huge = enhancedMr({0.0}, 46341, 46341);
    const Loaded big = load(writeTempFile("huge.dcm", huge));
    EXPECT_THAT(big.err, HasSubstr("huge.dcm' ends after 8 of the "));
    // Cut inside its header, and a sequence nested beyond any real file's depth.
    const Loaded cut = load(writeTempFile("cut.dcm", huge.substr(0, 200)));
    EXPECT_THAT(cut.err, HasSubstr("The file ends inside its header"));
    std::string nested = dicomElement(0x0008, 0x0060, "CS", "MR");
    for (int depth = 0; depth < 40; ++depth)
        nested = dicomElement(0x0040, 0x0100, "SQ", dicomItem(nested));
    const std::string deep = huge.substr(0, 128 + 4 + 12 + 28) + nested;
    EXPECT_THAT(load(writeTempFile("deep.dcm", deep)).err, HasSubstr("nests sequences too deeply"));
    // A billion frames announced, plain and compressed: refused before any is placed.
    DicomImage frames;
    frames.frames = 999999999;
    frames.words = {1, 2, 3, 4};
    EXPECT_THAT(load(writeTempFile("frames.dcm", dicomImage(frames))).err,
                HasSubstr("frames.dcm' ends after 8 of the 7999999992 bytes"));
    std::string rle = enhancedMr({0.0, 1.0}, 2, 2, "1.2.840.10008.1.2.5");
    const std::string two = dicomElement(0x0028, 0x0008, "IS", "2");
    rle.replace(rle.find(two), two.size(), dicomElement(0x0028, 0x0008, "IS", "999999999"));
    EXPECT_THAT(load(writeTempFile("fragments.dcm", rle)).err,
                HasSubstr("announces 999999999 frames, more than its"));
    // Elements from the first byte that end in pixel data, a preamble's "DICM" at 128 after them
    // (a fuzzer's find): a prefix that ends before byte 132 cannot tell which holds, and asks
    // for more instead of ending where the whole file does not.
    std::ifstream in(std::string(NIMBARA_SOURCE_DIR) +
                         "/tests/fuzz/corpus/DicomHeader/preamble-after-a-header.dcm",
                     std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(bytes.size(), 226u);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    DicomHeader header;
    std::string reason;
    EXPECT_EQ(parseDicomHeader(data, 113, false, header, reason), DicomParse::NeedMore);
    EXPECT_EQ(parseDicomHeader(data, bytes.size(), true, header, reason), DicomParse::Broken);
}

TEST(DicomFile, CompressedDataClaimingMoreThanTheFileHoldsAreRefusedBeforeDecoding)
{
    // Two frames of 2 x 2 values in RLE: an empty offset table, one fragment of 16 bytes, the end
    // mark. Each length below, taken at its word by the decoder, would cost it gigabytes.
    const std::string rle = enhancedMr({0.0, 1.0}, 2, 2, "1.2.840.10008.1.2.5");
    const std::size_t fragmentLength = rle.size() - 28, tableLength = rle.size() - 36;
    const auto patched = [&](std::size_t at, unsigned length) {
        return rle.substr(0, at) + dicomLe32(length) + rle.substr(at + 4);
    };
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"fragment.dcm", patched(fragmentLength, 0x80000010u),
         "fragment.dcm': A fragment of its pixel data announces 2147483664 bytes; 24 follow it."},
        {"table.dcm", patched(tableLength, 0xFFFFFFF0u),
         "table.dcm': The offset table of its pixel data announces 4294967280 bytes; 32 follow"},
        {"trailing.dcm",
         rle + dicomLe16(0x7FE1) + dicomLe16(0x0010) + "OB" + dicomLe16(0) +
             dicomLe32(0x80000000u) + std::string(16, '\0'),
         "trailing.dcm': An element after its pixel data announces 2147483648 bytes; 16 follow"},
        {"not-fragments.dcm",
         rle.substr(0, rle.size() - 40) + dicomElement(0x0008, 0x0060, "CS", "MR"),
         "not-fragments.dcm': Its pixel data hold something other than fragments."},
        // 4096 x 4096 values from 16 bytes: a run of two bytes decodes to 128 at most.
        {"runs.dcm", enhancedMr({0.0}, 4096, 4096, "1.2.840.10008.1.2.5"),
         "runs.dcm' holds 8 bytes of RLE data, too few for the 33554432 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded loaded = load(writeTempFile(c.name, c.bytes));
        EXPECT_THAT(loaded.err, HasSubstr(c.reason));
        EXPECT_EQ(loaded.samples.size(), 1u);
    }
}

TEST(DicomFile, HounsfieldUnitsOnlyForACtWhoseRescaleGivesThem)
{
    // A series of two CT slices written by the tests, its values -1000 and 1000 HU.
    const std::string series = ::testing::TempDir() + "ct-series";
    std::filesystem::remove_all(series);
    std::filesystem::create_directories(series);
    for (unsigned k = 0; k < 2; ++k)
        std::ofstream(series + "/slice" + std::to_string(k) + ".dcm", std::ios::binary)
            << ctSlice({-1000, 1000, -1000, 1000}, 2, 2, -double(k), k + 1);
    const std::string samples = SAMPLES;
    struct Row {
        std::string path;
        bool hounsfield;
    };
    const Row rows[] = {{samples + "CT_small.dcm", true},
                        {series, true},
                        {samples + "MR_small.dcm", false},
                        {folderOf("rtdose", {"rtdose_1frame.dcm"}), false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        Volume volume;
        ConsoleCapture console;
        volume.load(row.path);
        ASSERT_TRUE(volume.hasData()) << console.err();
        EXPECT_EQ(volume.getScanGeometry().hounsfield, row.hounsfield);
    }
    // The series' values, as the presets take them: -1000 HU at the lowest sample.
    Volume ct;
    ConsoleCapture console;
    ct.load(series);
    EXPECT_EQ(fileValueOf(ct.getScanGeometry(), 0), -1000.0);
    EXPECT_EQ(fileValueOf(ct.getScanGeometry(), Volume::MAX_SAMPLE), 1000.0);
}

TEST(DicomFile, ScannerExportsOpenWithTheValuesAndPlacesTheyMean)
{
    DicomImage pet;
    pet.modality = "PT";
    pet.sopClass = "1.2.840.10008.5.1.4.1.1.128";
    std::vector<DicomImage> perSlice = axial({0, 2, 4}, pet);
    const double slopes[3] = {1, 2, 0.5}, intercepts[3] = {0, 5, -1};
    for (std::size_t k = 0; k < 3; ++k) {
        perSlice[k].slope = std::to_string(slopes[k]);
        perSlice[k].intercept = std::to_string(intercepts[k]);
    }
    DicomImage twelve;
    twelve.bitsStored = 12;
    twelve.highBit = 11;
    DicomImage signedTwelve = twelve;
    signedTwelve.pixelRepresentation = 1;
    DicomImage monochrome1;
    monochrome1.photometric = "MONOCHROME1";
    std::vector<DicomImage> localizer = axial({0, 2, 4, 6});
    DicomImage scout = localizer[0];
    scout.orientation = {1, 0, 0, 0, 0, -1};
    scout.position = {0, 1, 21.5};
    scout.imageType = "ORIGINAL\\PRIMARY\\LOCALIZER";
    std::vector<DicomImage> oddLocalizer = localizer;
    localizer.push_back(scout);
    scout.rows = 3;
    scout.words = {1, 2, 3, 4, 5, 6};
    oddLocalizer.push_back(scout);
    std::vector<DicomImage> spacings = axial({0, 2, 4, 6, 8});
    spacings[4].pixelSpacing = {0.8, 0.8};
    DicomImage dose;
    dose.sopClass = "1.2.840.10008.5.1.4.1.1.481.2";
    dose.modality = "RTDOSE";
    dose.frames = 3;
    dose.position = {0, 0, -20};
    dose.doseScaling = "0.5";
    dose.slope = dose.intercept = "";
    for (unsigned k = 0; k < 3; ++k)
        for (unsigned i = 0; i < 4; ++i)
            dose.words.push_back(10 * k + i);
    DicomImage relativeDose = dose, absoluteDose = dose;
    relativeDose.frameOffsets = "0\\5\\10";
    absoluteDose.frameOffsets = "-20\\-15\\-10";
    std::vector<DicomImage> twoSeries = axial({0, 2, 4});
    for (DicomImage& slice : twoSeries)
        slice.description = "Thorax";
    for (DicomImage slice : axial({0, 10})) {
        slice.seriesUid = "1.2.3.4.6";
        slice.seriesNumber = 3;
        slice.description = "Scout";
        slice.words = {7, 7, 7, 7};
        twoSeries.push_back(slice);
    }

    const auto layer = [](const std::array<double, 3>& p) { return p[0] + 2 * p[1]; };
    const auto tenPerSlice = [&](double step) {
        return
            [=](const std::array<double, 3>& p) { return 10 * std::round(p[2] / step) + layer(p); };
    };
    const std::vector<double> uneven = {0, 2, 4.6, 6.6}, missing = {0, 2, 4, 8, 10},
                              regions = {0, 1, 2, 3, 5.5, 8};
    struct Row {
        const char* name;
        std::vector<DicomImage> images;
        int series;
        int depth;
        std::function<double(std::array<double, 3>)> value;
        double tolerance;
        const char* out; // a line the console shows, or ""
        const char* err;
    };
    const Row rows[] = {
        {"per-slice rescale", perSlice, 0, 3,
         [&](const std::array<double, 3>& p) {
             const std::size_t k = std::size_t(std::round(p[2] / 2));
             return (10 * double(k) + layer(p)) * slopes[k] + intercepts[k];
         },
         0.02, "", ""},
        {"12 bits with overlay bits above", axial({0, 1}, twelve, {0xF005, 0x1FFF, 0x8000, 0x24D2}),
         0, 2,
         [](const std::array<double, 3>& p) {
             return std::vector<double>{5, 4095, 0, 1234}[std::size_t(p[0] + 2 * p[1])];
         },
         0.0, "", ""},
        {"signed 12 bits", axial({0, 1}, signedTwelve, {0x0FFB, 0x0800, 0x07FF, 0x0001}), 0, 2,
         [](const std::array<double, 3>& p) {
             return std::vector<double>{-5, -2048, 2047, 1}[std::size_t(p[0] + 2 * p[1])];
         },
         0.0, "", ""},
        {"MONOCHROME1", axial({0, 1}, monochrome1, {0, 100, 4000, 4095}), 0, 2,
         [](const std::array<double, 3>& p) {
             return std::vector<double>{0, 100, 4000, 4095}[std::size_t(p[0] + 2 * p[1])];
         },
         0.0, "- The image is MONOCHROME1 (its lowest value white): shown inverted.", ""},
        {"localizer of the same size", localizer, 0, 4, tenPerSlice(2), 0.0,
         "- Left out: 1 image of another orientation (localizer)\n", ""},
        {"localizer of another size", oddLocalizer, 0, 4, tenPerSlice(2), 0.0,
         "- Left out: 1 image of another orientation (localizer)\n", ""},
        {"a slice of another pixel spacing", spacings, 0, 4, tenPerSlice(2), 0.0,
         "- Left out: 1 image of another pixel spacing (0.8 × 0.8 mm)\n", ""},
        {"steps of 2 and 2.6 mm", axial(uneven), 0, 4,
         [&](const std::array<double, 3>& p) { return interpolated(uneven, p); }, 0.0, "",
         "+ The slices are unevenly spaced (steps of 2 mm to 2.6 mm, the largest gap 2.6 mm): "
         "they are resampled every 2 mm.\n"},
        {"a missing slice", axial(missing), 0, 6,
         [&](const std::array<double, 3>& p) { return interpolated(missing, p); }, 0.0, "",
         "the largest gap 4 mm): they are resampled every 2 mm.\n"},
        {"steps of 1 mm, then 2.5 mm", axial(regions), 0, 9,
         [&](const std::array<double, 3>& p) { return interpolated(regions, p); }, 0.0, "",
         "(steps of 1 mm to 2.5 mm, the largest gap 2.5 mm): they are resampled every 1 mm.\n"},
        {"dose offsets from the first frame",
         {relativeDose},
         0,
         3,
         [&](const std::array<double, 3>& p) {
             return 0.5 * tenPerSlice(5)({p[0], p[1], p[2] + 20});
         },
         0.01,
         "",
         ""},
        {"dose offsets as z",
         {absoluteDose},
         0,
         3,
         [&](const std::array<double, 3>& p) {
             return 0.5 * tenPerSlice(5)({p[0], p[1], p[2] + 20});
         },
         0.01,
         "",
         ""},
        {"two series: the larger", twoSeries, 0, 3, tenPerSlice(2), 0.0,
         "- The folder holds 2 series; \"-series N\" opens the N-th:\n"
         "  * 1  'Thorax', CT, 2 × 2, 3 images, 2024-05-01\n"
         "    2  'Scout', CT, 2 × 2, 2 images, 2024-05-01\n"
         "- Left out: series 2 'Scout' (2 images)\n",
         ""},
        {"two series: the second", twoSeries, 2, 2,
         [](const std::array<double, 3>&) { return 7.0; }, 0.0,
         "- Left out: series 1 'Thorax' (3 images)\n", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string folder = imageFolder(row.name, row.images);
        Volume volume;
        ConsoleCapture console;
        volume.load(folder, row.series);
        ASSERT_TRUE(volume.hasData()) << console.err();
        EXPECT_EQ(volume.getDepth(), row.depth);
        EXPECT_TRUE(valuesAt(volume, row.value, row.tolerance));
        EXPECT_THAT(console.out(), HasSubstr(row.out));
        if (*row.err)
            EXPECT_THAT(console.err(), HasSubstr(row.err));
        else
            EXPECT_EQ(console.err(), "");
    }
}

namespace {

// The sample of `volume` at an LPS place, when one lies there (within a hundredth of a step).
bool sampleAt(const Volume& volume, const std::array<double, 3>& p, SampleIndex& sample)
{
    const ScanGeometry& g = volume.getScanGeometry();
    const int counts[3] = {volume.getWidth(), volume.getHeight(), volume.getDepth()};
    for (int a = 0; a < 3; ++a) {
        const int s = g.order.source[a];
        double index = 0.0;
        for (int q = 0; q < 3; ++q)
            index += (p[std::size_t(q)] - g.origin[q]) * g.direction[q][s];
        index /= g.spacing[s];
        const double whole = std::round(index);
        if (std::fabs(index - whole) > 0.01)
            return false;
        const double k = g.order.flip[a] ? double(g.fileSize[s]) - 1 - whole : whole;
        if (k < 0 || k >= counts[a])
            return false;
        sample[std::size_t(a)] = int(k);
    }
    return true;
}

double valueOf(const Volume& volume, const SampleIndex& s)
{
    const std::size_t i =
        std::size_t(s[0] + volume.getWidth() * (s[1] + volume.getHeight() * s[2]));
    return fileValueOf(volume.getScanGeometry(), volume.getVoxels()[i].sample);
}

} // namespace

TEST(DicomFile, TiltedAndUnevenSeriesMatchAnIndependentConverter)
{
    // 16 x 16 slices whose values rise across and from slice to slice, the smallest 0, which
    // both fill the grid's points outside every slice with.
    const auto slices = [](const std::vector<double>& zs, const std::vector<double>& orientation,
                           const std::string& tilt) {
        std::vector<DicomImage> images;
        for (std::size_t k = 0; k < zs.size(); ++k) {
            DicomImage image;
            image.rows = image.columns = 16;
            image.pixelRepresentation = 1;
            image.orientation = orientation;
            image.position = {0, 0, zs[k]};
            image.gantryTilt = tilt;
            image.instance = int(k + 1);
            for (unsigned i = 0; i < 256; ++i)
                image.words.push_back(unsigned(3 * i + 100 * k));
            images.push_back(image);
        }
        return images;
    };
    const double c = std::cos(15.0 * M_PI / 180.0), s = std::sin(15.0 * M_PI / 180.0);
    struct Row {
        const char* name;
        std::vector<DicomImage> images;
        const char* converted; // the converter's corrected file
        const char* warning;
        bool byIndex; // compared by the grids' indices, not by place
    };
    const Row rows[] = {
        {"tilt", slices({0, 2, 4, 6, 8, 10, 12, 14}, {1, 0, 0, 0, c, s}, "15"), "x_Tilt_1.nii",
         "+ The slices are tilted by 15.0° (a gantry tilt): they are resampled onto a grid "
         "square to them.\n",
         true},
        {"uneven", slices({0, 2, 4.6, 6.6, 9.2, 11.2}, {1, 0, 0, 0, 1, 0}, ""), "x_Eq_1.nii",
         "+ The slices are unevenly spaced (steps of 2 mm to 2.6 mm, the largest gap 2.6 mm): "
         "they are resampled every 2 mm.\n",
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string folder = imageFolder(std::string("converter-") + row.name, row.images);
        const std::string out = folder + "-nii";
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        const std::string command =
            "dcm2niix -b n -z n -f x -o '" + out + "' '" + folder + "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        Volume ours, theirs;
        ConsoleCapture console;
        ours.load(folder);
        theirs.load(out + "/" + row.converted);
        ASSERT_TRUE(ours.hasData() && theirs.hasData()) << console.err();
        EXPECT_THAT(console.err(), HasSubstr(row.warning));
        // Every sample of ours lies on a sample of theirs, with its value. The converter places
        // its tilted grid 2.9 mm off the slices along their normal (its values are where ours
        // are, its positions are not): there samples are matched by index, and ours are checked
        // against the slices' own positions instead.
        int matched = 0, differing = 0, misplaced = 0;
        const int n = ours.getWidth() * ours.getHeight() * ours.getDepth();
        const ScanGeometry& g = ours.getScanGeometry();
        for (int z = 0; z < ours.getDepth(); ++z)
            for (int y = 0; y < ours.getHeight(); ++y)
                for (int x = 0; x < ours.getWidth(); ++x) {
                    const SampleIndex here = {x, y, z};
                    const std::array<double, 3> p = patientPositionOf(g, here);
                    SampleIndex there = here; // both in the standard orientation
                    if (row.byIndex) {
                        // Pixel (i, j) of slice k lies at (i, j c, 2 k + j s) and holds
                        // 3 i + 48 j + 100 k.
                        const double j = p[1] / c, k = (p[2] - j * s) / 2;
                        if (j >= 0 && j <= 15 && k >= 0 && k <= 7 &&
                            std::fabs(valueOf(ours, here) - (3 * p[0] + 48 * j + 100 * k)) > 0.51)
                            ++misplaced;
                    } else if (!sampleAt(theirs, p, there)) {
                        continue;
                    }
                    ++matched;
                    // Both round to the nearest: a half may go either way. Within a pixel of a
                    // tilted slice's edge the converter fills one side with 0 where ours takes
                    // the edge's value.
                    const double theirValue = valueOf(theirs, there);
                    if (std::fabs(valueOf(ours, here) - theirValue) > 1.0 &&
                        !(row.byIndex && theirValue == 0.0))
                        ++differing;
                }
        EXPECT_EQ(misplaced, 0);
        EXPECT_GE(matched, n * 9 / 10) << "of " << n;
        EXPECT_EQ(differing, 0);
    }
}

TEST(DicomFile, EveryWayOfStoringGivesTheSameValues)
{
    // Signed 12-bit values in 16-bit words, plain and compressed by the toolkit's converter
    // (JPEG lossless, RLE): the decoder's output goes through the same masking.
    DicomImage image;
    image.bitsStored = 12;
    image.highBit = 11;
    image.pixelRepresentation = 1;
    const std::vector<DicomImage> plain = axial({0, 1}, image, {0x0FFB, 0x0800, 0x07FF, 0x0001});
    const std::string folder = imageFolder("stored-plain", plain);
    Volume reference;
    {
        ConsoleCapture console;
        reference.load(folder);
        ASSERT_TRUE(reference.hasData()) << console.err();
    }
    for (const char* option : {"--jpeg", "--rle"}) {
        SCOPED_TRACE(option);
        const std::string compressed = folder + option;
        std::filesystem::remove_all(compressed);
        std::filesystem::create_directories(compressed);
        for (const char* file : {"/0.dcm", "/1.dcm"}) {
            const std::string command = std::string("gdcmconv ") + option + " '" + folder + file +
                                        "' '" + compressed + file + "'";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
        Volume volume;
        ConsoleCapture console;
        volume.load(compressed);
        EXPECT_EQ(console.err(), "");
        EXPECT_EQ(sampleValues(volume), sampleValues(reference));
        EXPECT_EQ(fileValueOf(volume.getScanGeometry(), sampleValues(volume)[0]), -5.0);
    }
    // Deflated files, read neither from their folder nor one by one.
    const std::string deflated = folder + "-deflated";
    std::filesystem::remove_all(deflated);
    std::filesystem::create_directories(deflated);
    // pydicom writes them (the toolkit's converter fails to).
    const std::string command =
        "/usr/bin/python3 -c \"import pydicom, sys; d = pydicom.dcmread(sys.argv[1]); "
        "d.file_meta.TransferSyntaxUID = pydicom.uid.DeflatedExplicitVRLittleEndian; "
        "d.save_as(sys.argv[2])\" '" +
        folder + "/0.dcm' '" + deflated + "/0.dcm'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const std::string& path : {deflated, deflated + "/0.dcm"}) {
        Volume volume;
        ConsoleCapture console;
        volume.load(path);
        EXPECT_THAT(console.err(), HasSubstr("in the transfer syntax Deflated Explicit VR Little "
                                             "Endian (1.2.840.10008.1.2.1.99)"));
    }
}

TEST(DicomFile, ADicomdirOpensTheTreeItIndexes)
{
    // The pydicom package's tree of three patients' studies, their files two folders below it.
    const std::string dicomdir = SAMPLES + "dicomdirtests/DICOMDIR";
    Volume volume;
    ConsoleCapture console;
    volume.load(dicomdir, 12);
    EXPECT_EQ(console.err(), "");
    EXPECT_THAT(console.out(), HasSubstr("- The folder holds 13 series;"));
    EXPECT_THAT(console.out(),
                HasSubstr("  * 12  'SmartScore - Gated 0.5 sec', CT, 16 × 16, 5 images"));
    EXPECT_EQ(volume.getDepth(), 5);
}

TEST(DicomFile, TwelveBitJpegKeepsItsValuesAndItsDecodersComplaintsToItself)
{
    // A CT secondary capture in JPEG extended (12 bits, 1.2.840.10008.1.2.4.51) whose scan
    // header has an invalid spectral selection. Its values are low: 0 .. 264 of 4095, as every
    // decoder gives them (DCMTK's dcmdjpeg, another IJG build, decodes every value alike; the
    // field's converter dcm2niix reads no 12-bit JPEG; pydicom's own reference values for this
    // file agree). The JPEG library under the toolkit's decoder prints its complaints itself
    // ("Unsupported JPEG data precision 12" as it tries its 8-bit decoder first, "Invalid SOS
    // parameters for sequential JPEG"): they stay in the decoding child process.
    const std::string folder = folderOf("jpeg12", {"JPEG-lossy.dcm"});
    Volume volume;
    StandardErrorCapture standardError;
    ConsoleCapture console;
    volume.load(folder + "/JPEG-lossy.dcm");
    EXPECT_EQ(standardError.text(), "");
    EXPECT_EQ(console.err(), "");
    ASSERT_EQ(volume.getWidth(), 256);
    ASSERT_EQ(volume.getHeight(), 1024);
    const std::vector<std::uint16_t> samples = sampleValues(volume);
    // Rows 420 and 230, columns 140 and 120, as the decoders number them.
    EXPECT_EQ(samples[420 * 256 + 140], 244);
    EXPECT_EQ(samples[230 * 256 + 120], 95);
    EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), 264);
}
