// ".tff" files: encoding, decoding, and TransferFunktion::load and save.
#include "TffFile.h"

#include "../core/Console.h"
#include "../core/RegularFile.h"
#include "../core/SafeFile.h"
#include "TransferFunktion.h"

#include <algorithm>

namespace {

// Little-endian, lowest byte first: 258 (0x102) gives 02 01 00 00. A negative value is written as
// its unsigned two's-complement form.
void put32(std::vector<std::uint8_t>& bytes, std::int32_t value)
{
    const std::uint32_t u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(std::uint8_t(u >> shift));
}

// Reverses put32. The caller must make sure four bytes can be read at bytes.
std::int32_t get32(const std::uint8_t* bytes)
{
    return static_cast<std::int32_t>(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                                     std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
}

} // namespace

std::vector<std::uint8_t> encodeTff(const std::list<TransferFunktionPunkt>& punkte)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(2 + TFF_POINT_BYTES * punkte.size());
    // The count is written low byte first and only its low 16 bits are kept, so save() refuses
    // lists of more than TFF_MAX_POINTS first.
    bytes.push_back(std::uint8_t(punkte.size() & 0xFF));
    bytes.push_back(std::uint8_t(punkte.size() >> 8));
    for (const TransferFunktionPunkt& p : punkte) {
        // The file starts each point with opacity, while Farbe's constructor takes red, green,
        // blue and then alfa, as decodeTff's read shows.
        bytes.push_back(p.farbe.alfa);
        bytes.push_back(p.farbe.red);
        bytes.push_back(p.farbe.green);
        bytes.push_back(p.farbe.blue);
        put32(bytes, p.dichte);
    }
    return bytes;
}

std::string decodeTff(const std::vector<std::uint8_t>& bytes, std::int32_t maxDichte,
                      std::list<TransferFunktionPunkt>& punkte)
{
    if (bytes.size() < 2)
        return "The file is too short for its point count: " + std::to_string(bytes.size()) +
               " of 2 bytes.";
    // The bytes 03 01 give 259 points.
    const std::size_t size = bytes[0] | std::size_t(bytes[1]) << 8;
    if (size == 0)
        return "The file holds no points.";
    // A partial last point is not counted, and bytes after the announced points are ignored. For
    // example, 2 + 3 * 8 + 5 = 31 bytes hold 3 points.
    const std::size_t held = (bytes.size() - 2) / TFF_POINT_BYTES;
    if (held < size)
        return "The file announces " + std::to_string(size) + " points but holds " +
               std::to_string(held) + ".";
    // The points are decoded into a separate list, so every refusal returns with punkte untouched.
    std::list<TransferFunktionPunkt> read;
    for (std::size_t k = 0; k < size; ++k) {
        const std::uint8_t* p = bytes.data() + 2 + TFF_POINT_BYTES * k;
        const std::int32_t dichte = get32(p + 4);
        if (dichte < 0 || dichte > maxDichte)
            return "Point " + std::to_string(k + 1) + " has the density " + std::to_string(dichte) +
                   ", outside 0.." + std::to_string(maxDichte) + ".";
        read.push_back(TransferFunktionPunkt(Farbe(p[1], p[2], p[3], p[0]), dichte));
    }
    // Every density must be covered: close the ends with the nearest point's colour.
    const auto lowest = std::min_element(
        read.begin(), read.end(), [](const auto& a, const auto& b) { return a.dichte < b.dichte; });
    const auto highest = std::max_element(
        read.begin(), read.end(), [](const auto& a, const auto& b) { return a.dichte < b.dichte; });
    // For points at 100 and 3000 with maxDichte 4096, end points at 0 and 4096 are added, taking
    // the colours of those two points.
    const TransferFunktionPunkt first(lowest->farbe, 0), last(highest->farbe, maxDichte);
    if (lowest->dichte > 0)
        read.push_front(first);
    if (highest->dichte < maxDichte)
        read.push_back(last);
    // The swap hands over the result; the old points move into read and are freed with it.
    punkte.swap(read);
    return std::string();
}

void TransferFunktion::save(const std::string& fileName)
{
    logProgress("Saving file '" + fileName + "' ... ");
    // The count field is 16 bits, so a larger list could not be written.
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
    logProgress("File '" + fileName + "' saved!");
}

void TransferFunktion::load(const std::string& fileName)
{
    logProgress("Loading file '" + fileName + "' ... ");
    // These run before the file is read, so even a refused file gives a new table version and ends
    // any drag.
    markPunkteChanged();
    endDrag();
    std::vector<std::uint8_t> bytes;
    // An empty reason means the bytes were read. Files larger than TFF_MAX_BYTES are refused here.
    std::string reason = readBoundedFile(fileName, TFF_MAX_BYTES, "a \".tff\" file", bytes);
    // A refused file leaves the points as they are, and with them the history.
    if (reason.empty())
        recorded([&] {
            // The decode runs as one history step. A refused decode leaves punkte equal to before,
            // and record() ignores equal lists, so no step is added.
            reason = decodeTff(bytes, getMaxDichte(), punkte);
            // The file order need not be by density; sorting restores it.
            if (reason.empty())
                sortPunkte();
        });
    if (!reason.empty()) {
        logFileError("Error loading file.", reason);
        return;
    }
    logProgress("File '" + fileName + "' loaded!");
}
