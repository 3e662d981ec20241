#pragma once
// Where the files installed beside the program are read from: the shader pair "vertex.sh" and
// "fragment.sh", and the "presets" folder. The working directory's wins; without it, the one
// beside the executable (the build folder has copies), so that the program draws and offers
// its presets when started from any folder.
#include <string>

// "" (the working directory) when workingFolder holds both files; else executableFolder with
// a '/' added when that folder holds both; else "" again, so that the missing files are
// reported by their plain names.
std::string shaderFolderFor(const std::string& workingFolder, const std::string& executableFolder);

// The "presets" folder of workingFolder when it has one, else the one beside the executable
// when that exists, else "presets" again, so that the missing folder is reported by its name.
std::string presetFolderFor(const std::string& workingFolder, const std::string& executableFolder);

// The folder of the running executable, from /proc/self/exe; empty when it cannot be read.
std::string executableFolder();
