#pragma once
// The ".tff" byte layout, as values in and out. No GL here.
#include "TransferFunktionPunkt.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

const std::size_t TFF_MAX_POINTS = 65535; // the count is 16 bits

// The file's bytes for these points, in list order.
std::vector<std::uint8_t> encodeTff(const std::list<TransferFunktionPunkt>& punkte);

// The points a file holds, in file order, made usable: a first point above 0 or a last point
// below maxDichte gets an end point of its colour added. False, with the points untouched,
// for a file that cannot be used: no points, fewer bytes than the count needs, or a density
// outside 0..maxDichte.
bool decodeTff(const std::vector<std::uint8_t>& bytes, std::int32_t maxDichte,
               std::list<TransferFunktionPunkt>& punkte);
