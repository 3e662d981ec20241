#pragma once
// Samples of scan files of any scalar type brought to the 12-bit samples of a Volume, and their
// axes brought to the standard orientation. No file access here: the reader hands over a buffer.
#include <cstddef>
#include <cstdint>
#include <vector>
#include <type_traits>

// The largest sample, of 12 bits: density 1.0 (a Volume's MAX_SAMPLE).
constexpr unsigned LARGEST_SAMPLE = 4095;

// Scalar types a scan file may hold.
enum class ScanComponent {
    UInt8,
    Int8,
    UInt16,
    Int16,
    UInt32,
    Int32,
    UInt64,
    Int64,
    Float32,
    Float64
};

// Calls f with a null pointer of the component's C++ type: one template serves every type.
template <typename F> void withType(ScanComponent component, F f)
{
    switch (component) {
    case ScanComponent::UInt8: return f(static_cast<const std::uint8_t*>(nullptr));
    case ScanComponent::Int8: return f(static_cast<const std::int8_t*>(nullptr));
    case ScanComponent::UInt16: return f(static_cast<const std::uint16_t*>(nullptr));
    case ScanComponent::Int16: return f(static_cast<const std::int16_t*>(nullptr));
    case ScanComponent::UInt32: return f(static_cast<const std::uint32_t*>(nullptr));
    case ScanComponent::Int32: return f(static_cast<const std::int32_t*>(nullptr));
    case ScanComponent::UInt64: return f(static_cast<const std::uint64_t*>(nullptr));
    case ScanComponent::Int64: return f(static_cast<const std::int64_t*>(nullptr));
    case ScanComponent::Float32: return f(static_cast<const float*>(nullptr));
    case ScanComponent::Float64: return f(static_cast<const double*>(nullptr));
    }
}

// The type withType's pointer points to: ValueType<decltype(typed)>.
template <typename P> using ValueType = std::remove_const_t<std::remove_pointer_t<P>>;

std::size_t componentBytes(ScanComponent component);

// The bytes of `volumes` volumes of size[0] x size[1] x size[2] values of `valueBytes` each, in
// `bytes`; false when a size or the count of volumes is below 1 or the product is beyond
// 2^63 - 1, where no index into the values could be held. Every reader checks a file's sizes
// here before anything is computed from them.
bool scanBytes(const std::int64_t size[3], std::int64_t volumes, std::size_t valueBytes,
               std::uint64_t& bytes);

// Reverses the byte order of `count` values of `bytes` each, in place: values stored in the
// other byte order than this machine's.
void swapValueBytes(unsigned char* values, std::uint64_t count, std::size_t bytes);

// The file's own units of a stored value: value * slope + intercept (a CT's Hounsfield units).
struct Rescale {
    double slope = 1.0;
    double intercept = 0.0;
    bool identity() const { return slope == 1.0 && intercept == 0.0; }
};

// How values become samples: their units (rescaled) unchanged, or mapped linearly from lo..hi
// onto 0..4095.
struct SampleMapping {
    bool mapped = false;
    double lo = 0.0, hi = 0.0; // smallest and largest value in the file's units (NaN: smallest)
    Rescale rescale;           // applied to each stored value first
    bool inverted = false;     // samples count down from 4095: the lowest value is shown white
    bool nonFinite = false;    // some values are NaN or infinite (floating-point data only)
    // The largest value kept as it is (unmapped): 4095 for the samples shown, 65535 for the
    // values of a label map.
    unsigned largest = LARGEST_SAMPLE;
};

// Integer data whose values, in the file's units, are all whole numbers in 0..4095 stays as it
// is; 8-bit data, data beyond 0..4095 and floating-point data are mapped from their smallest to
// their largest value. With `largest` above 4095 (a label map's values), integer data of any
// width whose whole values lie in 0..largest stays as it is too.
SampleMapping chooseMapping(ScanComponent component, const void* values, std::size_t count,
                            const Rescale& rescale = Rescale(), unsigned largest = LARGEST_SAMPLE);

// The axes of the standard orientation: x towards the patient's left, y towards the back,
// z towards the feet (in the scanner's LPS coordinates: L, P and -S), as slices of a scanner
// stacked from the head down. Axis a of the result is the file's axis source[a], read
// backwards when flip[a].
struct AxisOrder {
    int source[3] = {0, 1, 2};
    bool flip[3] = {false, false, false};
};

// Whether the order keeps the file's axes as they are.
bool isStandardOrder(const AxisOrder& order);

// The permutation and flips that bring the file's index axes nearest to the standard ones.
// direction[p][a]: component p (x, y, z of LPS) of the direction of the file's index axis a.
AxisOrder nearestStandardOrder(const double direction[3][3]);

// Writes the samples in the standard order: out is size[source[0]] x size[source[1]] x
// size[source[2]], x fastest, each value mapped as `mapping` says. With the file's own order,
// out may be the values themselves when they are 16 bits wide. Sizes that scanBytes refuses
// (the readers never hand them over) write nothing.
void reorderSamples(ScanComponent component, const void* values, const std::int64_t size[3],
                    const AxisOrder& order, const SampleMapping& mapping, std::uint16_t* out);

// What a sample stands for where the file's value is not a number, which no sample can tell.
enum class SpecialValue : std::uint8_t { Finite, NaN, PlusInfinity, MinusInfinity };

// The special values of floating-point data in the file's units (after `rescale`: an infinity
// times a negative slope is the other one), in the standard order, as reorderSamples writes
// the samples: one entry a sample. Empty for integer data.
std::vector<SpecialValue> specialValuesOf(ScanComponent component, const void* values,
                                          const std::int64_t size[3], const AxisOrder& order,
                                          const Rescale& rescale = Rescale());
