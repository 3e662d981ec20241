// Screening the data files of NRRD and MetaImage headers; see DetachedData.h.
#include "DetachedData.h"

#include "../core/RegularFile.h"
#include "ScanBuffer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace {

const std::size_t MAX_HEADER_TEXT = 1 << 20; // headers are read up to this many bytes
const std::uint64_t MOST = std::uint64_t(std::numeric_limits<std::int64_t>::max());

std::string trim(const std::string& text)
{
    const std::size_t start = text.find_first_not_of(" \t\r");
    const std::size_t end = text.find_last_not_of(" \t\r");
    return start == std::string::npos ? std::string() : text.substr(start, end - start + 1);
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> all;
    for (std::string word; in >> word;)
        all.push_back(word);
    return all;
}

// The whitespace-separated sizes; false when one is not a positive whole number.
bool sizesOf(const std::string& text, std::vector<std::uint64_t>& sizes)
{
    sizes.clear();
    for (const std::string& word : words(text)) {
        char* end = nullptr;
        errno = 0;
        const long long n = std::strtoll(word.c_str(), &end, 10);
        if (*end || errno || n <= 0)
            return false;
        sizes.push_back(std::uint64_t(n));
    }
    return !sizes.empty();
}

// `start` times sizes[from] .. sizes[to - 1], in `total`; false when it is beyond 2^63 - 1.
bool product(const std::vector<std::uint64_t>& sizes, std::size_t from, std::size_t to,
             std::uint64_t start, std::uint64_t& total)
{
    total = start;
    for (std::size_t i = from; i < to && i < sizes.size(); ++i) {
        if (total > MOST / sizes[i])
            return false;
        total *= sizes[i];
    }
    return true;
}

// The bytes of values of `perValue` bytes (times `channels`) for the sizes, into the layout.
void announce(DataLayout& layout, const std::vector<std::uint64_t>& sizes, std::uint64_t perValue)
{
    std::uint64_t total = 0;
    if (sizes.empty() || perValue == 0)
        return; // not known: the toolkit decides
    if (!product(sizes, 0, sizes.size(), perValue, total))
        layout.oversized = true;
    else
        layout.bytes = total;
}

// A whole number of `int` range (what the toolkit reads them as); false otherwise. MetaImage
// reads them as decimals and drops the fraction.
bool wholeNumber(const std::string& word, bool fraction, long long& n)
{
    char* end = nullptr;
    errno = 0;
    if (fraction) {
        const double value = std::strtod(word.c_str(), &end);
        if (*end || errno || !std::isfinite(value) ||
            std::fabs(value) > double(std::numeric_limits<int>::max()))
            return false;
        n = (long long)value;
        return true;
    }
    n = std::strtoll(word.c_str(), &end, 10);
    return !*end && !errno && n >= std::numeric_limits<int>::min() &&
           n <= std::numeric_limits<int>::max();
}

// A file name format with one integer conversion ("slice%03d.raw"), besides "%%": the part
// before it, the conversion, and the part after it; false for any other conversion, which
// the toolkit's sprintf would take an argument for that it is not given.
bool splitFormat(const std::string& format, std::string& before, std::string& conversion,
                 std::string& after)
{
    bool found = false;
    std::string* part = &before;
    before.clear();
    after.clear();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            *part += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            *part += '%';
            ++i;
            continue;
        }
        if (found)
            return false;
        // Flags, a width and a precision of a few digits, then d, i, u, o, x or X.
        std::size_t j = i + 1;
        while (j < format.size() && std::strchr("-+ #0", format[j]))
            ++j;
        std::size_t digits = 0;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])))
            ++j, ++digits;
        if (j < format.size() && format[j] == '.') {
            ++j;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])))
                ++j, ++digits;
        }
        if (j >= format.size() || !std::strchr("diuoxX", format[j]) || digits > 4)
            return false;
        conversion = format.substr(i, j - i + 1);
        found = true;
        part = &after;
        i = j;
    }
    return found;
}

// The name of file number `n` of a format splitFormat accepted.
std::string numberedName(const std::string& before, const std::string& conversion,
                         const std::string& after, long long n)
{
    char number[64];
    const char kind = conversion.back();
    if (kind == 'd' || kind == 'i')
        std::snprintf(number, sizeof number, conversion.c_str(), int(n));
    else
        std::snprintf(number, sizeof number, conversion.c_str(), unsigned(int(n)));
    return before + number + after;
}

std::uint64_t nrrdTypeBytes(const std::string& type)
{
    // A table, kept packed.
    // clang-format off
    static const std::map<std::string, std::uint64_t> BYTES = {
        {"signed char", 1}, {"int8", 1}, {"int8_t", 1}, {"uchar", 1}, {"unsigned char", 1},
        {"uint8", 1}, {"uint8_t", 1}, {"short", 2}, {"short int", 2}, {"signed short", 2},
        {"signed short int", 2}, {"int16", 2}, {"int16_t", 2}, {"ushort", 2},
        {"unsigned short", 2}, {"unsigned short int", 2}, {"uint16", 2}, {"uint16_t", 2},
        {"int", 4}, {"signed int", 4}, {"int32", 4}, {"int32_t", 4}, {"uint", 4},
        {"unsigned int", 4}, {"uint32", 4}, {"uint32_t", 4}, {"longlong", 8}, {"long long", 8},
        {"long long int", 8}, {"signed long long", 8}, {"signed long long int", 8}, {"int64", 8},
        {"int64_t", 8}, {"ulonglong", 8}, {"unsigned long long", 8},
        {"unsigned long long int", 8}, {"uint64", 8}, {"uint64_t", 8}, {"float", 4},
        {"double", 8}};
    // clang-format on
    const auto found = BYTES.find(lower(type));
    return found == BYTES.end() ? 0 : found->second;
}

std::uint64_t metaTypeBytes(const std::string& type)
{
    static const std::map<std::string, std::uint64_t> BYTES = {
        {"MET_CHAR", 1},      {"MET_UCHAR", 1},      {"MET_SHORT", 2}, {"MET_USHORT", 2},
        {"MET_INT", 4},       {"MET_UINT", 4},       {"MET_LONG", 4},  {"MET_ULONG", 4},
        {"MET_LONG_LONG", 8}, {"MET_ULONG_LONG", 8}, {"MET_FLOAT", 4}, {"MET_DOUBLE", 8}};
    const auto found = BYTES.find(type);
    return found == BYTES.end() ? 0 : found->second;
}

std::string beside(const std::string& header, const std::string& name)
{
    const std::filesystem::path file(name);
    if (file.is_absolute())
        return name;
    return (std::filesystem::path(header).parent_path() / file).string();
}

// Whether an NRRD data file value is a numbered pattern, as the toolkit tells one: its first
// "%" that is not "%%" followed by digits and "d".
bool isNrrdPattern(const std::string& value)
{
    for (std::size_t i = value.find('%'); i != std::string::npos; i = value.find('%', i)) {
        if (i + 1 < value.size() && value[i + 1] == '%') {
            i += 2;
            continue;
        }
        std::size_t j = i + 1;
        while (j < value.size() && std::isdigit(static_cast<unsigned char>(value[j])))
            ++j;
        return j < value.size() && value[j] == 'd';
    }
    return false;
}

// Names the files of a pattern from `first` by `step`, `count` of them, into the layout.
void expandPattern(DataLayout& layout, const std::string& header, const std::string& format,
                   long long first, long long step, std::uint64_t count)
{
    std::string before, conversion, after;
    if (!splitFormat(format, before, conversion, after)) {
        layout.refusal = "The data file pattern '" + format + "' of '" + header +
                         "' is not a file name with one number in it.";
        return;
    }
    if (count > MAX_DATA_FILES) {
        layout.refusal = "'" + header + "' names " + std::to_string(count) +
                         " data files, more than the " + std::to_string(MAX_DATA_FILES) +
                         " this program reads.";
        return;
    }
    for (std::uint64_t i = 0; i < count; ++i)
        layout.dataFiles.push_back(
            beside(header, numberedName(before, conversion, after, first + (long long)i * step)));
}

// NRRD's "data file: <format> <min> <max> <step> [<subdim>]": the files from min to max by
// step, as many as the sizes call for, each holding a part of `subdim` axes.
void nrrdPattern(DataLayout& layout, const std::string& header, const std::string& value,
                 const std::vector<std::uint64_t>& sizes)
{
    const std::vector<std::string> w = words(value);
    long long min = 0, max = 0, step = 0, subdim = 0;
    const std::string bad = "The data file pattern of '" + header + "' ('" + value +
                            "') does not give its files' first and last number and a step.";
    if (w.size() < 4 || !wholeNumber(w[1], false, min) || !wholeNumber(w[2], false, max) ||
        !wholeNumber(w[3], false, step) || step == 0 || (max - min) / step < 0) {
        layout.refusal = bad;
        return;
    }
    const std::uint64_t count = std::uint64_t((max - min) / step) + 1;
    const long long dim = (long long)sizes.size();
    if (w.size() >= 5 && (!wholeNumber(w[4], false, subdim) || subdim < 1 || subdim > dim)) {
        layout.refusal = "The data file pattern of '" + header + "' ('" + value +
                         "') gives files of " + w[4] + " axes, not 1 to " + std::to_string(dim) +
                         ".";
        return;
    }
    if (w.size() < 5)
        subdim = dim - 1;
    // As the toolkit counts them: one file for each part of `subdim` axes; or, with as many
    // axes as the image, a divisor of the slices along its last axis.
    if (!sizes.empty()) {
        std::uint64_t parts = 0;
        const std::uint64_t last = sizes.back();
        const bool fits =
            subdim < dim
                ? product(sizes, std::size_t(subdim), sizes.size(), 1, parts) && parts == count
                : count <= last && last % count == 0;
        if (!fits) {
            layout.refusal = "The data file pattern of '" + header + "' names " +
                             std::to_string(count) + " files, not " +
                             (subdim < dim ? "the " + std::to_string(parts) + " its sizes call for."
                                           : "a divisor of the " + std::to_string(last) +
                                                 " slices along its last axis.");
            return;
        }
    }
    expandPattern(layout, header, w[0], min, step, count);
}

bool parseNrrd(const std::string& text, const std::string& path, DataLayout& layout)
{
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    std::map<std::string, std::string> fields;
    std::uint64_t consumed = line.size() + 1;
    bool ended = false, list = false;
    while (std::getline(in, line)) {
        consumed += line.size() + 1;
        if (trim(line).empty()) {
            ended = true;
            break;
        }
        if (line[0] == '#')
            continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string key = lower(trim(line.substr(0, colon)));
        std::string value = line.substr(colon + 1);
        if (!value.empty() && value[0] == '=')
            value.erase(0, 1);
        if (key == "datafile")
            key = "data file";
        fields[key] = trim(value);
        // "LIST" takes the following lines as file names, up to an empty line.
        if (key == "data file" && fields[key].rfind("LIST", 0) == 0) {
            list = true;
            layout.several = true;
            while (std::getline(in, line) && !trim(line).empty())
                layout.dataFiles.push_back(beside(path, trim(line)));
            break;
        }
    }
    const std::string encoding = lower(fields["encoding"]);
    layout.encoded = !(encoding == "raw" || encoding.empty());
    layout.compressed =
        encoding == "gzip" || encoding == "gz" || encoding == "bzip2" || encoding == "bz2";
    std::vector<std::uint64_t> sizes;
    if (!sizesOf(fields["sizes"], sizes))
        sizes.clear();
    announce(layout, sizes, nrrdTypeBytes(fields["type"]));
    const auto file = fields.find("data file");
    if (list) {
        // named above
    } else if (file == fields.end()) {
        layout.dataFiles = {path};
        layout.dataStart = ended ? consumed : 0;
    } else if (isNrrdPattern(file->second)) {
        layout.several = true;
        nrrdPattern(layout, path, file->second, sizes);
    } else {
        // One file, named by the whole value (spaces and all), as the toolkit takes it.
        layout.dataFiles = {beside(path, file->second)};
    }
    if (fields.count("byte skip") || fields.count("byteskip") || fields.count("line skip") ||
        fields.count("lineskip"))
        layout.skipped = true;
    return true;
}

// MetaImage's "ElementDataFile = <format> [<min> [<max> [<step>]]]", read as the toolkit reads
// it: from 1 (or min) by 1, as many files as slices along the last axis (or up to max, by
// (max - min) / slices, or by step), at most as many as those slices.
void metaPattern(DataLayout& layout, const std::string& header, const std::string& value,
                 const std::vector<std::uint64_t>& sizes)
{
    std::vector<std::string> w = words(value);
    std::string format = w.empty() ? value : w[0];
    if (w.size() >= 5) {
        // A name with spaces: the last three words are the numbers.
        format = w[0];
        for (std::size_t i = 1; i + 3 < w.size(); ++i)
            format += " " + w[i];
        w = {format, w[w.size() - 3], w[w.size() - 2], w[w.size() - 1]};
    }
    const long long slices =
        sizes.empty()
            ? 1
            : (long long)std::min<std::uint64_t>(sizes.back(), std::numeric_limits<int>::max());
    long long min = 1, max = slices, step = 1;
    bool numbers = true;
    if (w.size() >= 2 && (numbers = wholeNumber(w[1], true, min)))
        max = min + slices - 1;
    if (numbers && w.size() >= 3 && (numbers = wholeNumber(w[2], true, max)))
        step = (max - min) / slices;
    if (numbers && w.size() >= 4)
        numbers = wholeNumber(w[3], true, step);
    if (!numbers || step <= 0 || max < min) {
        layout.refusal = "The data file pattern of '" + header + "' ('" + value +
                         "') does not give its files' first and last number and a step.";
        return;
    }
    const std::uint64_t count =
        std::min<std::uint64_t>(std::uint64_t((max - min) / step) + 1, std::uint64_t(slices));
    expandPattern(layout, header, format, min, step, count);
}

bool parseMeta(const std::string& text, const std::string& path, DataLayout& layout)
{
    std::istringstream in(text);
    std::string line;
    std::map<std::string, std::string> fields;
    std::uint64_t consumed = 0;
    bool found = false;
    while (std::getline(in, line)) {
        consumed += line.size() + 1;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = trim(line.substr(0, equals));
        fields[key] = trim(line.substr(equals + 1));
        if (key == "ElementDataFile") {
            found = true;
            break;
        }
    }
    if (!found || (!fields.count("NDims") && !fields.count("DimSize")))
        return false;
    const std::string& name = fields["ElementDataFile"];
    layout.compressed = lower(fields["CompressedData"]) == "true";
    layout.encoded = layout.compressed || lower(fields["BinaryData"]) == "false";
    std::vector<std::uint64_t> sizes, channels;
    if (!sizesOf(fields["DimSize"], sizes))
        sizes.clear();
    std::uint64_t perValue = metaTypeBytes(fields["ElementType"]);
    if (fields.count("ElementNumberOfChannels") &&
        sizesOf(fields["ElementNumberOfChannels"], channels) &&
        !product(channels, 0, 1, perValue, perValue))
        layout.oversized = true;
    announce(layout, sizes, perValue);
    if (lower(name) == "local") {
        layout.dataFiles = {path};
        layout.dataStart = consumed;
    } else if (name.rfind("LIST", 0) == 0) {
        layout.several = true;
        while (std::getline(in, line))
            if (!trim(line).empty())
                layout.dataFiles.push_back(beside(path, trim(line)));
    } else if (name.find('%') != std::string::npos) {
        layout.several = true;
        metaPattern(layout, path, name, sizes);
    } else {
        layout.dataFiles = {beside(path, name)};
    }
    if (fields.count("HeaderSize") && fields["HeaderSize"] != "0")
        layout.skipped = true;
    return true;
}

} // namespace

bool parseDataLayout(const std::string& text, const std::string& path, DataLayout& layout)
{
    layout = DataLayout();
    if (text.rfind("NRRD000", 0) == 0)
        return parseNrrd(text, path, layout);
    return parseMeta(text, path, layout);
}

std::string refuseDetachedData(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text(MAX_HEADER_TEXT, '\0');
    in.read(&text[0], std::streamsize(text.size()));
    text.resize(std::size_t(in.gcount()));
    DataLayout layout;
    if (!parseDataLayout(text, path, layout))
        return std::string();
    if (layout.oversized)
        return SIZES_CANNOT_BE_HELD;
    if (!layout.refusal.empty())
        return layout.refusal;
    if (layout.dataFiles.size() > MAX_DATA_FILES)
        return "'" + path + "' names " + std::to_string(layout.dataFiles.size()) +
               " data files, more than the " + std::to_string(MAX_DATA_FILES) +
               " this program reads.";
    if (layout.dataFiles.empty())
        return "'" + path + "' names no data file.";
    // Every file, before the toolkit opens any: a FIFO among them would block its read.
    std::uint64_t held = 0;
    const bool attached = layout.dataFiles.size() == 1 && layout.dataFiles[0] == path;
    for (const std::string& file : layout.dataFiles) {
        const std::string reason = refuseUnlessReadableFile(file);
        if (!reason.empty())
            return "The data file " + reason;
        held += regularFileSize(file);
    }
    if (attached)
        held = held > layout.dataStart ? held - layout.dataStart : 0;
    if (layout.compressed && layout.bytes && beyondCompression(layout.bytes, held))
        return compressionRefusal(path, layout.bytes, held);
    if (!layout.encoded && !layout.skipped && layout.bytes && held < layout.bytes) {
        if (layout.several)
            return "The " + std::to_string(layout.dataFiles.size()) + " data files of '" + path +
                   "' hold " + std::to_string(held) + " of the " + std::to_string(layout.bytes) +
                   " bytes of image data its header announces.";
        return "'" + layout.dataFiles[0] + "' ends after " + std::to_string(held) + " of the " +
               std::to_string(layout.bytes) + " bytes of image data its header announces.";
    }
    return std::string();
}
