#pragma once
// A 3D head phantom made of ellipsoids (after Shepp and Logan): background exactly 0, a dense
// outer shell, softer structures inside. 12-bit samples, x fastest.
#include <cstdint>
#include <string>
#include <vector>

std::vector<std::uint16_t> makePhantom(int size);

// Writes a ".dat" file: three little-endian uint16 counts, then the samples. False on failure.
bool writeDatFile(const std::string& path, int width, int height, int depth,
                  const std::vector<std::uint16_t>& samples);
