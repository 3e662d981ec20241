#pragma once
// Values as a DICOM frame stores them brought to what the file means by them: only the bits the
// file says it stores, sign-extended for signed data, and each frame's own rescale where the
// frames of a volume differ in it. No file access here.
#include "ScanSamples.h"

#include <cstdint>
#include <vector>

// Keeps of each value the `bitsStored` bits that end at `highBit` (counted from 0), moved down
// to bit 0 and sign-extended when the component is signed: other bits of the word may hold
// overlays or noise. Nothing changes when the stored bits are the whole word.
void keepStoredBits(unsigned char* values, std::uint64_t count, ScanComponent component,
                    int bitsStored, int highBit);

// The component that holds the values of frames with different rescales in the file's units:
// whole numbers in 32-bit integers when every slope and intercept is whole and the results fit,
// else 32-bit floating point.
ScanComponent rescaledComponent(ScanComponent stored, const std::vector<Rescale>& rescales);

// Writes `count` stored values, rescaled, as values of `to`: integers rounded to the nearest.
void rescaleValues(ScanComponent from, const unsigned char* in, std::uint64_t count,
                   const Rescale& rescale, ScanComponent to, unsigned char* out);
