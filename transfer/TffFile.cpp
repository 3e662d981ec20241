// ".tff" files: encoding, decoding, and TransferFunktion::load and save.
#include "TffFile.h"

#include "../core/Console.h"
#include "../core/SafeFile.h"
#include "TransferFunktion.h"

#include <fstream>
#include <algorithm>
#include <iterator>

namespace {

const std::size_t BYTES_PER_POINT = 8;

void put32(std::vector<std::uint8_t>& bytes, std::int32_t value)
{
    const std::uint32_t u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(std::uint8_t(u >> shift));
}

std::int32_t get32(const std::uint8_t* bytes)
{
    return static_cast<std::int32_t>(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                                     std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
}

} // namespace

std::vector<std::uint8_t> encodeTff(const std::list<TransferFunktionPunkt>& punkte)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(2 + BYTES_PER_POINT * punkte.size());
    bytes.push_back(std::uint8_t(punkte.size() & 0xFF));
    bytes.push_back(std::uint8_t(punkte.size() >> 8));
    for (const TransferFunktionPunkt& p : punkte) {
        bytes.push_back(p.farbe.alfa);
        bytes.push_back(p.farbe.red);
        bytes.push_back(p.farbe.green);
        bytes.push_back(p.farbe.blue);
        put32(bytes, p.dichte);
    }
    return bytes;
}

bool decodeTff(const std::vector<std::uint8_t>& bytes, std::int32_t maxDichte,
               std::list<TransferFunktionPunkt>& punkte)
{
    if (bytes.size() < 2)
        return false;
    const std::size_t size = bytes[0] | std::size_t(bytes[1]) << 8;
    if (size == 0 || bytes.size() < 2 + BYTES_PER_POINT * size)
        return false;
    std::list<TransferFunktionPunkt> read;
    for (std::size_t k = 0; k < size; ++k) {
        const std::uint8_t* p = bytes.data() + 2 + BYTES_PER_POINT * k;
        const std::int32_t dichte = get32(p + 4);
        if (dichte < 0 || dichte > maxDichte)
            return false;
        read.push_back(TransferFunktionPunkt(Farbe(p[1], p[2], p[3], p[0]), dichte));
    }
    // Every density must be covered: close the ends with the nearest point's colour.
    const auto lowest = std::min_element(
        read.begin(), read.end(), [](const auto& a, const auto& b) { return a.dichte < b.dichte; });
    const auto highest = std::max_element(
        read.begin(), read.end(), [](const auto& a, const auto& b) { return a.dichte < b.dichte; });
    const TransferFunktionPunkt first(lowest->farbe, 0), last(highest->farbe, maxDichte);
    if (lowest->dichte > 0)
        read.push_front(first);
    if (highest->dichte < maxDichte)
        read.push_back(last);
    punkte.swap(read);
    return true;
}

void TransferFunktion::save(const std::string& fileName)
{
    logProgress("Saving file '" + fileName + "' ... ");
    if (punkte.size() > TFF_MAX_POINTS) {
        logFileError("Error saving file.", std::to_string(punkte.size()) +
                                               " points: a file holds at most " +
                                               std::to_string(TFF_MAX_POINTS) + ".");
        return;
    }
    // A failure leaves the old file as it was.
    if (const std::error_code error = writeFileSafely(fileName, true, encodeTff(punkte))) {
        logFileError("Error saving file.", error.message());
        return;
    }
    printLine("File '" + fileName + "' saved!");
}

void TransferFunktion::load(const std::string& fileName)
{
    logProgress("Loading file '" + fileName + "' ... ");
    markPunkteChanged();
    endDrag();
    std::ifstream file(fileName, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    bool decoded = false;
    recorded([&] {
        decoded = file.is_open() && decodeTff(bytes, getMaxDichte(), punkte);
        if (decoded)
            sortPunkte();
    });
    if (!decoded) {
        logFileError("Error loading file.");
        return;
    }
    printLine("File '" + fileName + "' loaded!");
}
