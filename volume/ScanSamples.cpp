// Sample mapping and axis order of scan files; see ScanSamples.h.
#include "ScanSamples.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace {

// Smallest and largest value. Integers in their own type, so that the loop takes many at a
// time; floating-point values over the finite ones (NaN and -infinity map to 0 like the
// smallest, +infinity to 4095).
template <typename T>
void rangeOf(const T* values, std::size_t count, double& lo, double& hi, bool& nonFinite)
{
    nonFinite = false;
    if constexpr (std::is_integral<T>::value) {
        T low = values[0], high = values[0];
        for (std::size_t i = 0; i < count; ++i) {
            low = std::min(low, values[i]);
            high = std::max(high, values[i]);
        }
        lo = double(low);
        hi = double(high);
    } else {
        lo = std::numeric_limits<double>::infinity();
        hi = -lo;
        for (std::size_t i = 0; i < count; ++i) {
            const double v = double(values[i]);
            if (std::isfinite(v)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            } else {
                nonFinite = true;
            }
        }
        if (lo > hi) // no finite value at all
            lo = hi = 0.0;
    }
}

template <typename T>
SampleMapping mappingOf(const T* values, std::size_t count, const Rescale& rescale,
                        unsigned largest)
{
    SampleMapping mapping;
    mapping.rescale = rescale;
    mapping.largest = largest;
    if (count == 0)
        return mapping;
    double lo = 0.0, hi = 0.0;
    rangeOf(values, count, lo, hi, mapping.nonFinite);
    mapping.lo =
        std::min(lo * rescale.slope + rescale.intercept, hi * rescale.slope + rescale.intercept);
    mapping.hi =
        std::max(lo * rescale.slope + rescale.intercept, hi * rescale.slope + rescale.intercept);
    const bool whole = rescale.slope == std::floor(rescale.slope) &&
                       rescale.intercept == std::floor(rescale.intercept);
    const bool keep = std::is_integral<T>::value && (sizeof(T) > 1 || largest > LARGEST_SAMPLE) &&
                      whole && mapping.lo >= 0.0 && mapping.hi <= double(largest);
    mapping.mapped = !keep;
    return mapping;
}

// One value as a sample: NaN and values below lo give 0, values above hi `ceiling`; with no
// range (lo = hi) every value gives 0.
inline std::uint16_t mapValue(double v, double lo, double scale, double ceiling)
{
    const double s = (v - lo) * scale;
    if (!(s > 0.0)) // NaN too
        return 0;
    return s >= ceiling ? std::uint16_t(ceiling) : std::uint16_t(s + 0.5);
}

// The file's buffer walked in the standard order: the samples along each standard axis, the
// offset of one step along it, and the offset of the first sample.
struct StandardWalk {
    std::int64_t count[3], step[3], start = 0;
};

StandardWalk standardWalk(const std::int64_t size[3], const AxisOrder& order)
{
    const std::int64_t fileStep[3] = {1, size[0], size[0] * size[1]};
    StandardWalk w;
    for (int a = 0; a < 3; ++a) {
        const int s = order.source[a];
        w.count[a] = size[s];
        w.step[a] = order.flip[a] ? -fileStep[s] : fileStep[s];
        if (order.flip[a])
            w.start += (size[s] - 1) * fileStep[s];
    }
    return w;
}

template <typename T>
void reorder(const T* values, const std::int64_t size[3], const AxisOrder& order,
             const SampleMapping& mapping, std::uint16_t* out)
{
    // The sizes' product holds in 63 bits (reorderSamples checks it), and every offset below is
    // the index of a value: none can overflow, and no pointer is formed outside the values.
    const StandardWalk w = standardWalk(size, order);
    const std::int64_t *count = w.count, *step = w.step, start = w.start;
    // Kept values whose units differ from the stored ones go through the same arithmetic with
    // lo 0 and scale 1: whole numbers come out exact.
    const bool copy = !mapping.mapped && mapping.rescale.identity();
    const double lo = mapping.mapped ? mapping.lo : 0.0;
    const double range = mapping.hi - mapping.lo;
    const double scale = !mapping.mapped ? 1.0 : range > 0.0 ? double(LARGEST_SAMPLE) / range : 0.0;
    const double slope = mapping.rescale.slope, intercept = mapping.rescale.intercept;
    const double ceiling = mapping.mapped ? double(LARGEST_SAMPLE) : double(mapping.largest);
    // Inverted data (lowest value shown white) count down from the largest sample.
    const std::uint16_t top = mapping.inverted ? std::uint16_t(LARGEST_SAMPLE) : 0;
    const int sign = mapping.inverted ? -1 : 1;
    std::uint16_t* o = out;
    for (std::int64_t z = 0; z < count[2]; ++z)
        for (std::int64_t y = 0; y < count[1]; ++y) {
            const std::int64_t row = start + z * step[2] + y * step[1];
            if (copy && !mapping.inverted)
                for (std::int64_t x = 0; x < count[0]; ++x)
                    *o++ = std::uint16_t(values[row + x * step[0]]);
            else
                for (std::int64_t x = 0; x < count[0]; ++x)
                    *o++ = std::uint16_t(
                        top + sign * mapValue(double(values[row + x * step[0]]) * slope + intercept,
                                              lo, scale, ceiling));
        }
}

} // namespace

std::size_t componentBytes(ScanComponent component)
{
    std::size_t bytes = 0;
    withType(component, [&](auto typed) { bytes = sizeof(*typed); });
    return bytes;
}

bool scanBytes(const std::int64_t size[3], std::int64_t volumes, std::size_t valueBytes,
               std::uint64_t& bytes)
{
    const std::uint64_t limit = std::uint64_t(std::numeric_limits<std::int64_t>::max());
    std::uint64_t total = valueBytes;
    bytes = 0;
    if (valueBytes == 0)
        return false;
    for (const std::int64_t n : {size[0], size[1], size[2], volumes}) {
        if (n < 1 || std::uint64_t(n) > limit / total)
            return false;
        total *= std::uint64_t(n);
    }
    bytes = total;
    return true;
}

void swapValueBytes(unsigned char* values, std::uint64_t count, std::size_t bytes)
{
    for (std::uint64_t i = 0; bytes > 1 && i < count; ++i)
        std::reverse(values + i * bytes, values + (i + 1) * bytes);
}

SampleMapping chooseMapping(ScanComponent component, const void* values, std::size_t count,
                            const Rescale& rescale, unsigned largest)
{
    SampleMapping mapping;
    withType(component, [&](auto typed) {
        mapping = mappingOf(static_cast<decltype(typed)>(values), count, rescale, largest);
    });
    return mapping;
}

bool isStandardOrder(const AxisOrder& order)
{
    for (int a = 0; a < 3; ++a)
        if (order.source[a] != a || order.flip[a])
            return false;
    return true;
}

AxisOrder nearestStandardOrder(const double direction[3][3])
{
    // The standard axes in LPS: x to the left, y to the back, z to the feet.
    static const double STANDARD[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
    // Of the six ways to give each standard axis a file axis, the one whose axes are nearest
    // to parallel (the largest sum of |cosines|); ties keep the file's own order.
    static const int PERMUTATIONS[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                           {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    AxisOrder best;
    double bestScore = -1.0;
    for (const auto& permutation : PERMUTATIONS) {
        double cosine[3] = {0, 0, 0}, score = 0.0;
        for (int a = 0; a < 3; ++a) {
            for (int p = 0; p < 3; ++p)
                cosine[a] += STANDARD[a][p] * direction[p][permutation[a]];
            score += std::fabs(cosine[a]);
        }
        if (score > bestScore + 1e-9) {
            bestScore = score;
            for (int a = 0; a < 3; ++a) {
                best.source[a] = permutation[a];
                best.flip[a] = cosine[a] < 0.0;
            }
        }
    }
    return best;
}

void reorderSamples(ScanComponent component, const void* values, const std::int64_t size[3],
                    const AxisOrder& order, const SampleMapping& mapping, std::uint16_t* out)
{
    std::uint64_t bytes = 0;
    if (!scanBytes(size, 1, 1, bytes))
        return;
    withType(component, [&](auto typed) {
        reorder(static_cast<decltype(typed)>(values), size, order, mapping, out);
    });
}

std::vector<SpecialValue> specialValuesOf(ScanComponent component, const void* values,
                                          const std::int64_t size[3], const AxisOrder& order,
                                          const Rescale& rescale)
{
    std::vector<SpecialValue> special;
    std::uint64_t bytes = 0;
    if (!scanBytes(size, 1, 1, bytes))
        return special;
    withType(component, [&](auto typed) {
        using T = ValueType<decltype(typed)>;
        if constexpr (std::is_floating_point<T>::value) {
            const T* v = static_cast<const T*>(values);
            const StandardWalk w = standardWalk(size, order);
            special.resize(std::size_t(w.count[0] * w.count[1] * w.count[2]));
            SpecialValue* o = special.data();
            for (std::int64_t z = 0; z < w.count[2]; ++z)
                for (std::int64_t y = 0; y < w.count[1]; ++y) {
                    const std::int64_t row = w.start + z * w.step[2] + y * w.step[1];
                    for (std::int64_t x = 0; x < w.count[0]; ++x, ++o) {
                        const T stored = v[row + x * w.step[0]];
                        if (std::isfinite(stored))
                            continue;
                        const double value = double(stored) * rescale.slope + rescale.intercept;
                        *o = std::isnan(value) ? SpecialValue::NaN
                             : value > 0       ? SpecialValue::PlusInfinity
                                               : SpecialValue::MinusInfinity;
                    }
                }
        }
    });
    return special;
}
