// Stored bits and per-frame rescales of DICOM values; see StoredValues.h.
#include "StoredValues.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

// Takes bitsStored bits whose top bit is highBit. For example, with bitsStored 12 and highBit 11
// the shift is 0, the mask is 0xFFF and the sign bit is 0x800, so the int16 value 0xF800 becomes
// -2048.
template <typename T> void keepBits(T* values, std::uint64_t count, int bitsStored, int highBit)
{
    using U = typename std::make_unsigned<T>::type;
    const int shift = highBit + 1 - bitsStored;
    const U mask = U((std::uint64_t(1) << bitsStored) - 1);
    const U sign = U(std::uint64_t(1) << (bitsStored - 1));
    for (std::uint64_t i = 0; i < count; ++i) {
        // The value is cast to unsigned first so that the right shift brings in zeros rather than
        // copies of the sign bit.
        U v = U(U(values[i]) >> shift) & mask;
        // Two's complement of bitsStored bits: the sign bit set extends into the upper ones.
        if (std::is_signed<T>::value && (v & sign))
            v = U(v | U(~mask));
        values[i] = T(v);
    }
}

template <typename T> constexpr bool isFloating()
{
    return std::is_floating_point<T>::value;
}

template <typename To> To converted(double v)
{
    if constexpr (isFloating<To>()) {
        return To(v);
    } else {
        // Rounded to the nearest and held within the type (NaN gives 0).
        const double lo = double(std::numeric_limits<To>::lowest());
        const double hi = double(std::numeric_limits<To>::max());
        // Only NaN compares unequal to itself.
        if (!(v == v))
            return To(0);
        // The value is held within the type before it is converted, so 70000 to int16 gives 32767.
        // Rounding is by floor(v + 0.5), so 2.5 gives 3 and -2.5 gives -2.
        return To(v <= lo ? lo : v >= hi ? hi : std::floor(v + 0.5));
    }
}

} // namespace

void keepStoredBits(unsigned char* values, std::uint64_t count, ScanComponent component,
                    int bitsStored, int highBit)
{
    const int bits = int(componentBytes(component)) * 8;
    // Values are left unchanged when the stored bits fill the whole type (16 of 16), when highBit
    // lies outside it, or when the data is floating-point.
    if (bitsStored <= 0 || bitsStored >= bits || highBit < bitsStored - 1 || highBit >= bits ||
        component == ScanComponent::Float32 || component == ScanComponent::Float64)
        return;
    withType(component, [&](auto typed) {
        using T = ValueType<decltype(typed)>;
        // keepBits is instantiated only for integer types, since make_unsigned of float would not
        // compile.
        if constexpr (!isFloating<T>())
            keepBits(reinterpret_cast<T*>(values), count, bitsStored, highBit);
    });
}

ScanComponent rescaledComponent(ScanComponent stored, const std::vector<Rescale>& rescales)
{
    // The whole range of the stored type is passed through each rescale. For example, uint16 with
    // intercept -1024 spans -1024..64511 and gives Int32, while int32 with the same rescale passes
    // below the int32 minimum and gives Float32. An empty list gives Int32.
    double lowest = 0.0, highest = 0.0;
    withType(stored, [&](auto typed) {
        using T = ValueType<decltype(typed)>;
        lowest = double(std::numeric_limits<T>::lowest());
        highest = double(std::numeric_limits<T>::max());
    });
    bool whole = true;
    for (const Rescale& r : rescales) {
        const double a = lowest * r.slope + r.intercept, b = highest * r.slope + r.intercept;
        whole = whole && r.slope == std::floor(r.slope) && r.intercept == std::floor(r.intercept) &&
                std::fmin(a, b) >= double(std::numeric_limits<std::int32_t>::lowest()) &&
                std::fmax(a, b) <= double(std::numeric_limits<std::int32_t>::max());
    }
    return whole ? ScanComponent::Int32 : ScanComponent::Float32;
}

// Each value is rescaled in double, then rounded and held within `to` by converted.
void rescaleValues(ScanComponent from, const unsigned char* in, std::uint64_t count,
                   const Rescale& rescale, ScanComponent to, unsigned char* out)
{
    withType(from, [&](auto typedIn) {
        using F = ValueType<decltype(typedIn)>;
        withType(to, [&](auto typedOut) {
            using T = ValueType<decltype(typedOut)>;
            const F* source = reinterpret_cast<const F*>(in);
            T* target = reinterpret_cast<T*>(out);
            for (std::uint64_t i = 0; i < count; ++i)
                target[i] = converted<T>(double(source[i]) * rescale.slope + rescale.intercept);
        });
    });
}
