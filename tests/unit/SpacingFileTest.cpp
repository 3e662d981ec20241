// The companion ".ini" next to a data file: where it is looked for and what is read from it.
#include "../../volume/SpacingFile.h"
#include "../../volume/Volume.h"
#include "ConsoleCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(SpacingFile, CompanionPathDropsTheExtension)
{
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
    const std::string full = writeTempFile("full.ini", "[DatFile]\n"
                                                       "oldDat Spacing X = 0.5\n"
                                                       "oldDat Spacing Y=0.75\n"
                                                       "oldDat Spacing Z = 2\n");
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
    writeTempFile("companion/head.ini", "[DatFile]\noldDat Spacing Z=1.5\n");
    const std::string data = writeTempFile("companion/head.dat", std::string("\1\0\1\0\1\0\7\0", 8));
    Volume volume;
    ConsoleCapture console;
    volume.load(data);
    EXPECT_EQ(volume.getSpacing().x, "1.0");
    EXPECT_EQ(volume.getSpacing().z, "1.5");
}
