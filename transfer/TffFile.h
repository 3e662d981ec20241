#pragma once
// The ".tff" byte layout, as values in and out. No GL here.
#include "TransferFunktionPunkt.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

const std::size_t TFF_MAX_POINTS = 65535; // the count is 16 bits
const std::size_t TFF_POINT_BYTES = 8;    // opacity, red, green, blue, int32 density
// The largest file that can be valid, 524,282 bytes: the count and as many points as it holds.
const std::size_t TFF_MAX_BYTES = 2 + TFF_POINT_BYTES * TFF_MAX_POINTS;

// The file's bytes for these points, in list order.
std::vector<std::uint8_t> encodeTff(const std::list<TransferFunktionPunkt>& punkte);

// The points a file holds, in file order, made usable: a first point above 0 or a last point
// below maxDichte gets an end point of its colour added. Empty when decoded; otherwise the
// one-line reason the file cannot be used (no points, fewer bytes than the count needs, or a
// density outside 0..maxDichte), with the points untouched.
std::string decodeTff(const std::vector<std::uint8_t>& bytes, std::int32_t maxDichte,
                      std::list<TransferFunktionPunkt>& punkte);
