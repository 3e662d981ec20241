// Transfer function: editing the points and the lookup table.
#include "TransferFunktion.h"

#include "LookupTable.h"

#include <algorithm>
#include <iterator>

namespace {

// Versions of every table of the run: a function made anew never repeats one that an owner of
// an uploaded table may still hold.
std::uint64_t lastVersion = 0;

} // namespace

TransferFunktion::TransferFunktion() : lookupTableVersion(++lastVersion)
{
    punkte = defaultPunkte(geometry.maxDichte);
    sortPunkte();
}

std::list<TransferFunktionPunkt> TransferFunktion::defaultPunkte(std::int32_t maxDichte)
{
    return {TransferFunktionPunkt(Farbe(0, 0, 0, 0), 0),
            TransferFunktionPunkt(Farbe(255, 255, 255, 255), maxDichte)};
}

void TransferFunktion::setSize(std::int32_t width, std::int32_t height)
{
    geometry.width = width;
    geometry.height = height;
}

void TransferFunktion::setPosition(std::int32_t x, std::int32_t y)
{
    geometry.posX = x;
    geometry.posY = y;
}

void TransferFunktion::markPunkteChanged()
{
    lookupTableVersion = ++lastVersion;
}

void TransferFunktion::sortPunkte()
{
    sortByDichte(punkte);
}

TransferFunktionPunkt* TransferFunktion::findPunkt(int x, int y)
{
    if (!geometry.hasPlotArea())
        return nullptr;
    for (TransferFunktionPunkt& p : punkte)
        if (geometry.hits(p, x, y))
            return &p;
    return nullptr;
}

bool TransferFunktion::editFarbe(int x, int y)
{
    TransferFunktionPunkt* punkt = findPunkt(x, y);
    if (!punkt)
        return false;
    recorded([&] {
        if (farbeChooser)
            farbeChooser(punkt->farbe);
    });
    markPunkteChanged();
    return true;
}

TransferFunktionPunkt* TransferFunktion::addPunkt(int x, int y)
{
    markPunkteChanged();
    if (!geometry.hasPlotArea() || !geometry.isInside(x, y, 1.0f))
        return nullptr;
    const std::int32_t dichte = geometry.xToDichte(x);
    const int alfa = geometry.yToAlfa(y);
    const auto next =
        std::find_if(punkte.begin(), punkte.end(),
                     [dichte](const TransferFunktionPunkt& p) { return p.dichte > dichte; });
    // Nothing to the right, or (only with a loaded function starting above 0) nothing to the
    // left to take the colour from: no point.
    if (next == punkte.end() || next == punkte.begin())
        return nullptr;
    return &*punkte.insert(next, TransferFunktionPunkt(*std::prev(next), *next, dichte, alfa));
}

TransferFunktionPunkt* TransferFunktion::movePunkt(TransferFunktionPunkt* punkt, int x, int y)
{
    // Without a plot area there is no scale to move along: the point stays as it is.
    if (!geometry.hasPlotArea())
        return punkt;
    markPunkteChanged();
    const int top = geometry.plotTop();
    const int bottom = geometry.plotBottom();
    if (punkt == &punkte.front() || punkt == &punkte.back()) {
        // End points keep their position and only change opacity.
        punkt->farbe.alfa = std::uint8_t(geometry.yToAlfa(std::clamp(y, top, bottom)));
        return punkt;
    }
    // Positions left of or above the window arrive as 16-bit wrapped values.
    if (x > 60000)
        x -= 65535;
    if (y > 60000)
        y -= 65535;
    if (!geometry.isInside(x, y, -10.0f)) {
        punkte.remove_if([punkt](const TransferFunktionPunkt& p) { return &p == punkt; });
        return nullptr;
    }
    x = std::clamp(x, geometry.plotLeft(), geometry.plotRight());
    y = std::clamp(y, top, bottom);
    punkt->farbe.alfa = std::uint8_t(geometry.yToAlfa(y));
    punkt->dichte = geometry.xToDichte(x);
    sortPunkte();
    return punkt;
}

bool TransferFunktion::beginDrag(int x, int y)
{
    dragged = findPunkt(x, y);
    if (dragged) {
        beginEdit();
        return false;
    }
    const std::list<TransferFunktionPunkt> before = punkte;
    dragged = addPunkt(x, y);
    if (dragged && !editStart)
        editStart = before;
    return dragged != nullptr;
}

void TransferFunktion::endDrag()
{
    dragged = nullptr;
    endEdit();
}

void TransferFunktion::beginEdit()
{
    if (!editStart)
        editStart = punkte;
}

void TransferFunktion::endEdit()
{
    if (!editStart)
        return;
    history.record(*editStart, punkte);
    editStart.reset();
}

void TransferFunktion::setPunkte(const std::list<TransferFunktionPunkt>& replacement)
{
    dragged = nullptr;
    recorded([&] { punkte = replacement; });
    markPunkteChanged();
}

void TransferFunktion::resetPunkte()
{
    setPunkte(defaultPunkte(geometry.maxDichte));
}

bool TransferFunktion::undo()
{
    return stepThroughHistory(&TransferHistory::undo);
}

bool TransferFunktion::redo()
{
    return stepThroughHistory(&TransferHistory::redo);
}

bool TransferFunktion::stepThroughHistory(bool (TransferHistory::*step)(PunkteList&))
{
    endDrag(); // ends the edit in progress as well
    if (!(history.*step)(punkte))
        return false;
    markPunkteChanged();
    return true;
}

bool TransferFunktion::dragTo(int x, int y)
{
    if (!dragged)
        return false;
    dragged = movePunkt(dragged, x, y);
    return true;
}

const std::vector<float>& TransferFunktion::buildLookupTable()
{
    if (lookupTable.empty() || builtVersion != lookupTableVersion) {
        // Entries outside the points' span (only with a loaded function) stay zero.
        lookupTable.assign(std::size_t(geometry.maxDichte + 1) * 4, 0.0f);
        fillLookupTable(punkte, lookupTable.data());
        builtVersion = lookupTableVersion;
    }
    return lookupTable;
}
