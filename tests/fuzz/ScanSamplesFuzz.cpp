// Fuzz target: the program's own code between a scan file's reader and the volume: value
// mapping to 12 bits, the axis order from a direction matrix, and the gather into the
// standard order. (The toolkit's parsing of the files is not fuzzed here.)
#include "../../volume/ScanSamples.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

// Input: a component type, three sizes 1..8, nine direction cosines, then the values.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::size_t HEADER = 13;
    if (size < HEADER)
        return 0;
    const ScanComponent component = ScanComponent(data[0] % 10);
    const std::int64_t dims[3] = {1 + data[1] % 8, 1 + data[2] % 8, 1 + data[3] % 8};
    double direction[3][3];
    for (int i = 0; i < 9; ++i)
        direction[i / 3][i % 3] = double(std::int8_t(data[4 + i])) / 127.0;
    const std::size_t count = std::size_t(dims[0] * dims[1] * dims[2]);
    const std::size_t bytes = count * componentBytes(component);
    std::vector<unsigned char> values(bytes, 0);
    std::memcpy(values.data(), data + HEADER, std::min(bytes, size - HEADER));

    const SampleMapping mapping = chooseMapping(component, values.data(), count);
    check(mapping.lo <= mapping.hi);
    const AxisOrder order = nearestStandardOrder(direction);
    bool used[3] = {false, false, false};
    for (int a = 0; a < 3; ++a) {
        check(order.source[a] >= 0 && order.source[a] < 3 && !used[order.source[a]]);
        used[order.source[a]] = true;
    }
    std::vector<std::uint16_t> out(count, 0xFFFF);
    reorderSamples(component, values.data(), dims, order, mapping, out.data());
    for (std::uint16_t sample : out)
        check(sample <= 4095);
    // NaN and infinities are listed, one entry a sample, exactly where the data hold any; an
    // infinity's sample is the end it points to.
    const std::vector<SpecialValue> special =
        specialValuesOf(component, values.data(), dims, order);
    check(special.empty() || special.size() == count);
    check(mapping.nonFinite == (std::count_if(special.begin(), special.end(), [](SpecialValue v) {
                                    return v != SpecialValue::Finite;
                                }) > 0));
    for (std::size_t i = 0; i < special.size(); ++i)
        check(special[i] != SpecialValue::PlusInfinity || out[i] == 4095 ||
              mapping.hi == mapping.lo);
    if (!mapping.mapped) {
        // Kept values are only moved: the same samples in another order.
        std::vector<std::uint16_t> kept(count);
        std::vector<std::uint16_t> ordered = out;
        const std::int64_t identity[3] = {dims[0], dims[1], dims[2]};
        reorderSamples(component, values.data(), identity, AxisOrder(), mapping, kept.data());
        std::sort(kept.begin(), kept.end());
        std::sort(ordered.begin(), ordered.end());
        check(kept == ordered);
    }
    return 0;
}
