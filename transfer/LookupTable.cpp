// The lookup table from the points, and their order; see LookupTable.h.
#include "LookupTable.h"

#include <algorithm>
#include <cmath>
#include <iterator>

void sortByDichte(std::list<TransferFunktionPunkt>& punkte)
{
    // std::list::sort is stable: equal positions keep their order.
    punkte.sort([](const TransferFunktionPunkt& a, const TransferFunktionPunkt& b) {
        return a.dichte < b.dichte;
    });
}

void fillLookupTable(const std::list<TransferFunktionPunkt>& punkte, float* table)
{
    // An empty list writes nothing, and so does a single point, since the loop needs a pair.
    if (punkte.empty())
        return;
    auto prev = punkte.begin();
    // prev trails cur by one point; prev = cur++ moves both forward together.
    for (auto cur = std::next(prev); cur != punkte.end(); prev = cur++) {
        const std::int32_t n = cur->dichte - prev->dichte;
        // Points at the same density bound no entries and are skipped, so at a jump the later of
        // them starts the next segment and its colour wins from there on.
        if (n <= 0)
            continue;
        const float start[4] = {prev->farbe.redFloat(), prev->farbe.greenFloat(),
                                prev->farbe.blueFloat(), prev->farbe.alfaFloat()};
        const float end[4] = {cur->farbe.redFloat(), cur->farbe.greenFloat(),
                              cur->farbe.blueFloat(), cur->farbe.alfaFloat()};
        // The segment fills entries prev->dichte up to but not including cur->dichte, and the last
        // point's own entry is left untouched. For points at 0 (black) and 4 (white), entries 0..3
        // get 0, 0.25, 0.5 and 0.75. The table must hold at least the last density's entries.
        float* entry = table + std::size_t(prev->dichte) * 4;
        for (int k = 0; k < 4; ++k) {
            const float step = (end[k] - start[k]) / float(n);
            for (std::int32_t i = 0; i < n; ++i)
                entry[std::size_t(i) * 4 + k] = float(i) * step + start[k];
        }
    }
}

std::vector<float> opacityCorrected(const std::vector<float>& table, int entries, float exponent)
{
    // The count is bounded by both the table's size and entries * 4; a negative entries gives an
    // empty result.
    const std::size_t count = std::min(table.size(), std::size_t(std::max(entries, 0)) * 4);
    std::vector<float> corrected(count);
    for (std::size_t i = 0; i < count; ++i) {
        // As the table's texture holds it: 8 bits.
        const float held = std::round(std::clamp(table[i], 0.0f, 1.0f) * 255.0f) / 255.0f;
        // Only every fourth float, the opacity, is corrected: a held 0.5 with exponent 2 becomes 1
        // - 0.25 = 0.75.
        corrected[i] = i % 4 == 3 ? 1.0f - std::pow(1.0f - held, exponent) : held;
    }
    return corrected;
}
