// The shader pair's folder: the working directory's pair, else the one beside the executable.
#include "ShaderFolder.h"

#include <filesystem>

namespace {

bool holdsShaderPair(const std::filesystem::path& folder)
{
    std::error_code error;
    return std::filesystem::is_regular_file(folder / "vertex.sh", error) &&
           std::filesystem::is_regular_file(folder / "fragment.sh", error);
}

} // namespace

std::string shaderFolderFor(const std::string& workingFolder, const std::string& executableFolder)
{
    if (holdsShaderPair(workingFolder) || executableFolder.empty() ||
        !holdsShaderPair(executableFolder))
        return "";
    return executableFolder + "/";
}

std::string executableFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.parent_path().string();
}
