// Transfer function: geometry, editing and the lookup table. The constructor and the drawing,
// which need GL, are in TransferFunktionDraw.cpp.
#include "TransferFunktion.h"

#include "LookupTable.h"

#include <algorithm>
#include <cstdlib>

void TransferFunktion::setSize(std::int32_t newWidth, std::int32_t newHeight)
{
    width = newWidth;
    height = newHeight;
    punkteDirty = true;
    histogramDirty = true;
}

void TransferFunktion::setPosition(std::int32_t x, std::int32_t y)
{
    posX = x;
    posY = y;
    punkteDirty = true;
    histogramDirty = true;
}

void TransferFunktion::setHistogram(std::vector<std::int64_t>* newHistogram)
{
    histogram = newHistogram;
    histogramDirty = true;
}

std::int32_t TransferFunktion::xToDichte(int x) const
{
    const float dx = float(x - (posX + marginLeft));
    return std::int32_t(double(dx / float(plotWidth())) * maxDichte);
}

int TransferFunktion::dichteToX(std::int32_t dichte) const
{
    return int(double(dichte) / maxDichte * plotWidth() + (posX + marginLeft));
}

int TransferFunktion::yToAlfa(int y) const
{
    const float dy = float(y - (posY + marginTop));
    return int(255.0 - double(dy / float(plotHeight())) * 255.0);
}

int TransferFunktion::alfaToY(int alfa) const
{
    return int((255 - alfa) / 255.0 * plotHeight() + (posY + marginTop));
}

bool TransferFunktion::isInside(int x, int y, float f) const
{
    return posX + marginLeft * f < x && x < posX + width - marginRight * f &&
           posY + marginTop * f < y && y < posY + height - marginBottom * f;
}

void TransferFunktion::markPunkteChanged()
{
    lutDirty = true;
    punkteDirty = true;
}

void TransferFunktion::sortPunkte()
{
    sortByDichte(punkte);
}

TransferFunktionPunkt* TransferFunktion::findPunkt(int x, int y)
{
    if (!hasPlotArea())
        return nullptr;
    for (TransferFunktionPunkt& p : punkte)
        if (std::abs(x - dichteToX(p.dichte)) + std::abs(y - alfaToY(p.farbe.alfa)) <= punktSize)
            return &p;
    return nullptr;
}

bool TransferFunktion::editFarbe(int x, int y)
{
    TransferFunktionPunkt* punkt = findPunkt(x, y);
    if (!punkt)
        return false;
    if (farbeChooser)
        farbeChooser(punkt->farbe);
    markPunkteChanged();
    return true;
}

TransferFunktionPunkt* TransferFunktion::addPunkt(int x, int y)
{
    markPunkteChanged();
    if (!hasPlotArea() || !isInside(x, y, 1.0f))
        return nullptr;
    const std::int32_t dichte = xToDichte(x);
    const int alfa = yToAlfa(y);
    const auto next = std::find_if(punkte.begin(), punkte.end(),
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
    if (!hasPlotArea())
        return punkt;
    markPunkteChanged();
    const int top = posY + marginTop;
    const int bottom = posY + height - marginBottom;
    if (punkt == &punkte.front() || punkt == &punkte.back()) {
        // End points keep their position and only change opacity.
        punkt->farbe.alfa = std::uint8_t(yToAlfa(std::clamp(y, top, bottom)));
        return punkt;
    }
    // Positions left of or above the window arrive as 16-bit wrapped values.
    if (x > 60000)
        x -= 65535;
    if (y > 60000)
        y -= 65535;
    if (!isInside(x, y, -10.0f)) {
        punkte.remove_if([punkt](const TransferFunktionPunkt& p) { return &p == punkt; });
        return nullptr;
    }
    x = std::clamp(x, posX + marginLeft, posX + width - marginRight);
    y = std::clamp(y, top, bottom);
    punkt->farbe.alfa = std::uint8_t(yToAlfa(y));
    punkt->dichte = xToDichte(x);
    sortPunkte();
    return punkt;
}

float* TransferFunktion::buildLookupTable(float* previous)
{
    if (!lutDirty)
        return previous;
    lutDirty = false;
    ++lookupTableVersion;
    delete[] previous;
    // Entries outside the points' span (only with a loaded function) stay zero.
    float* table = new float[std::size_t(maxDichte + 1) * 4]();
    fillLookupTable(punkte, table);
    return table;
}
