// NIfTI-1 and NIfTI-2 files written by a library of the field (nibabel, from Debian): each
// version, single or as a header and image pair, plain or gzipped, loads sample for sample the
// same, with its scaling and orientation; orientations that are not finite are refused or
// replaced by the file's other one.
#include "../../volume/Volume.h"
#include "../ConsoleCapture.h"
#include "SampleValues.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstdlib>

using ::testing::HasSubstr;

namespace {

// Writes fixtures with nibabel (tests/unit/nifti-fixtures.py says which) into a fresh folder.
std::string fixtures(const std::string& what)
{
    const std::string folder = ::testing::TempDir() + "nifti-" + what.substr(0, what.find(' '));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string command = "/usr/bin/python3 " NIMBARA_SOURCE_DIR
                                "/tests/unit/nifti-fixtures.py " +
                                folder + " " + what;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return folder;
}

} // namespace

TEST(NiftiFile, BothVersionsLoadSampleForSampleAlike)
{
    // The RAS axes of the file run to the right, front and head: the standard orientation
    // (left, back, feet) reverses all three. Values 2 i - 10 span -10 .. 36.
    std::vector<std::uint16_t> expected;
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                const int i = (3 - x) + 4 * (2 - y) + 12 * (1 - z);
                expected.push_back(std::uint16_t(std::lround((2 * i - 10 + 10) * 4095.0 / 46.0)));
            }
    const std::string folder = fixtures("twins");
    for (const char* name :
         {"one.nii", "two.nii", "one.nii.gz", "two.nii.gz", "one.hdr", "two.hdr", "two.img"}) {
        SCOPED_TRACE(name);
        const std::string path = folder + "/" + name;
        Volume volume;
        ConsoleCapture console;
        volume.load(path);
        EXPECT_EQ(console.err(), "");
        EXPECT_THAT(console.out(), HasSubstr("- Mapping values -10 .. 36 to 0 .. 4095\n"));
        EXPECT_EQ(sampleValues(volume), expected);
        EXPECT_EQ(volume.getSpacing(), (std::array<double, 3>{0.5, 0.75, 2.0}));
    }
}

TEST(NiftiFile, OrientationsThatAreNotFiniteAreReplacedOrRefused)
{
    const std::string folder = fixtures("nan");
    for (const char* version : {"one", "two"}) {
        SCOPED_TRACE(version);
        {
            Volume volume;
            ConsoleCapture console;
            volume.load(folder + "/" + version + "-nan-q1.nii");
            EXPECT_EQ(console.err(), "+ The file's sform orientation is not finite or is "
                                     "degenerate; its qform is used.\n");
            EXPECT_EQ(volume.getWidth() * volume.getHeight() * volume.getDepth(), 24);
        }
        Volume volume;
        ConsoleCapture console;
        volume.load(folder + "/" + version + "-nan-q0.nii");
        EXPECT_EQ(console.err(), "+ Error loading file.\nThe file's orientation (its sform) is "
                                 "not finite or is degenerate.\n\n");
        EXPECT_EQ(volume.getWidth(), 1);
    }
}

TEST(NiftiFile, FourDimensionalFilesReadOnlyTheirFirstVolume)
{
    // 40 volumes announced, the file cut right after the first: the first is all that is read.
    const std::string path = fixtures("volumes 40") + "/run.nii";
    std::filesystem::resize_file(path, 352 + 24 * 2);
    Volume volume;
    ConsoleCapture console;
    volume.load(path);
    EXPECT_EQ(console.err(), "");
    EXPECT_THAT(console.out(), HasSubstr("- The file holds 40 volumes; the first is shown.\n"));
    EXPECT_EQ(volume.getWidth() * volume.getHeight() * volume.getDepth(), 24);
}
