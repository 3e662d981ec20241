// The editor strip's pixel geometry; see EditorGeometry.h.
#include "EditorGeometry.h"

#include <cstdlib>

// Scales the offset from the plot's left edge by maxDichte / plotWidth and truncates toward zero;
// with the defaults (plot 480 wide, left edge at x = 10), x = 250 gives 240 / 480 * 4096 = 2048.
// Pixels outside the plot give densities below 0 or above maxDichte.
std::int32_t EditorGeometry::xToDichte(int x) const
{
    const float dx = float(x - plotLeft());
    return std::int32_t(double(dx / float(plotWidth())) * maxDichte);
}

int EditorGeometry::dichteToX(std::int32_t dichte) const
{
    return int(double(dichte) / maxDichte * plotWidth() + plotLeft());
}

// The plot's top edge maps to 255 and its bottom to 0; with the defaults (plot 280 high from y =
// 10), y = 150 gives 255 - 140 / 280 * 255 = 127.5, truncated to 127.
int EditorGeometry::yToAlfa(int y) const
{
    const float dy = float(y - plotTop());
    return int(255.0 - double(dy / float(plotHeight())) * 255.0);
}

int EditorGeometry::alfaToY(int alfa) const
{
    return int((255 - alfa) / 255.0 * plotHeight() + plotTop());
}

bool EditorGeometry::isInside(int x, int y, float f) const
{
    return posX + marginLeft * f < x && x < posX + width - marginRight * f &&
           posY + marginTop * f < y && y < posY + height - marginBottom * f;
}

// The sum of the x and y distances bounds a diamond, not a circle, measured from the marker's
// pixel as dichteToX and alfaToY round it.
bool EditorGeometry::hits(const TransferFunktionPunkt& punkt, int x, int y) const
{
    return std::abs(x - dichteToX(punkt.dichte)) + std::abs(y - alfaToY(punkt.farbe.alfa)) <=
           punktSize;
}

// Every field takes part, so a change of rectangle, margins, range or marker size all count as a
// new geometry.
bool EditorGeometry::operator==(const EditorGeometry& o) const
{
    return posX == o.posX && posY == o.posY && width == o.width && height == o.height &&
           maxDichte == o.maxDichte && marginLeft == o.marginLeft && marginRight == o.marginRight &&
           marginTop == o.marginTop && marginBottom == o.marginBottom && punktSize == o.punktSize;
}
