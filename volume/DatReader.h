#pragma once
// The ".dat" format: three little-endian uint16 sample counts (x, y, z), then the uint16
// samples, x fastest. Bytes after the last sample are ignored. No GL here.
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

const std::size_t DAT_HEADER_BYTES = 6;

// Reads the three counts; false when the stream holds fewer than six bytes.
bool readDatHeader(std::istream& in, unsigned& uWidth, unsigned& uHeight, unsigned& uDepth);

// Number of samples the header announces, in 64 bits (65535^3 does not fit in 32).
std::uint64_t datSampleCount(unsigned uWidth, unsigned uHeight, unsigned uDepth);

// Whole samples the stream holds after its header (read position), at most `count`; `count`
// when the stream cannot tell its length.
std::uint64_t datSamplesHeld(std::istream& in, std::uint64_t count);

// Empty when a file holding `held` of its `count` samples opens (the missing ones as 0): it
// must hold at least half of them, so that a few bytes announcing gigabytes are never
// allocated. Otherwise the reason for refusing it.
std::string refuseCutDat(std::uint64_t held, std::uint64_t count);

// Bytes of memory this machine has; 0 when unknown. Every reader refuses what cannot fit.
std::uint64_t physicalMemory();

// Empty when `count` samples can be held in memory together with their densities; otherwise
// a one-line reason for refusing the file.
std::string refuseSampleCount(std::uint64_t count);

// One bulk read of `count` samples; the caller has zero-filled them, so a file cut short leaves
// the missing samples 0.
void readDatSamples(std::istream& in, std::uint16_t* samples, std::size_t count);
