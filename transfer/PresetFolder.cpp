// Reading a folder of presets; see PresetFolder.h.
#include "PresetFolder.h"

#include "../core/Console.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

const char* const PRESET_EXTENSION = ".preset";

} // namespace

std::vector<Preset> readPresetFolder(const std::string& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The loop ends at the first error; increment(error) reports a failure instead of throwing,
    // and a folder that cannot be opened sets error before the body runs even once.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        // typeError is not checked: an entry whose type cannot be read counts as not a regular
        // file and is skipped.
        if (it->path().extension() == PRESET_EXTENSION && it->is_regular_file(typeError))
            files.push_back(it->path());
    }
    // An error part way through discards the files already found.
    if (error) {
        printErrorLine("No presets: the folder '" + folder + "' cannot be read (" +
                       error.message() + ").");
        return {};
    }
    // The iterator's order is unspecified, so the paths are sorted; all share the folder, so this
    // is the order of the file names.
    std::sort(files.begin(), files.end());

    std::vector<Preset> presets;
    for (const std::filesystem::path& path : files) {
        std::ifstream in(path);
        Preset preset;
        PresetError refusal;
        if (!in) {
            refusal.reason = "it cannot be opened";
        } else if (parsePreset(in, path.stem().string(), preset, refusal)) {
            presets.push_back(preset);
            continue;
        }
        const std::string where = refusal.line > 0 ? ", line " + std::to_string(refusal.line) : "";
        printErrorLine("Preset file '" + path.string() + "'" + where + ": " + refusal.reason +
                       "; it is left out of the list.");
    }
    return presets;
}
