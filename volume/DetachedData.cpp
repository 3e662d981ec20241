// Screening the data files of NRRD and MetaImage headers; see DetachedData.h.
#include "DetachedData.h"

#include "../core/RegularFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

const std::size_t MAX_HEADER_TEXT = 1 << 20; // headers are read up to this many bytes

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

// Product of the whitespace-separated sizes; 0 when one is not a positive number.
std::uint64_t product(const std::string& sizes)
{
    std::istringstream in(sizes);
    std::uint64_t total = 1;
    long long n = 0;
    bool any = false;
    while (in >> n) {
        if (n <= 0 || total > UINT64_MAX / std::uint64_t(n))
            return 0;
        total *= std::uint64_t(n);
        any = true;
    }
    return any ? total : 0;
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

bool parseNrrd(const std::string& text, const std::string& path, DataLayout& layout)
{
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    std::map<std::string, std::string> fields;
    std::uint64_t consumed = line.size() + 1;
    bool ended = false;
    std::string dataLine;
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
        const std::string key = lower(trim(line.substr(0, colon)));
        std::string value = line.substr(colon + 1);
        if (!value.empty() && value[0] == '=')
            value.erase(0, 1);
        fields[key] = trim(value);
        if (key == "data file" || key == "datafile") {
            // "LIST" takes the following lines as file names.
            if (lower(fields[key]).rfind("list", 0) == 0) {
                layout.several = true;
                if (std::getline(in, line))
                    layout.firstListed = beside(path, trim(line));
                break;
            }
        }
    }
    const std::string encoding = lower(fields["encoding"]);
    layout.compressed = !(encoding == "raw" || encoding.empty());
    const std::uint64_t perValue = nrrdTypeBytes(fields["type"]);
    layout.bytes = perValue * product(fields["sizes"]);
    const auto file = fields.find("data file") != fields.end() ? fields.find("data file")
                                                               : fields.find("datafile");
    if (file != fields.end() && !layout.several) {
        // A pattern ("name%03d.raw 1 10 1") names several files.
        layout.several = file->second.find('%') != std::string::npos;
        layout.dataFile = beside(path, file->second.substr(0, file->second.find(' ')));
        if (layout.several) {
            layout.firstListed = layout.dataFile;
            layout.dataFile.clear();
        }
    } else if (!layout.several) {
        layout.dataFile = path;
        layout.dataStart = ended ? consumed : 0;
    }
    if (fields.count("byte skip") || fields.count("byteskip") || fields.count("line skip") ||
        fields.count("lineskip"))
        layout.bytes = 0; // skipped bytes the text cannot tell: no length check
    return true;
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
    std::uint64_t channels = 1;
    if (fields.count("ElementNumberOfChannels"))
        channels = std::max<std::uint64_t>(1, product(fields["ElementNumberOfChannels"]));
    layout.bytes = metaTypeBytes(fields["ElementType"]) * product(fields["DimSize"]) * channels;
    if (name == "LOCAL") {
        layout.dataFile = path;
        layout.dataStart = consumed;
    } else if (name.rfind("LIST", 0) == 0) {
        layout.several = true;
        if (std::getline(in, line))
            layout.firstListed = beside(path, trim(line));
    } else if (name.find('%') != std::string::npos) {
        layout.several = true;
        layout.firstListed.clear();
    } else {
        layout.dataFile = beside(path, name);
    }
    if (fields.count("HeaderSize") && fields["HeaderSize"] != "0")
        layout.bytes = 0; // skipped bytes: no length check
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
    if (layout.several) {
        if (layout.firstListed.empty())
            return std::string();
        const std::string reason = refuseUnlessRegularFile(layout.firstListed);
        return reason.empty() ? reason : "The data file " + reason;
    }
    std::string reason = refuseUnlessRegularFile(layout.dataFile);
    if (!reason.empty())
        return "The data file " + reason;
    const std::uint64_t size = regularFileSize(layout.dataFile);
    const std::uint64_t held = size > layout.dataStart ? size - layout.dataStart : 0;
    if (!layout.compressed && layout.bytes && held < layout.bytes)
        return "'" + layout.dataFile + "' ends after " + std::to_string(held) + " of the " +
               std::to_string(layout.bytes) + " bytes of image data its header announces.";
    return std::string();
}
