// nimbara-bench: times loading a 256^3 phantom against the floor of a plain read of the same
// file plus a bare clamp-and-count loop, and loading the same samples as NIfTI, then (on an X
// display, e.g. under xvfb-run) the frame rate of the program's display with that phantom open.
// "--passes" times the ray-cast passes alone, "--slabs" the slabs, "--overlays" the overlays.
// Prints medians; asserts nothing.
#include "../volume/Volume.h"
#include "FrameBenchmark.h"
#include "Phantom.h"
#include "ScanWriter.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

const int SIZE = 256;
const int RUNS = 9;

template <typename F> double medianSeconds(F run)
{
    std::vector<double> times;
    for (int i = 0; i < RUNS; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[RUNS / 2];
}

// Volume::load with its console output discarded.
void loadVolume(const std::string& path)
{
    std::ostringstream sink;
    std::streambuf* out = std::cout.rdbuf(sink.rdbuf());
    std::streambuf* err = std::cerr.rdbuf(sink.rdbuf());
    {
        Volume volume;
        volume.load(path);
    }
    std::cout.rdbuf(out);
    std::cerr.rdbuf(err);
}

// One fread of the whole file into uninitialised memory, then the samples brought to 12 bits
// and counted, as the volume holds them.
void readAndConvert(const std::string& path, std::size_t count)
{
    std::unique_ptr<std::uint16_t[]> samples(new std::uint16_t[count + 3]);
    std::vector<int> histogram(4096, 0);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file || std::fread(samples.get(), 2, count + 3, file) != count + 3) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
    std::fclose(file);
    std::uint16_t* data = samples.get() + 3;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t v = std::min<std::uint16_t>(data[i], 4095);
        data[i] = v;
        ++histogram[v];
    }
    // Keep the loop's results alive.
    if (histogram[0] < 0 || data[count / 2] > 4095)
        std::puts("");
}

// A folder of DICOM files written by the toolkit, gone with this object.
struct DicomFolder {
    std::string path;
    DicomFolder(int nx, int ny, int slices, const std::int16_t* values, bool jpegLossless = false)
    {
        char vcFolder[] = "/tmp/nimbara-bench-dicom-XXXXXX";
        path = mkdtemp(vcFolder) ? vcFolder : "";
        std::vector<int> order(std::size_t(slices), 0);
        for (int k = 0; k < slices; ++k)
            order[std::size_t(k)] = k;
        const double spacing[3] = {1.0, 1.0, 1.0};
        if (path.empty() ||
            !writeDicomSeries(path, nx, ny, slices, spacing, values, order, jpegLossless))
            std::fprintf(stderr, "cannot write a DICOM series\n");
    }
    ~DicomFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
};

// Opening the phantom as a DICOM series of 256 slices, and a folder of 2,000 small slices,
// where the gathering of the files (their headers screened) is most of the work.
void benchmarkDicom(const std::vector<std::uint16_t>& samples)
{
    const std::vector<std::int16_t> values(samples.begin(), samples.end());
    {
        const DicomFolder series(SIZE, SIZE, SIZE, values.data());
        loadVolume(series.path);
        const double load = medianSeconds([&] { loadVolume(series.path); });
        std::printf("Volume::load of the same samples as a DICOM series of %d files, median of "
                    "%d: %.1f ms\n",
                    SIZE, RUNS, load * 1e3);
    }
    const int FILES = 2000;
    const std::vector<std::int16_t> small(std::size_t(16) * 16 * FILES, 100);
    const DicomFolder many(16, 16, FILES, small.data());
    loadVolume(many.path);
    const double load = medianSeconds([&] { loadVolume(many.path); });
    std::printf("Volume::load of a DICOM folder of %d files of 16 x 16, median of %d: %.1f ms\n",
                FILES, RUNS, load * 1e3);
    std::fflush(stdout);

    // The same folder compressed, as many scanners export it, against an independent converter
    // of the field reading and writing it side by side (when it is installed).
    const DicomFolder jpeg(16, 16, FILES, small.data(), true);
    loadVolume(jpeg.path);
    const double decode = medianSeconds([&] { loadVolume(jpeg.path); });
    std::printf("Volume::load of the folder in JPEG lossless, median of %d: %.1f ms\n", RUNS,
                decode * 1e3);
    std::fflush(stdout);
    const std::string converted = jpeg.path + "-nii";
    const std::string convert = "mkdir -p '" + converted + "' && dcm2niix -b n -z n -o '" +
                                converted + "' '" + jpeg.path + "' > /dev/null 2>&1";
    if (std::system("command -v dcm2niix > /dev/null") == 0) {
        const double converter = medianSeconds([&] {
            if (std::system(convert.c_str()) != 0)
                std::fprintf(stderr, "dcm2niix failed\n");
            std::system(("rm -f '" + converted + "'/*").c_str());
        });
        std::printf("dcm2niix converting it, median of %d: %.1f ms; load / dcm2niix = %.2f\n", RUNS,
                    converter * 1e3, decode / converter);
        std::system(("rm -rf '" + converted + "'").c_str());
    } else {
        std::printf("dcm2niix not installed: the folder's conversion not measured\n");
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // "--passes": only the ray-cast passes, for work on the 3D view; "--slabs": only the slabs;
    // "--overlays": only the overlays.
    const std::string option = argc > 1 ? argv[1] : "";
    const FrameParts parts = option == "--passes"     ? PassesOnly
                             : option == "--slabs"    ? SlabsOnly
                             : option == "--overlays" ? OverlaysOnly
                                                      : AllFrameParts;
    char vcPath[] = "/tmp/nimbara-bench-XXXXXX.dat";
    const int fd = mkstemps(vcPath, 4);
    if (fd < 0) {
        std::perror("mkstemp");
        return 1;
    }
    close(fd);
    const std::string path = vcPath;
    if (!writeDatFile(path, SIZE, SIZE, SIZE, makePhantom(SIZE))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    const std::size_t count = std::size_t(SIZE) * SIZE * SIZE;
    if (parts != AllFrameParts) {
        if (std::getenv("DISPLAY"))
            benchmarkFrames(path, 0.0, parts);
        else
            std::printf("no X display: passes not measured (run under xvfb-run)\n");
        std::remove(path.c_str());
        return 0;
    }

    loadVolume(path); // warm the page cache
    const double load = medianSeconds([&] { loadVolume(path); });
    const double floor = medianSeconds([&] { readAndConvert(path, count); });

    std::printf("Volume::load, %d^3 phantom, median of %d: %.1f ms\n", SIZE, RUNS, load * 1e3);
    std::printf("floor (fread + clamp-and-count), median of %d: %.1f ms\n", RUNS, floor * 1e3);
    std::printf("load / floor = %.2f\n", load / floor);
    std::fflush(stdout);

    // The same samples as NIfTI, plain and gzipped, beside the ".dat" file.
    const std::vector<std::uint16_t> samples = makePhantom(SIZE);
    ScanImage image;
    image.size = {SIZE, SIZE, SIZE};
    image.values = samples.data();
    for (const char* extension : {".nii", ".nii.gz"}) {
        const std::string scanPath = path + extension;
        if (!writeScanFile(scanPath, image))
            continue;
        loadVolume(scanPath);
        const double scan = medianSeconds([&] { loadVolume(scanPath); });
        std::printf("Volume::load of the same samples as %s, median of %d: %.1f ms, / .dat load "
                    "= %.2f\n",
                    extension, RUNS, scan * 1e3, scan / load);
        std::remove(scanPath.c_str());
    }
    std::fflush(stdout);
    benchmarkDicom(samples);

    if (std::getenv("DISPLAY"))
        benchmarkFrames(path, load, AllFrameParts);
    else
        std::printf("no X display: frame rates not measured (run under xvfb-run)\n");
    std::remove(path.c_str());
    return 0;
}
