// Writing files so that a failure leaves nothing half-written under their name.
#include "../../core/SafeFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class SafeFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(::testing::TempDir()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        savedMask = umask(022);
    }
    void TearDown() override
    {
        umask(savedMask);
        fs::remove_all(folder);
    }

    std::string path(const char* name) const { return (folder / name).string(); }
    static std::string contents(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void put(const std::string& file, const std::string& text)
    {
        std::ofstream(file, std::ios::binary) << text;
    }
    int entries() const { return int(std::distance(fs::directory_iterator(folder), fs::directory_iterator())); }
    static mode_t mode(const std::string& file)
    {
        struct stat info;
        stat(file.c_str(), &info);
        return info.st_mode & 07777;
    }

    fs::path folder;
    mode_t savedMask = 0;
};

// Writes the text; `complete` false stops half-way with a failure, as a full disk would.
std::function<bool(std::FILE*)> writer(const std::string& text, bool complete = true)
{
    return [text, complete](std::FILE* file) {
        std::fputs(text.substr(0, complete ? text.size() : text.size() / 2).c_str(), file);
        return complete;
    };
}

} // namespace

TEST_F(SafeFile, NewNamesOnlyWhereNoneExists)
{
    EXPECT_TRUE(writeFileSafely(path("a.png"), false, writer("picture")));
    EXPECT_EQ(contents(path("a.png")), "picture");
    EXPECT_EQ(mode(path("a.png")), mode_t(0644)); // as any new file under umask 022
    // Taken: the write fails and the file stays.
    EXPECT_FALSE(writeFileSafely(path("a.png"), false, writer("other")));
    EXPECT_EQ(contents(path("a.png")), "picture");
    // Failed half-way: nothing under the name.
    EXPECT_FALSE(writeFileSafely(path("b.png"), false, writer("picture", false)));
    EXPECT_FALSE(fs::exists(path("b.png")));
    EXPECT_EQ(entries(), 1); // no new file left behind
    EXPECT_FALSE(writeFileSafely(path("missing/c.png"), false, writer("picture")));
}

TEST_F(SafeFile, ReplacingKeepsTheOldFileUntilTheNewIsComplete)
{
    put(path("f.tff"), "old");
    chmod(path("f.tff").c_str(), 0664);
    EXPECT_FALSE(writeFileSafely(path("f.tff"), true, writer("new contents", false)));
    EXPECT_EQ(contents(path("f.tff")), "old");
    EXPECT_TRUE(writeFileSafely(path("f.tff"), true, writer("new contents")));
    EXPECT_EQ(contents(path("f.tff")), "new contents");
    EXPECT_EQ(mode(path("f.tff")), mode_t(0664)); // a shared file stays shared
    EXPECT_EQ(entries(), 1);
}
