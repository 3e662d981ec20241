// Writing files so that a failure leaves the file under their name as it was.
#include "../../core/SafeFile.h"
#include "../SmallFileSystem.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class SafeFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(::testing::TempDir()) /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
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
    int entries() const
    {
        return int(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    // What a folder holds: each entry's bytes (their count and start, when many) or, for a
    // link, "-> " and where it points.
    static std::map<std::string, std::string> snapshot(const fs::path& folder)
    {
        std::map<std::string, std::string> held;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::string& shown = held[entry.path().filename().string()];
            if (fs::is_symlink(entry.symlink_status())) {
                shown = "-> " + fs::read_symlink(entry.path()).string();
                continue;
            }
            shown = contents(entry.path().string());
            if (shown.size() > 32)
                shown = std::to_string(shown.size()) + " bytes: " + shown.substr(0, 16) + "...";
        }
        return held;
    }
    static mode_t mode(const std::string& file)
    {
        struct stat info;
        stat(file.c_str(), &info);
        return info.st_mode & 07777;
    }

    fs::path folder;
    mode_t savedMask = 0;
};

std::vector<std::uint8_t> bytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

const std::error_code NONE;

// Files of this process cannot grow past `limit` bytes while it lives: a write beyond fails
// half-way (EFBIG), as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small = {limit, m_saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, SIG_DFL);
    }

private:
    rlimit m_saved = {};
};

const std::error_code TOO_LARGE = std::make_error_code(std::errc::file_too_large);

} // namespace

TEST_F(SafeFile, NewNamesOnlyWhereNoneExists)
{
    EXPECT_EQ(writeFileSafely(path("a.png"), false, bytes("picture")), NONE);
    EXPECT_EQ(contents(path("a.png")), "picture");
    EXPECT_EQ(mode(path("a.png")), mode_t(0644)); // as any new file under umask 022
    // Taken: the write fails and the file stays; a dangling link takes a name as well.
    EXPECT_EQ(writeFileSafely(path("a.png"), false, bytes("other")),
              std::make_error_code(std::errc::file_exists));
    EXPECT_EQ(contents(path("a.png")), "picture");
    fs::create_symlink("gone.png", path("d.png"));
    EXPECT_EQ(writeFileSafely(path("d.png"), false, bytes("picture")),
              std::make_error_code(std::errc::file_exists));
    EXPECT_TRUE(fs::is_symlink(path("d.png")));
    EXPECT_FALSE(fs::exists(path("gone.png")));
    // Failed half-way: nothing under the name.
    {
        const FileSizeLimit limit(3);
        EXPECT_EQ(writeFileSafely(path("b.png"), false, bytes("picture")), TOO_LARGE);
    }
    EXPECT_FALSE(fs::exists(path("b.png")));
    EXPECT_EQ(entries(), 2); // no new file left behind
    EXPECT_EQ(writeFileSafely(path("missing/c.png"), false, bytes("picture")),
              std::make_error_code(std::errc::no_such_file_or_directory));
}

TEST_F(SafeFile, ReplacingKeepsTheOldFileUntilTheNewIsComplete)
{
    put(path("f.tff"), "old");
    chmod(path("f.tff").c_str(), 0664);
    {
        const FileSizeLimit limit(6);
        EXPECT_EQ(writeFileSafely(path("f.tff"), true, bytes("new contents")), TOO_LARGE);
    }
    EXPECT_EQ(contents(path("f.tff")), "old");
    EXPECT_EQ(writeFileSafely(path("f.tff"), true, bytes("new contents")), NONE);
    EXPECT_EQ(contents(path("f.tff")), "new contents");
    EXPECT_EQ(mode(path("f.tff")), mode_t(0664)); // a shared file stays shared
    EXPECT_EQ(entries(), 1);
}

TEST_F(SafeFile, NamesOfTheLongestLengthsAreWrittenAndReplaced)
{
    // 250 bytes, and 255, the most a name may have: the new file beside them must fit too.
    for (const std::size_t length : {250, 255}) {
        const std::string name = path((std::string(length - 4, 'n') + ".tff").c_str());
        SCOPED_TRACE(length);
        EXPECT_EQ(writeFileSafely(name, false, bytes("first")), NONE);
        EXPECT_EQ(writeFileSafely(name, true, bytes("second")), NONE);
        EXPECT_EQ(contents(name), "second");
    }
    EXPECT_EQ(entries(), 2);
}

TEST_F(SafeFile, ALinkStaysALinkAndItsTargetIsReplaced)
{
    fs::create_directories(folder / "shared");
    put(path("shared/curve.tff"), "old");
    chmod(path("shared/curve.tff").c_str(), 0644);
    fs::create_symlink(fs::path("shared") / "curve.tff", path("link.tff"));
    fs::create_symlink("link.tff", path("link2.tff")); // a link to the link
    EXPECT_EQ(writeFileSafely(path("link2.tff"), true, bytes("new")), NONE);
    EXPECT_TRUE(fs::is_symlink(path("link.tff")));
    EXPECT_TRUE(fs::is_symlink(path("link2.tff")));
    EXPECT_EQ(contents(path("shared/curve.tff")), "new");
    EXPECT_EQ(mode(path("shared/curve.tff")), mode_t(0644));
    EXPECT_EQ(entries(), 3);
    EXPECT_EQ(
        int(std::distance(fs::directory_iterator(folder / "shared"), fs::directory_iterator())), 1);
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
    // No room for the new bytes: refused before the first is written.
    {
        const FileSizeLimit limit(16);
        EXPECT_EQ(writeFileSafely(path("locked/curve.tff"), true, bytes("much longer contents")),
                  TOO_LARGE);
    }
    EXPECT_EQ(contents(path("locked/curve.tff")), "old contents");
    EXPECT_EQ(writeFileSafely(path("locked/curve.tff"), true, bytes("new")), NONE);
    EXPECT_EQ(contents(path("locked/curve.tff")), "new");
    EXPECT_EQ(mode(path("locked/curve.tff")), mode_t(0640));
    // A new name cannot be made there at all.
    EXPECT_NE(writeFileSafely(path("locked/other.tff"), true, bytes("new")), NONE);
    EXPECT_FALSE(fs::exists(path("locked/other.tff")));
}

TEST_F(SafeFile, OnAFullFileSystemAFailedSaveChangesNothing)
{
    SmallFileSystem small(folder.string(), 64 * 1024);
    if (!small.mounted())
        GTEST_SKIP() << small.whyNot();
    // A 21-byte file in a folder that takes new files and in one that does not, a dangling
    // link; new contents longer than a block of the file system.
    for (const char* sub : {"open", "locked"}) {
        fs::create_directories(folder / sub);
        put(path(sub) + "/curve.tff", "21 bytes of old data.");
    }
    fs::create_symlink("target.tff", path("open/link.tff"));
    const std::string newer(10000, 'n');
    const LockedFolder lock(folder / "locked");
    if (!lock.locked())
        GTEST_SKIP() << "this file system cannot lock a folder";
    const std::string names[] = {"open/curve.tff", "locked/curve.tff", "open/link.tff"};

    ASSERT_TRUE(small.fill());
    const auto open = snapshot(folder / "open"), locked = snapshot(folder / "locked");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(writeFileSafely(path(name.c_str()), true, bytes(newer)),
                  std::make_error_code(std::errc::no_space_on_device));
        EXPECT_EQ(snapshot(folder / "open"), open);
        EXPECT_EQ(snapshot(folder / "locked"), locked);
    }

    // With room, each save goes through; the link still points where it did.
    small.makeRoom();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(writeFileSafely(path(name.c_str()), true, bytes(newer)), NONE);
        EXPECT_EQ(contents(path(name.c_str())), newer);
    }
    ASSERT_TRUE(fs::is_symlink(path("open/link.tff")));
    EXPECT_EQ(fs::read_symlink(path("open/link.tff")), "target.tff");
    EXPECT_EQ(contents(path("open/target.tff")), newer);
}
