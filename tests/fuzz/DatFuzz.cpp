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

// Inputs announcing more samples than this are skipped: the fuzzer's memory limit would end
// the run, and their refusal is the same code as for any size the machine cannot hold.
const std::uint64_t MAX_FUZZ_SAMPLES = std::uint64_t(1) << 22;

void check(bool condition)
{
    if (!condition)
        std::abort();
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
        if (datSampleCount(w, h, d) > MAX_FUZZ_SAMPLES)
            return 0;
    }
    std::istringstream in(bytes);
    Volume volume;
    const bool loaded = volume.loadDat(in);
    const std::uint64_t count =
        std::uint64_t(volume.getWidth()) * volume.getHeight() * volume.getDepth();
    const std::vector<std::int64_t>& histogram = *volume.getHistogram();
    const std::int64_t counted = std::accumulate(histogram.begin(), histogram.end(), std::int64_t(0));
    if (!loaded) {
        // Refused: the 1 x 1 x 1 start volume of density 0 with an empty histogram.
        check(count == 1 && volume.getVoxels()[0].sample == 0 && counted == 0);
        return 0;
    }
    unsigned w = 0, h = 0, d = 0;
    std::istringstream header(bytes);
    check(readDatHeader(header, w, h, d));
    check(int(w) == volume.getWidth() && int(h) == volume.getHeight() && int(d) == volume.getDepth());
    check(counted == std::int64_t(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        // The file's sample (0 where the file is cut short), capped at 4095.
        const std::size_t at = DAT_HEADER_BYTES + 2 * i;
        const unsigned raw = at + 1 < size ? data[at] | (data[at + 1] << 8) : 0;
        const Volume::Voxel& voxel = volume.getVoxels()[i];
        check(voxel.sample == std::min(raw, Volume::MAX_SAMPLE));
        check(voxel.density() == Volume::densityOf(std::uint16_t(std::min(raw, Volume::MAX_SAMPLE))));
        check(voxel.density() >= 0.0f && voxel.density() <= 1.0f);
    }
    return 0;
}
