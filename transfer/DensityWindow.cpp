// The window mapping of a transfer function; see DensityWindow.h.
#include "DensityWindow.h"

#include <cmath>

namespace {

// Linear blend rounded to the nearest integer: t = 0 gives a, t = 1 gives b.
int mix(std::uint8_t a, std::uint8_t b, double t)
{
    return int(std::lround(a + (double(b) - a) * t));
}

// The colour the placed points have at density d.
Farbe farbeAt(const std::vector<PlacedPunkt>& placed, double d)
{
    // placed must be non-empty and sorted by density; a density below the first point takes its
    // colour, and one above the last point takes the last colour.
    if (d <= placed.front().dichte)
        return placed.front().farbe;
    for (std::size_t i = 1; i < placed.size(); ++i) {
        const PlacedPunkt& a = placed[i - 1];
        const PlacedPunkt& b = placed[i];
        if (d <= b.dichte) {
            // Reached only when a.dichte < d <= b.dichte, so b.dichte > a.dichte and the division
            // never divides by zero, even when two points share a density.
            const double t = (d - a.dichte) / (b.dichte - a.dichte);
            return Farbe(mix(a.farbe.red, b.farbe.red, t), mix(a.farbe.green, b.farbe.green, t),
                         mix(a.farbe.blue, b.farbe.blue, t), mix(a.farbe.alfa, b.farbe.alfa, t));
        }
    }
    return placed.back().farbe;
}

} // namespace

// The result always runs from 0 to maxDichte; each end gets the colour interpolated there, so
// points pushed outside the range still shape the ends.
std::list<TransferFunktionPunkt> spanDensities(const std::vector<PlacedPunkt>& placed,
                                               std::int32_t maxDichte)
{
    if (placed.empty())
        return TransferFunktion::defaultPunkte(maxDichte);
    std::list<TransferFunktionPunkt> punkte;
    punkte.emplace_back(farbeAt(placed, 0.0), 0);
    for (const PlacedPunkt& p : placed) {
        const double rounded = std::round(p.dichte);
        // Only points strictly inside 0..maxDichte after rounding are kept; rounding can leave two
        // points at one density.
        if (rounded > 0.0 && rounded < maxDichte)
            punkte.emplace_back(p.farbe, std::int32_t(rounded));
    }
    punkte.emplace_back(farbeAt(placed, maxDichte), maxDichte);
    return punkte;
}

// The shape spans 0..maxDichte and is squeezed into the window: with a width of 1000 and a
// maxDichte of 4095, a shape point at 4095 lands at low + 1000.
std::list<TransferFunktionPunkt> windowedPunkte(const std::list<TransferFunktionPunkt>& shape,
                                                const DensityWindow& window, std::int32_t maxDichte)
{
    std::vector<PlacedPunkt> placed;
    placed.reserve(shape.size());
    const double scale = window.width() / maxDichte;
    for (const TransferFunktionPunkt& p : shape)
        placed.push_back({window.low + p.dichte * scale, p.farbe});
    return spanDensities(placed, maxDichte);
}

void ContrastWindow::follow(const TransferFunktion& transferFunktion)
{
    // An equal version means the function's points are the ones apply wrote, so the original shape
    // and window are kept; madeVersion 0 means apply has not run yet.
    if (madeVersion != 0 && madeVersion == transferFunktion.getLookupTableVersion())
        return;
    shape = transferFunktion.getPunkte();
    // A function changed elsewhere becomes the new shape, spread over the full density range.
    window = DensityWindow{0.0, double(transferFunktion.getMaxDichte())};
}

void ContrastWindow::apply(TransferFunktion& transferFunktion, const DensityWindow& next)
{
    // The function is this window already: nothing to change (a drag's motion without a step).
    if (madeVersion == transferFunktion.getLookupTableVersion() && next.low == window.low &&
        next.high == window.high)
        return;
    // The points are always rebuilt from the kept shape, so repeated windows do not pile up
    // rounding or clipping.
    window = next;
    transferFunktion.setPunkte(windowedPunkte(shape, window, transferFunktion.getMaxDichte()));
    // The version is recorded after setPunkte, so follow recognises this change as its own.
    madeVersion = transferFunktion.getLookupTableVersion();
}
