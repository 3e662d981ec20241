#pragma once
// A small file system for tests of full disks: a tmpfs mounted over a folder while the object
// lives (root only), and a filler file that takes all of its free space until given back.
#include <cstddef>
#include <string>

class SmallFileSystem {
public:
    // Mounts `bytes` of tmpfs over the existing folder; see mounted().
    SmallFileSystem(const std::string& folder, std::size_t bytes);
    // Unmounts it; what was written there goes with it.
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    // Whether it is mounted; if not, why (for the message of a skipped test).
    bool mounted() const { return m_mounted; }
    const std::string& whyNot() const { return m_whyNot; }

    // Takes every free byte with a filler file at its top; false if it cannot.
    bool fill();
    // Gives the filler's space back.
    void makeRoom();

private:
    std::string m_folder;
    bool m_mounted = false;
    std::string m_whyNot;
};
