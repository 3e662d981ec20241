#pragma once
// Decoding one frame of DICOM "RLE Lossless" pixel data (1.2.840.10008.1.2.5), grey images
// only: a 64-byte header naming the segments, one PackBits segment per byte of a value. No
// file access here; every offset and length is checked against the fragment before use.
#include <cstddef>
#include <cstdint>
#include <string>

// Decodes the one fragment of a frame: `size` bytes at `fragment`. Writes `pixels` values of
// `bytesPerValue` bytes each (1, 2 or 4), in this machine's little-endian order, to `out`.
// Empty on success, else a one-line reason (e.g. "Its RLE header names 17 segments; at most
// 15 are allowed."). Nothing outside the fragment is read, nothing outside the
// `pixels * bytesPerValue` bytes at `out` written; a refusal may leave some of `out` written.
std::string decodeRleFrame(const unsigned char* fragment, std::size_t size, std::uint64_t pixels,
                           int bytesPerValue, unsigned char* out);
