#pragma once
// The transfer function's points made into its lookup table, and the order they are kept in.
// No GL here.
#include "TransferFunktionPunkt.h"

#include <list>
#include <vector>

// Orders points by density; points of equal density keep their order.
void sortByDichte(std::list<TransferFunktionPunkt>& punkte);

// Writes the entries of a lookup table of RGBA floats from the sorted points: from each point's
// density up to the next one's, its colour fading linearly into the next point's. Entries
// outside the points' span are left as they are.
void fillLookupTable(const std::list<TransferFunktionPunkt>& punkte, float* table);

// The first `entries` entries of a lookup table of RGBA floats as an 8-bit texture holds them,
// each opacity a then made 1 - (1 - a)^exponent: the opacity of a ray's sample when samples lie
// `exponent` times the distance apart that the table's opacities are for.
std::vector<float> opacityCorrected(const std::vector<float>& table, int entries, float exponent);
