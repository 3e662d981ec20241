// Writing files so that a failure leaves nothing half-written under their name.
#include "../../core/SafeFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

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

TEST_F(SafeFile, ALinkStaysALinkAndItsTargetIsReplaced)
{
    fs::create_directories(folder / "shared");
    put(path("shared/curve.tff"), "old");
    chmod(path("shared/curve.tff").c_str(), 0644);
    fs::create_symlink(fs::path("shared") / "curve.tff", path("link.tff"));
    fs::create_symlink("link.tff", path("link2.tff")); // a link to the link
    EXPECT_TRUE(writeFileSafely(path("link2.tff"), true, writer("new")));
    EXPECT_TRUE(fs::is_symlink(path("link.tff")));
    EXPECT_TRUE(fs::is_symlink(path("link2.tff")));
    EXPECT_EQ(contents(path("shared/curve.tff")), "new");
    EXPECT_EQ(mode(path("shared/curve.tff")), mode_t(0644));
    EXPECT_EQ(entries(), 3);
    EXPECT_EQ(int(std::distance(fs::directory_iterator(folder / "shared"), fs::directory_iterator())),
              1);
}

namespace {

// Makes a folder refuse new entries (immutable for root, who may write any folder; without
// write permission otherwise) and gives it back when it goes.
class LockedFolder {
public:
    explicit LockedFolder(const fs::path& folder) : m_folder(folder)
    {
        if (geteuid() != 0) {
            m_locked = chmod(folder.c_str(), 0555) == 0;
            return;
        }
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            m_locked = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            close(fd);
    }
    ~LockedFolder()
    {
        if (geteuid() != 0) {
            chmod(m_folder.c_str(), 0755);
            return;
        }
        const int fd = open(m_folder.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            close(fd);
    }
    bool locked() const { return m_locked; }

private:
    fs::path m_folder;
    bool m_locked = false;
};

} // namespace

TEST_F(SafeFile, AFolderThatTakesNoNewFileGetsTheFileRewrittenInPlace)
{
    fs::create_directories(folder / "locked");
    put(path("locked/curve.tff"), "old contents");
    chmod(path("locked/curve.tff").c_str(), 0640);
    const LockedFolder lock(folder / "locked");
    if (!lock.locked())
        GTEST_SKIP() << "this file system cannot lock a folder";
    EXPECT_TRUE(writeFileSafely(path("locked/curve.tff"), true, writer("new")));
    EXPECT_EQ(contents(path("locked/curve.tff")), "new");
    EXPECT_EQ(mode(path("locked/curve.tff")), mode_t(0640));
    // A new name cannot be made there at all.
    EXPECT_FALSE(writeFileSafely(path("locked/other.tff"), true, writer("new")));
    EXPECT_FALSE(fs::exists(path("locked/other.tff")));
}
