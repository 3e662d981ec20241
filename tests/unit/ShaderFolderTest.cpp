/*
 * Builds throwaway folders under the system temp directory and checks which folder shaderFolderFor
 * and presetFolderFor pick from a working folder and an executable folder, then checks that
 * executableFolder finds the test program. A working folder with vertex.sh and fragment.sh as
 * files gives "", a prefix meaning the working folder itself; failing that, an executable folder
 * holding both gives its path with a trailing slash; otherwise "" again. Presets follow the same
 * pattern, with "presets" for the working folder and the program's path plus "/presets" as the
 * fallback.
 */
#include "../../app/ShaderFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(ShaderFolder, WorkingPairWinsElseThePairBesideTheProgram)
{
    // Folders holding both files, one of them, or none.
    const fs::path root =
        fs::temp_directory_path() / ("nimbara-shaders-" + std::to_string(getpid()));
    for (const char* folder : {"both", "vertexOnly", "none", "program"})
        fs::create_directories(root / folder);
    for (const char* file : {"both/vertex.sh", "both/fragment.sh", "vertexOnly/vertex.sh",
                             "program/vertex.sh", "program/fragment.sh"})
        std::ofstream(root / file) << "#version 120\n";
    // With fragment.sh a directory, "none" is unusable as the executable folder, so the rows
    // beside it fall back to "".
    fs::create_directory(root / "none/fragment.sh"); // a folder is no shader source

    const std::string program = (root / "program").string();
    const std::string bare = (root / "none").string();
    struct Row {
        const char* working;
        std::string executable;
        std::string folder;
    };
    const Row rows[] = {{"both", program, ""},
                        {"vertexOnly", program, program + "/"},
                        {"none", program, program + "/"},
                        {"both", bare, ""},
                        {"none", bare, ""},
                        {"none", "", ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.working << " beside " << row.executable);
        EXPECT_EQ(shaderFolderFor((root / row.working).string(), row.executable), row.folder);
    }
    fs::remove_all(root);
}

TEST(ShaderFolder, WorkingPresetsWinElseThoseBesideTheProgram)
{
    const fs::path root =
        fs::temp_directory_path() / ("nimbara-presets-" + std::to_string(getpid()));
    for (const char* folder : {"working/presets", "program/presets", "bare"})
        fs::create_directories(root / folder);
    // A file named presets in "bare" must not count, so the third row falls through to the default
    // "presets".
    std::ofstream(root / "bare/presets") << "a file is no folder";
    const std::string program = (root / "program").string();
    struct Row {
        const char* working;
        std::string executable;
        std::string folder;
    };
    const Row rows[] = {{"working", program, "presets"},
                        {"bare", program, program + "/presets"},
                        {"bare", (root / "bare").string(), "presets"},
                        {"bare", "", "presets"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.working << " beside " << row.executable);
        EXPECT_EQ(presetFolderFor((root / row.working).string(), row.executable), row.folder);
    }
    fs::remove_all(root);
}

TEST(ShaderFolder, ExecutableFolderHoldsTheRunningProgram)
{
    const std::string folder = executableFolder();
    ASSERT_FALSE(folder.empty());
    // The test binary is expected to be named nimbara_unit_tests.
    EXPECT_TRUE(fs::exists(fs::path(folder) / "nimbara_unit_tests"));
}
