// Resampling slices onto an even grid; see SliceResampling.h.
#include "SliceResampling.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A slice's grid offset split into a whole shift and a fraction in [0, 1): grid index i reads
// the slice at i + shift and, weighted by the fraction, at i + shift + 1.
struct Shift {
    std::int64_t whole;
    double fraction;
};

Shift shiftOf(double gridIndexOfFirst)
{
    const double source = -gridIndexOfFirst;
    double whole = std::floor(source);
    double fraction = source - whole;
    // Offsets written with a few decimals: a hair's breadth from a whole index is that index.
    if (fraction < 1e-6) {
        fraction = 0.0;
    } else if (fraction > 1.0 - 1e-6) {
        fraction = 0.0;
        whole += 1.0;
    }
    return {std::int64_t(whole), fraction};
}

// Brings a pair of neighbouring indices within 0..count - 1 where one of them lies there: the
// other takes its place. False when neither does.
bool nearest(std::int64_t& first, std::int64_t& second, std::int64_t count)
{
    const bool firstIn = first >= 0 && first < count, secondIn = second >= 0 && second < count;
    if (firstIn && !secondIn)
        second = first;
    else if (secondIn && !firstIn)
        first = second;
    return firstIn || secondIn;
}

template <typename T>
void resample(const T* slices, std::int64_t columns, std::int64_t rows,
              const std::vector<SlicePlace>& places, const SliceGrid& grid, T* out)
{
    const std::size_t area = std::size_t(columns * rows);
    T smallest = std::numeric_limits<T>::max();
    for (std::size_t i = 0; i < area * places.size(); ++i)
        smallest = std::min(smallest, slices[i]);
    const double fill = double(smallest);

    std::vector<double> sum(std::size_t(grid.columns));
    std::size_t below = 0; // the slice at or below the grid slice
    for (std::int64_t k = 0; k < grid.slices; ++k) {
        const double z = double(k) * grid.step;
        while (below + 2 < places.size() && places[below + 1].position <= z)
            ++below;
        const std::size_t above = std::min(below + 1, places.size() - 1);
        const double gap = places[above].position - places[below].position;
        const double t = gap > 0.0 ? std::clamp((z - places[below].position) / gap, 0.0, 1.0) : 0.0;
        // Each of the two slices' shift within its plane, the same for every row.
        const Shift across[2] = {shiftOf(places[below].column), shiftOf(places[above].column)};
        const Shift down[2] = {shiftOf(places[below].row), shiftOf(places[above].row)};
        for (std::int64_t j = 0; j < grid.rows; ++j) {
            std::fill(sum.begin(), sum.end(), 0.0);
            for (int side = 0; side < 2; ++side) {
                const double weight = side == 0 ? 1.0 - t : t;
                if (weight == 0.0)
                    continue;
                const std::size_t s = side == 0 ? below : above;
                const T* slice = slices + s * area;
                // The two rows read: a grid point half off the slice's edge takes the edge's
                // values, one wholly off it the fill.
                std::int64_t b0 = j + down[side].whole,
                             b1 = b0 + (down[side].fraction > 0.0 ? 1 : 0);
                if (!nearest(b0, b1, rows)) {
                    for (double& v : sum)
                        v += weight * fill;
                    continue;
                }
                const T* upper = slice + b0 * columns;
                const T* lower = slice + b1 * columns;
                const double fb = down[side].fraction;
                for (std::int64_t i = 0; i < grid.columns; ++i) {
                    std::int64_t a0 = i + across[side].whole,
                                 a1 = a0 + (across[side].fraction > 0.0 ? 1 : 0);
                    double v = fill;
                    if (nearest(a0, a1, columns)) {
                        const double fa = across[side].fraction;
                        v = (1.0 - fb) * ((1.0 - fa) * double(upper[a0]) + fa * double(upper[a1])) +
                            fb * ((1.0 - fa) * double(lower[a0]) + fa * double(lower[a1]));
                    }
                    sum[std::size_t(i)] += weight * v;
                }
            }
            T* row = out + std::size_t((k * grid.rows + j) * grid.columns);
            for (std::int64_t i = 0; i < grid.columns; ++i) {
                const double v = sum[std::size_t(i)];
                if constexpr (std::is_floating_point<T>::value)
                    row[i] = T(v);
                else
                    row[i] =
                        T(std::clamp(std::floor(v + 0.5), double(std::numeric_limits<T>::lowest()),
                                     double(std::numeric_limits<T>::max())));
            }
        }
    }
}

} // namespace

void resampleSlices(ScanComponent component, const unsigned char* slices, std::int64_t columns,
                    std::int64_t rows, const std::vector<SlicePlace>& places, const SliceGrid& grid,
                    unsigned char* out)
{
    if (places.empty())
        return;
    withType(component, [&](auto typed) {
        using T = ValueType<decltype(typed)>;
        resample(reinterpret_cast<const T*>(slices), columns, rows, places, grid,
                 reinterpret_cast<T*>(out));
    });
}
