#pragma once
// Where the shader pair "vertex.sh" and "fragment.sh" is read from: the working directory's
// pair wins; without one, the pair installed beside the executable (the build folder has a
// copy), so that the program draws when started from any folder.
#include <string>

// "" (the working directory) when workingFolder holds both files; else executableFolder with
// a '/' added when that folder holds both; else "" again, so that the missing files are
// reported by their plain names.
std::string shaderFolderFor(const std::string& workingFolder, const std::string& executableFolder);

// The folder of the running executable, from /proc/self/exe; empty when it cannot be read.
std::string executableFolder();
