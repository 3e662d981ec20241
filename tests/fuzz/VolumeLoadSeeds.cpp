// Writes the seeds of fuzz-VolumeLoad into a folder: one tiny data set of every kind the
// program opens, as the inputs of FileSet.h, made by the project's own writers (the toolkit's
// through tools/ScanWriter.h, the byte writer of multi-frame DICOM files, the ".dat" writer,
// and nibabel for NIfTI-2).
//   volume-load-seeds <folder>
// It is built with the target (scripts/fuzz.sh); the checked-in seeds were written with
//   ASAN_OPTIONS=detect_leaks=0 build-afl/tests/fuzz/volume-load-seeds tests/fuzz/corpus/VolumeLoad
// (the toolkit's NIfTI writer keeps the file names it derives; tests/sanitizer-leaks.supp).
#include "../../tools/DicomBytes.h"
#include "../../tools/Phantom.h"
#include "../../tools/ScanWriter.h"
#include "FileSet.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Files = std::vector<std::pair<std::string, std::string>>; // extension, bytes

std::string bytesOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "volume-load-seeds: cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A 2 x 2 x 2 volume of 16-bit values 1..8, 0.5 mm apart along z, written by the toolkit as
// "input" with each extension into a folder of its own; the files' bytes, by extension.
Files toolkitFiles(const std::filesystem::path& scratch, const std::string& written,
                   const std::vector<std::string>& extensions)
{
    static const std::uint16_t values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ScanImage image;
    image.size = {2, 2, 2};
    image.spacing = {1.0, 1.0, 0.5};
    image.values = values;
    const std::filesystem::path folder = scratch / written.substr(1);
    std::filesystem::create_directories(folder);
    if (!writeScanFile((folder / ("input" + written)).string(), image))
        std::exit(1);
    Files files;
    for (const std::string& extension : extensions)
        files.push_back({extension, bytesOf(folder / ("input" + extension))});
    return files;
}

// Analyze 7.5: a NIfTI-1 pair's header without its magic.
Files analyzePair(const std::filesystem::path& scratch)
{
    Files files = toolkitFiles(scratch, ".hdr", {".hdr", ".img"});
    files[0].second.replace(344, 4, 4, '\0');
    return files;
}

// NIfTI-2, which the toolkit does not write: nibabel's file of the reader's tests.
Files nifti2(const std::filesystem::path& scratch)
{
    const std::filesystem::path folder = scratch / "nibabel";
    std::filesystem::create_directories(folder);
    const std::string command = "/usr/bin/python3 " NIMBARA_SOURCE_DIR
                                "/tests/unit/nifti-fixtures.py " +
                                folder.string() + " twins";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "volume-load-seeds: %s failed\n", command.c_str());
        std::exit(1);
    }
    return {{".nii", bytesOf(folder / "two.nii")}};
}

// A DICOM segmentation, pydicom's, of the reader's tests: 1-bit frames of two segments.
Files segmentation(const std::filesystem::path& scratch)
{
    const std::filesystem::path file = scratch / "segmentation.dcm";
    const std::string command = "/usr/bin/python3 " NIMBARA_SOURCE_DIR
                                "/tests/unit/segmentation-fixtures.py " +
                                file.string() + " binary";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "volume-load-seeds: %s failed\n", command.c_str());
        std::exit(1);
    }
    return {{".dcm", bytesOf(file)}};
}

// DICOM slices of 2 x 2 values, 1 mm apart, written by the toolkit.
// Slices as scanners export them, at the given z: 12 bits stored with bits set above them,
// a rescale of their own each, tilted or with a localizer and a slice of another series beside.
Files exportedSlices(const std::vector<double>& zs, bool tilted)
{
    Files files;
    for (std::size_t k = 0; k < zs.size(); ++k) {
        DicomImage slice;
        slice.bitsStored = 12;
        slice.highBit = 11;
        slice.position = {0, tilted ? 0.5 * double(k) : 0.0, zs[k]};
        slice.slope = std::to_string(1.0 + double(k));
        slice.words = {0xF001, 2, 0x1003, 4095};
        files.push_back({".dcm", dicomImage(slice)});
    }
    if (!tilted) {
        DicomImage localizer;
        localizer.orientation = {1, 0, 0, 0, 0, -1};
        localizer.imageType = "ORIGINAL\\PRIMARY\\LOCALIZER";
        localizer.words = {1, 2, 3, 4};
        files.push_back({".dcm", dicomImage(localizer)});
        localizer.seriesUid = "1.2.3.9";
        localizer.orientation = {1, 0, 0, 0, 1, 0};
        files.push_back({".dcm", dicomImage(localizer)});
    }
    return files;
}

Files dicomSlices(const std::filesystem::path& scratch, int slices)
{
    static const std::int16_t values[8] = {-1000, 0, 40, 1000, -500, 10, 20, 3000};
    const std::filesystem::path folder = scratch / ("dicom" + std::to_string(slices));
    std::filesystem::create_directories(folder);
    const double spacing[3] = {0.5, 0.5, 1.0};
    std::vector<int> order;
    for (int k = 0; k < slices; ++k)
        order.push_back(k);
    if (!writeDicomSeries(folder.string(), 2, 2, slices, spacing, values, order))
        std::exit(1);
    Files files;
    for (int k = 0; k < slices; ++k)
        files.push_back({".dcm", bytesOf(folder / ("slice" + std::to_string(k) + ".dcm"))});
    return files;
}

std::string datFile(const std::filesystem::path& scratch)
{
    const std::filesystem::path path = scratch / "seed.dat";
    if (!writeDatFile(path.string(), 2, 2, 2, {1, 2, 3, 4, 5, 6, 7, 4095}))
        std::exit(1);
    return bytesOf(path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: volume-load-seeds <folder>\n");
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    const std::filesystem::path scratch = out / ".scratch";
    std::filesystem::create_directories(scratch);
    const std::string dat = datFile(scratch);
    const struct {
        const char* name;
        Files files;
        bool openFolder;
    } seeds[] = {
        {"nifti1", toolkitFiles(scratch, ".nii", {".nii"}), false},
        {"nifti1-gzipped", toolkitFiles(scratch, ".nii.gz", {".nii.gz"}), false},
        {"nifti2", nifti2(scratch), false},
        {"analyze-pair", analyzePair(scratch), false},
        {"nrrd", toolkitFiles(scratch, ".nrrd", {".nrrd"}), false},
        {"nrrd-detached", toolkitFiles(scratch, ".nhdr", {".nhdr", ".raw"}), false},
        {"metaimage", toolkitFiles(scratch, ".mha", {".mha"}), false},
        {"metaimage-detached", toolkitFiles(scratch, ".mhd", {".mhd", ".raw"}), false},
        {"dicom-slice", dicomSlices(scratch, 1), false},
        {"dicom-series", dicomSlices(scratch, 2), true},
        {"dicom-multiframe", {{".dcm", enhancedMr({0.0, 1.0})}}, false},
        {"dicom-rle", {{".dcm", enhancedMr({0.0, 1.0}, 2, 2, "1.2.840.10008.1.2.5")}}, false},
        {"dicom-frame-rescale",
         {{".dcm", enhancedMr({0.0, 2.0}, 2, 2, "1.2.840.10008.1.2.1", {{1.0, 0.0}, {0.5, 3.0}})}},
         false},
        {"dicom-segmentation", segmentation(scratch), false},
        {"dicom-stacks", exportedSlices({0.0, 2.0, 4.6}, false), true},
        {"dicom-tilted", exportedSlices({0.0, 2.0, 4.0}, true), true},
        {"dat", {{".dat", dat}}, false},
        {"dat-spacing",
         {{".dat", dat},
          {".ini", "[DatFile]\noldDat Spacing X=0.5\noldDat Spacing Y=0.5\noldDat Spacing Z=2\n"}},
         false},
    };
    for (const auto& seed : seeds)
        std::ofstream(out / seed.name, std::ios::binary)
            << joinFileSet(seed.files, seed.openFolder);
    std::filesystem::remove_all(scratch);
    return 0;
}
