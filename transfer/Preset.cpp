// Preset files and their conversion into densities; see Preset.h.
#include "Preset.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// The line without its comment and the blanks around it.
std::string contentOf(const std::string& line)
{
    // Everything from the first '#' onward is dropped, so no name or value can contain that
    // character.
    std::string text = line.substr(0, line.find('#'));
    const std::size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos)
        return std::string();
    const std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

// The rest of a line after its keyword, as one word; empty when it is not exactly one.
std::string oneWord(std::istringstream& words)
{
    // A second word makes the result empty. With no word at all, word stays empty too, which no
    // caller accepts as a unit or projection.
    std::string word, extra;
    words >> word;
    return words >> extra ? std::string() : word;
}

// "point <value> <r> <g> <b> <a>": empty on success, else the reason.
std::string parsePoint(std::istringstream& words, PresetPoint& point)
{
    const char* const expected =
        "a point needs a value and four colour values 0..255: point <value> <r> <g> <b> <a>";
    std::string token;
    double numbers[5];
    // Each of the five tokens must be a number in its whole length, as std::strtod reads it.
    // Infinity and NaN parse but are refused.
    for (double& n : numbers) {
        if (!(words >> token))
            return expected;
        char* end = nullptr;
        n = std::strtod(token.c_str(), &end);
        if (end != token.c_str() + token.size() || !std::isfinite(n))
            return "'" + token + "' is not a number";
    }
    // A sixth token is refused with the same message as a missing one.
    if (words >> token)
        return expected;
    // Only the four colour values must be whole numbers 0..255; the value itself may be any finite
    // number, negative or fractional.
    for (int k = 1; k < 5; ++k)
        if (numbers[k] < 0.0 || numbers[k] > 255.0 || numbers[k] != std::floor(numbers[k]))
            return "colour values are whole numbers 0..255";
    point = {numbers[0], Farbe(int(numbers[1]), int(numbers[2]), int(numbers[3]), int(numbers[4]))};
    return std::string();
}

} // namespace

bool parsePreset(std::istream& in, const std::string& fallbackName, Preset& preset,
                 PresetError& error)
{
    // The preset is assigned only after the whole text is read, so a refused file leaves it
    // unchanged; error is written only on refusal.
    Preset read;
    read.name = fallbackName;
    bool haveUnits = false;
    int number = 0;
    // refuse stores the line and reason and yields false, so return refuse(...) ends the parse at
    // the first bad line.
    const auto refuse = [&](int line, const std::string& reason) {
        error = {line, reason};
        return false;
    };
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::string content = contentOf(line);
        if (content.empty())
            continue;
        std::istringstream words(content);
        std::string keyword;
        words >> keyword;
        if (keyword == "name") {
            std::string name;
            // The name is the rest of the line with its leading blanks skipped; inner spaces are
            // kept, and contentOf has already trimmed the end.
            std::getline(words >> std::ws, name);
            if (name.empty())
                return refuse(number, "the name is empty");
            read.name = name;
        } else if (keyword == "units") {
            const std::string units = oneWord(words);
            // The units may appear once, only before the first point, and only as one of two
            // words.
            if (haveUnits)
                return refuse(number, "the units are given twice");
            if (!read.points.empty())
                return refuse(number, "the units must come before the points");
            if (units == "HU")
                read.units = PresetUnits::Hounsfield;
            else if (units == "fraction")
                read.units = PresetUnits::Fraction;
            else
                return refuse(number, "the units are 'HU' or 'fraction'");
            haveUnits = true;
        } else if (keyword == "projection") {
            // A repeated projection line is allowed; the last one wins.
            const std::string projection = oneWord(words);
            if (projection == "additive")
                read.projection = 0;
            else if (projection == "maximum")
                read.projection = 1;
            else
                return refuse(number, "the projection is 'additive' or 'maximum'");
        } else if (keyword == "point") {
            if (!haveUnits)
                return refuse(number, "a 'units' line must come before the points");
            PresetPoint point{};
            const std::string reason = parsePoint(words, point);
            if (!reason.empty())
                return refuse(number, reason);
            // Equal values are accepted and a descending one is refused: 0 then 0 passes, but 10
            // then 5 fails on the second line.
            if (!read.points.empty() && point.value < read.points.back().value)
                return refuse(number, "the points' values must not descend");
            read.points.push_back(point);
        } else {
            return refuse(number, "unknown keyword '" + keyword +
                                      "' (expected name, units, projection or point)");
        }
    }
    if (read.points.empty())
        return refuse(0, "it holds no points");
    preset = read;
    return true;
}

bool presetOffered(const Preset& preset, const ValueScale& scale)
{
    // Fraction presets are offered for any data, Hounsfield ones only when the scale is in
    // Hounsfield units.
    return preset.units != PresetUnits::Hounsfield || scale.hounsfield;
}

std::list<TransferFunktionPunkt> presetPunkte(const Preset& preset, const ValueScale& scale,
                                              std::int32_t maxDichte)
{
    std::vector<PlacedPunkt> placed;
    placed.reserve(preset.points.size());
    for (const PresetPoint& p : preset.points) {
        // For Hounsfield units with valueAtZero -1024 and valuePerDensity 1, the value 0 goes to
        // density 1024. For a fraction with range 100..3100, the value 0.5 goes to 100 + 0.5 *
        // 3000 = 1600. The results may lie outside 0..maxDichte.
        const double dichte = preset.units == PresetUnits::Hounsfield
                                  ? (p.value - scale.valueAtZero) / scale.valuePerDensity
                                  : scale.range.low + p.value * scale.range.width();
        placed.push_back({dichte, p.farbe});
    }
    // Data shown inverted put the values in the other order.
    std::stable_sort(placed.begin(), placed.end(), [](const PlacedPunkt& a, const PlacedPunkt& b) {
        return a.dichte < b.dichte;
    });
    return spanDensities(placed, maxDichte);
}
