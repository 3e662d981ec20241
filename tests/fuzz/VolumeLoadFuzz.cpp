// Fuzz target for AFL++ (built with afl-g++ by scripts/fuzz.sh): an input stands for one or more
// files (FileSet.h), which are written to a fresh folder and opened by Volume::load as the
// program opens a data set: recognised by their content, screened, read by the program's own
// readers or by the toolkit's in a child process, reordered and mapped to samples.
//   fuzz-VolumeLoad <input file>
// A fault ends this process on a signal, which is what AFL++ counts as a crash: a sanitizer's
// report, or a volume that breaks what a load promises (abort). A sanitizer's report in a
// reader's child process is carried over to this process; a plain abort of the child (an
// assertion of the toolkit) is not, as the program refuses such a file by design.
#include "../../volume/Volume.h"
#include "FileSet.h"

#include <sanitizer/common_interface_defs.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <numeric>
#include <string>

namespace {

pid_t targetProcess = 0; // this process; readers' child processes have other ids

// Runs when a sanitizer ends a process, after its report: in a reader's child process, this
// process is ended too, so that the fault counts.
void carryFaultOver()
{
    if (getpid() != targetProcess)
        kill(targetProcess, SIGABRT);
}

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz-VolumeLoad: the volume breaks its promise: %s\n", what);
        std::abort();
    }
}

// What a load promises: the start volume when refused; otherwise sizes that are not negative
// (a ".dat" may announce none), a histogram counting every sample, samples of 12 bits, a
// spacing of positive lengths and a place of the first value in finite millimetres.
void checkVolume(Volume& volume)
{
    const std::int64_t count =
        std::int64_t(volume.getWidth()) * volume.getHeight() * volume.getDepth();
    const std::vector<std::int64_t>& histogram = *volume.getHistogram();
    check(histogram.size() == std::size_t(Volume::HISTOGRAM_BINS), "histogram bins");
    const std::int64_t counted =
        std::accumulate(histogram.begin(), histogram.end(), std::int64_t(0));
    if (!volume.hasData()) {
        check(count == 1 && volume.getVoxels()[0].sample == 0 && counted == 0,
              "a refused file leaves the start volume");
        return;
    }
    check(volume.getWidth() >= 0 && volume.getHeight() >= 0 && volume.getDepth() >= 0,
          "sizes that are not negative");
    check(counted == count, "the histogram counts every sample");
    std::vector<std::int64_t> recount(Volume::HISTOGRAM_BINS, 0);
    for (std::int64_t i = 0; i < count; ++i) {
        const unsigned sample = volume.getVoxels()[i].sample;
        check(sample <= Volume::MAX_SAMPLE, "samples of 12 bits");
        ++recount[sample];
    }
    check(recount == histogram, "the histogram counts the samples");
    for (double spacing : volume.getSpacing())
        check(std::isfinite(spacing) && spacing > 0.0, "a spacing of positive lengths");
    for (double origin : volume.getScanGeometry().origin)
        check(std::isfinite(origin), "an origin of finite numbers");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-VolumeLoad <input file>\n");
        return 2;
    }
    targetProcess = getpid();
    __sanitizer_set_death_callback(carryFaultOver);

    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fuzz-VolumeLoad: cannot read %s\n", argv[1]);
        return 2;
    }
    const FileSet set = splitFileSet(std::string(std::istreambuf_iterator<char>(in), {}));

    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/nimbara-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("fuzz-VolumeLoad: mkdtemp");
        return 2;
    }
    const std::filesystem::path folder(pattern);
    for (const FileSet::File& file : set.files)
        std::ofstream(folder / file.name, std::ios::binary) << file.bytes;

    Volume volume;
    volume.load(set.openFolder ? folder.string() : (folder / set.files[0].name).string());
    checkVolume(volume);
    std::filesystem::remove_all(folder);
    // Without the libraries' static destructors, which take longer than the load itself (the
    // toolkit's DICOM dictionaries) and matter to nothing here.
    std::cout.flush();
    std::cerr.flush();
    _exit(0);
}
