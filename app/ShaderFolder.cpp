// The folders of the installed files: the working directory's, else the ones beside the
// executable.
#include "ShaderFolder.h"

#include <filesystem>

namespace {

const char* const PRESET_FOLDER = "presets";

bool holdsShaderPair(const std::filesystem::path& folder)
{
    std::error_code error;
    return std::filesystem::is_regular_file(folder / "vertex.sh", error) &&
           std::filesystem::is_regular_file(folder / "fragment.sh", error);
}

bool holdsPresetFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    return std::filesystem::is_directory(folder / PRESET_FOLDER, error);
}

// "" when the working folder has what `holds` looks for, else the executable's folder with a
// '/' when that has it, else "" again.
template <typename Holds>
std::string installedFolderFor(const std::string& workingFolder,
                               const std::string& executableFolder, Holds holds)
{
    if (holds(workingFolder) || executableFolder.empty() || !holds(executableFolder))
        return "";
    return executableFolder + "/";
}

} // namespace

std::string shaderFolderFor(const std::string& workingFolder, const std::string& executableFolder)
{
    return installedFolderFor(workingFolder, executableFolder, holdsShaderPair);
}

std::string presetFolderFor(const std::string& workingFolder, const std::string& executableFolder)
{
    return installedFolderFor(workingFolder, executableFolder, holdsPresetFolder) + PRESET_FOLDER;
}

std::string executableFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.parent_path().string();
}
