// The companion ".ini" next to a data file: where it is looked for and what is read from it.
#include "../../volume/SpacingFile.h"
#include "../../volume/Volume.h"
#include "../ConsoleCapture.h"

#include <gtest/gtest.h>

#include <array>

#include <filesystem>

// Only the last extension is replaced, in any letter case; a dot in a directory name is no
// extension, so ".ini" is appended there instead.
TEST(SpacingFile, CompanionPathDropsTheExtension)
{
    // A relative data path comes back anchored at the working directory, so the expected value is
    // built from it.
    const std::string cwd = std::filesystem::current_path().string();
    struct Row {
        std::string data, ini;
    };
    const Row rows[] = {
        {"/data/ct/head.dat", "/data/ct/head.ini"},
        {"/data/ct/head.DAT", "/data/ct/head.ini"},
        {"/data/ct/scan.v2.dat", "/data/ct/scan.v2.ini"},
        {"/data/ct.set/head", "/data/ct.set/head.ini"},
        {"head.dat", cwd + "/head.ini"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.data);
        EXPECT_EQ(companionIniPath(row.data), row.ini);
    }
}

TEST(SpacingFile, ValuesFromTheFileOrDefaults)
{
    // The keys are matched with or without spaces around "=".
    const std::string full = writeTempFile("full.ini", "[DatFile]\n"
                                                       "oldDat Spacing X = 0.5\n"
                                                       "oldDat Spacing Y=0.75\n"
                                                       "oldDat Spacing Z = 2\n");
    // Only keys under [DatFile] count: the X under [Other] is ignored and falls back to "1.0",
    // like the missing Z.
    const std::string partial = writeTempFile("partial.ini", "[DatFile]\noldDat Spacing Y=3\n"
                                                             "[Other]\noldDat Spacing X=9\n");
    struct Row {
        std::string path, x, y, z;
    };
    const Row rows[] = {
        {full, "0.5", "0.75", "2"},
        {partial, "1.0", "3", "1.0"},
        {::testing::TempDir() + "absent.ini", "1.0", "1.0", "1.0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // The values stay text here; turning them into numbers is spacingValues' job.
        const Spacing spacing = readSpacing(row.path);
        EXPECT_EQ(spacing.x, row.x);
        EXPECT_EQ(spacing.y, row.y);
        EXPECT_EQ(spacing.z, row.z);
    }
}

TEST(SpacingFile, LoadReadsTheCompanionBesideTheDataFile)
{
    const std::string dir = ::testing::TempDir() + "companion/";
    std::filesystem::create_directories(dir);
    // Only Z is given, so loading "head.dat" must find this file by its companion path and keep
    // 1.0 for X and Y.
    writeTempFile("companion/head.ini", "[DatFile]\noldDat Spacing Z=1.5\n");
    const std::string data =
        writeTempFile("companion/head.dat", std::string("\1\0\1\0\1\0\7\0", 8));
    Volume volume;
    ConsoleCapture console;
    volume.load(data);
    EXPECT_EQ(volume.getSpacing(), (std::array<double, 3>{1.0, 1.0, 1.5}));
    // A readable companion leaves the error stream empty.
    EXPECT_EQ(console.err(), "");
}

TEST(SpacingFile, ValuesThatAreNotPositiveNumbersCountAsOneWithAWarning)
{
    struct Row {
        const char* text;
        double value;
        bool warns;
    };
    // Surrounding spaces and exponents parse, but zero, negatives, trailing units, empty text, inf
    // and nan each fall back to 1.0 and warn.
    const Row rows[] = {{"0.5", 0.5, false}, {" 2 ", 2.0, false}, {"1e-1", 0.1, false},
                        {"0", 1.0, true},    {"-3", 1.0, true},   {"abc", 1.0, true},
                        {"2mm", 1.0, true},  {"", 1.0, true},     {"inf", 1.0, true},
                        {"nan", 1.0, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        Spacing spacing;
        // X and Z keep their defaults, which must convert to 1.0 without a warning.
        spacing.y = row.text;
        ConsoleCapture console;
        const std::array<double, 3> values = spacingValues(spacing, "head.ini");
        EXPECT_EQ(values[0], 1.0);
        EXPECT_DOUBLE_EQ(values[1], row.value);
        EXPECT_EQ(values[2], 1.0);
        EXPECT_EQ(console.err(), row.warns ? "+ Spacing Y '" + std::string(row.text) +
                                                 "' of 'head.ini' is not a positive number: 1.0 "
                                                 "is used.\n"
                                           : "");
    }
}
