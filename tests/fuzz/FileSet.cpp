// The fuzz input as files; see FileSet.h.
#include "FileSet.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace {

// The low four bits index the sixteen entries of FILE_EXTENSIONS, so every byte chooses one; bit 4
// counts only in the input's first byte.
const unsigned EXTENSION_BITS = 0x0F;
const unsigned OPEN_FOLDER_BIT = 0x10;

// "input" and the extension, or "input<k>" and it when that name is taken.
std::string nameOf(unsigned choice, std::size_t k, std::set<std::string>& taken)
{
    const std::string extension = FILE_EXTENSIONS[choice & EXTENSION_BITS];
    std::string name = "input" + extension;
    // The second file with the same extension at k = 2 is named "input2" plus it, e.g. "input.hdr"
    // then "input2.hdr".
    if (!taken.insert(name).second) {
        name = "input" + std::to_string(k) + extension;
        taken.insert(name);
    }
    return name;
}

unsigned choiceOf(const std::string& extension)
{
    const auto found = std::find(FILE_EXTENSIONS.begin(), FILE_EXTENSIONS.end(), extension);
    if (found == FILE_EXTENSIONS.end())
        throw std::invalid_argument("no file extension '" + extension + "' to choose");
    return unsigned(found - FILE_EXTENSIONS.begin());
}

} // namespace

FileSet splitFileSet(const std::string& input)
{
    FileSet set;
    // An empty input reads as choice 0 and not a folder, and the loop below still yields one empty
    // file, so files is never empty.
    const unsigned first = input.empty() ? 0u : static_cast<unsigned char>(input[0]);
    set.openFolder = (first & OPEN_FOLDER_BIT) != 0;
    std::set<std::string> taken;
    std::size_t at = input.empty() ? 0 : 1;
    for (std::size_t k = 0;; ++k) {
        // Without a further separator find gives npos, clamped to the end, so the last file runs
        // to the input's end and the loop stops.
        const std::size_t end = std::min(input.find(FILE_SEPARATOR, at), input.size());
        std::string bytes = input.substr(at, end - at);
        unsigned choice = first;
        // The first file's choosing byte is the input's first byte, skipped above; each later file
        // consumes its own leading byte, an empty file choosing 0.
        if (k > 0) {
            choice = bytes.empty() ? 0u : static_cast<unsigned char>(bytes[0]);
            bytes.erase(0, 1);
        }
        set.files.push_back({nameOf(choice, k, taken), bytes});
        if (end == input.size())
            break;
        at = end + FILE_SEPARATOR.size();
    }
    return set;
}

std::string joinFileSet(const std::vector<std::pair<std::string, std::string>>& extensionAndBytes,
                        bool openFolder)
{
    std::string input;
    for (std::size_t k = 0; k < extensionAndBytes.size(); ++k) {
        // choiceOf throws for an extension not in FILE_EXTENSIONS.
        const unsigned choice = choiceOf(extensionAndBytes[k].first);
        if (k == 0)
            input += char(choice | (openFolder ? OPEN_FOLDER_BIT : 0u));
        else
            input += FILE_SEPARATOR + char(choice);
        input += extensionAndBytes[k].second;
    }
    return input;
}
