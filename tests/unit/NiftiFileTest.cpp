// NIfTI-1 and NIfTI-2 files written by the NIfTI library itself (Debian's libnifti2): each
// version, single or as a header and image pair, plain or gzipped, loads sample for sample the
// same, with its scaling and orientation; orientations that are not finite are refused or
// replaced by the file's other one.
#include "../../volume/Volume.h"
#include "ConsoleCapture.h"

#include <nifti/nifti2_io.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

using ::testing::HasSubstr;

namespace {

std::vector<std::uint16_t> samplesOf(const Volume& volume)
{
    const std::size_t n = std::size_t(volume.getWidth()) * volume.getHeight() * volume.getDepth();
    std::vector<std::uint16_t> samples(n);
    for (std::size_t i = 0; i < n; ++i)
        samples[i] = volume.getVoxels()[i].sample;
    return samples;
}

// A 4 x 3 x 2 (x `volumes`) image of int16 values 0, 1, 2, ... with scaling 2 x - 10, spacing
// 0.5, 0.75, 2 and an sform of the RAS axes as given (rows of the 3 x 4 matrix).
struct Fixture {
    int type = NIFTI_FTYPE_NIFTI1_1;
    int volumes = 1;
    double srow[3][4] = {{0.5, 0, 0, 0}, {0, 0.75, 0, 0}, {0, 0, 2, 0}};
    int sformCode = 1, qformCode = 1;
};

void writeNifti(const std::string& path, const Fixture& f)
{
    const std::int64_t dims[8] = {f.volumes > 1 ? 4 : 3, 4, 3, 2, f.volumes, 1, 1, 1};
    nifti_image* nim = nifti_make_new_nim(dims, NIFTI_TYPE_INT16, 1);
    auto* values = static_cast<std::int16_t*>(nim->data);
    for (std::int64_t i = 0; i < std::int64_t(nim->nvox); ++i)
        values[i] = std::int16_t(i);
    nim->scl_slope = 2.0;
    nim->scl_inter = -10.0;
    nim->pixdim[1] = nim->dx = 0.5;
    nim->pixdim[2] = nim->dy = 0.75;
    nim->pixdim[3] = nim->dz = 2.0;
    nim->sform_code = f.sformCode;
    nim->qform_code = f.qformCode;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            nim->sto_xyz.m[r][c] = r < 3 ? f.srow[r][c] : double(c == 3);
            // The qform: the same axes without their NaNs.
            const double q = r < 3 ? f.srow[r][c] : double(c == 3);
            nim->qto_xyz.m[r][c] = std::isfinite(q) ? q : double(r == c) * nim->pixdim[r + 1];
        }
    nifti_dmat44_to_quatern(nim->qto_xyz, &nim->quatern_b, &nim->quatern_c, &nim->quatern_d,
                            &nim->qoffset_x, &nim->qoffset_y, &nim->qoffset_z, nullptr, nullptr,
                            nullptr, &nim->qfac);
    nim->pixdim[0] = nim->qfac;
    nim->nifti_type = f.type;
    nifti_set_filenames(nim, path.c_str(), 0, 1);
    nifti_image_write(nim);
    nifti_image_free(nim);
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
    struct Row {
        const char* name;
        int type;
    };
    const Row rows[] = {
        {"one.nii", NIFTI_FTYPE_NIFTI1_1},   {"two.nii", NIFTI_FTYPE_NIFTI2_1},
        {"one.nii.gz", NIFTI_FTYPE_NIFTI1_1}, {"two.nii.gz", NIFTI_FTYPE_NIFTI2_1},
        {"one.hdr", NIFTI_FTYPE_NIFTI1_2},   {"two.hdr", NIFTI_FTYPE_NIFTI2_2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = ::testing::TempDir() + row.name;
        Fixture fixture;
        fixture.type = row.type;
        writeNifti(path, fixture);
        Volume volume;
        ConsoleCapture console;
        volume.load(path);
        EXPECT_EQ(console.err(), "");
        EXPECT_THAT(console.out(), HasSubstr("- Mapping values -10 .. 36 to 0 .. 4095\n"));
        EXPECT_EQ(samplesOf(volume), expected);
        EXPECT_EQ(volume.getSpacing(), (std::array<double, 3>{0.5, 0.75, 2.0}));
    }
}

TEST(NiftiFile, OrientationsThatAreNotFiniteAreReplacedOrRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Fixture fixture;
    fixture.srow[0][0] = nan;
    fixture.srow[2][3] = nan;
    for (int type : {NIFTI_FTYPE_NIFTI1_1, NIFTI_FTYPE_NIFTI2_1}) {
        SCOPED_TRACE(type);
        fixture.type = type;
        const std::string path = ::testing::TempDir() + "nan.nii";
        fixture.qformCode = 1;
        writeNifti(path, fixture);
        {
            Volume volume;
            ConsoleCapture console;
            volume.load(path);
            EXPECT_EQ(console.err(), "+ The file's sform orientation is not finite or is "
                                     "degenerate; its qform is used.\n");
            EXPECT_EQ(volume.getWidth() * volume.getHeight() * volume.getDepth(), 24);
        }
        fixture.qformCode = 0;
        writeNifti(path, fixture);
        Volume volume;
        ConsoleCapture console;
        volume.load(path);
        EXPECT_EQ(console.err(), "+ Error loading file.\nThe file's orientation (its sform) is "
                                 "not finite or is degenerate.\n\n");
        EXPECT_EQ(volume.getWidth(), 1);
    }
}

TEST(NiftiFile, FourDimensionalFilesReadOnlyTheirFirstVolume)
{
    // 40 volumes announced, the file cut right after the first: the first is all that is read.
    Fixture fixture;
    fixture.volumes = 40;
    const std::string path = ::testing::TempDir() + "run.nii";
    writeNifti(path, fixture);
    std::filesystem::resize_file(path, 352 + 24 * 2);
    Volume volume;
    ConsoleCapture console;
    volume.load(path);
    EXPECT_EQ(console.err(), "");
    EXPECT_THAT(console.out(), HasSubstr("- The file holds 40 volumes; the first is shown.\n"));
    EXPECT_EQ(volume.getWidth() * volume.getHeight() * volume.getDepth(), 24);
}
