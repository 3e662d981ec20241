// Fuzz target: ".tff" bytes decoded, ordered as the editor orders them, and made into a lookup
// table; what decodes encodes back to the same points.
#include "../../transfer/LookupTable.h"
#include "../../transfer/TffFile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The highest density; the lookup table holds MAX_DICHTE + 1 entries of four floats.
const std::int32_t MAX_DICHTE = 4096;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Order matters: points are compared pairwise in list order, density and all four colour channels
// exactly.
bool samePoints(const std::list<TransferFunktionPunkt>& a,
                const std::list<TransferFunktionPunkt>& b)
{
    if (a.size() != b.size())
        return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->dichte != j->dichte || i->farbe.red != j->farbe.red ||
            i->farbe.green != j->farbe.green || i->farbe.blue != j->farbe.blue ||
            i->farbe.alfa != j->farbe.alfa)
            return false;
    return true;
}

void checkTable(const std::vector<float>& table)
{
    for (float value : table)
        check(std::isfinite(value) && value >= 0.0f && value <= 1.0f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::list<TransferFunktionPunkt> punkte;
    // A refused file must leave no points behind.
    if (!decodeTff(bytes, MAX_DICHTE, punkte).empty()) {
        check(punkte.empty());
        return 0;
    }
    // Encoded again, the points decode to themselves.
    std::list<TransferFunktionPunkt> again;
    check(decodeTff(encodeTff(punkte), MAX_DICHTE, again).empty() && samePoints(punkte, again));

    sortByDichte(punkte);
    // Sorted, the points must run from density 0 to MAX_DICHTE, each not below the one before.
    check(!punkte.empty() && punkte.front().dichte == 0 && punkte.back().dichte == MAX_DICHTE);
    for (auto prev = punkte.begin(), cur = std::next(prev); cur != punkte.end(); prev = cur++)
        check(prev->dichte <= cur->dichte);
    // 4097 entries of four floats, 16388 in all, zero-filled; checkTable then requires each to be
    // finite and within 0 to 1.
    std::vector<float> table(std::size_t(MAX_DICHTE + 1) * 4, 0.0f);
    fillLookupTable(punkte, table.data());
    checkTable(table);
    return 0;
}
