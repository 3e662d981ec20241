// Fuzz target: ".dat" bytes through the reader and the preprocessing.
#include "../../volume/DatReader.h"
#include "../../volume/Volume.h"
#include "FuzzConsole.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <sstream>
#include <string>

namespace {

// Inputs announcing more samples or slices than these are skipped: large volumes only slow the
// run down (their refusal, where the machine cannot hold them, is the same code for any size),
// and so do many empty slices, each reported on the console.
const std::uint64_t MAX_FUZZ_SAMPLES = 4096;
const unsigned MAX_FUZZ_SLICES = 256;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The invariants of a loaded volume.
void checkLoaded(const Volume& volume, bool loaded, const std::uint8_t* data, std::size_t size)
{
    const std::uint64_t count =
        std::uint64_t(volume.getWidth()) * volume.getHeight() * volume.getDepth();
    const std::vector<std::int64_t>& histogram = *const_cast<Volume&>(volume).getHistogram();
    const std::int64_t counted =
        std::accumulate(histogram.begin(), histogram.end(), std::int64_t(0));
    if (!loaded) {
        // Refused: the 1 x 1 x 1 start volume of density 0 with an empty histogram.
        check(count == 1 && volume.getVoxels()[0].sample == 0 && counted == 0);
        return;
    }
    unsigned w = 0, h = 0, d = 0;
    std::istringstream header(std::string(reinterpret_cast<const char*>(data), size));
    check(readDatHeader(header, w, h, d));
    check(int(w) == volume.getWidth() && int(h) == volume.getHeight() &&
          int(d) == volume.getDepth());
    check(counted == std::int64_t(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        // The file's sample (bytes missing where the file is cut short read as 0), capped at
        // 4095.
        const std::size_t at = DAT_HEADER_BYTES + 2 * i;
        const unsigned raw = (at < size ? data[at] : 0u) | (at + 1 < size ? data[at + 1] << 8 : 0u);
        const std::uint16_t sample = std::uint16_t(std::min(raw, Volume::MAX_SAMPLE));
        const Volume::Voxel& voxel = volume.getVoxels()[i];
        check(voxel.sample == sample && voxel.density() == Volume::densityOf(sample));
        check(voxel.density() >= 0.0f && voxel.density() <= 1.0f);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static DiscardedConsole console;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (size >= DAT_HEADER_BYTES) {
        std::istringstream header(bytes);
        unsigned w = 0, h = 0, d = 0;
        readDatHeader(header, w, h, d);
        if (datSampleCount(w, h, d) > MAX_FUZZ_SAMPLES || d > MAX_FUZZ_SLICES)
            return 0;
    }
    std::istringstream in(bytes);
    Volume volume;
    checkLoaded(volume, volume.loadDat(in), data, size);
    return 0;
}
