#pragma once
// Presets of the transfer function: small text files that give points in the scan's own units,
// and their conversion into densities through a data set's value scale. No GL here.
//
// The format, line by line; '#' starts a comment, blank lines are skipped:
//   name CT bone                  the name in the list (else the file's name without ".preset")
//   units HU                      or "units fraction": of the data's range, 0 lowest, 1 highest
//   projection maximum            optional, or "additive": the projection it is made for
//   point -1024 0 0 0 0           value, red, green, blue, opacity (0..255); values ascending
#include "DensityWindow.h"

#include <cstdint>
#include <istream>
#include <list>
#include <optional>
#include <string>
#include <vector>

enum class PresetUnits {
    Hounsfield, // a CT's Hounsfield units
    Fraction,   // of the data's range: 0 its lowest value, 1 its highest
};

struct PresetPoint {
    double value; // in the preset's units
    Farbe farbe;
};

struct Preset {
    std::string name;
    PresetUnits units = PresetUnits::Fraction;
    std::optional<int> projection;   // 0 additive, 1 maximum intensity; none: left as it is
    std::vector<PresetPoint> points; // ascending values
};

// Why a preset file is refused: the line (from 1; 0 for the file as a whole) and the reason.
struct PresetError {
    int line = 0;
    std::string reason;
};

// Reads a preset from its text; `fallbackName` names it when it has no name line. False, with
// the error, for text that is not a preset.
bool parsePreset(std::istream& in, const std::string& fallbackName, Preset& preset,
                 PresetError& error);

// How a data set's values lie on the densities: the value v in the file's units is at density
// (v - valueAtZero) / valuePerDensity; its values occupy the densities range.low..range.high.
struct ValueScale {
    bool hounsfield = false;      // the file's units are Hounsfield units
    double valueAtZero = 0.0;     // the file's value at density 0
    double valuePerDensity = 1.0; // file units per density step; not 0, below 0 when inverted
    DensityWindow range{0.0, 4096.0};
};

// Whether the preset suits a data set of that scale: Hounsfield presets only Hounsfield data.
bool presetOffered(const Preset& preset, const ValueScale& scale);

// The preset's points at their densities, as a function over 0..maxDichte (spanDensities).
std::list<TransferFunktionPunkt> presetPunkte(const Preset& preset, const ValueScale& scale,
                                              std::int32_t maxDichte);
