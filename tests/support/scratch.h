// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scratch folders and child processes for tests of the file system.

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace vexilo::test {

// A fresh folder that any user may enter and write, removed with its contents.
class TempDir {
public:
    explicit TempDir(const char *prefix = "vexilo")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        std::filesystem::permissions(path_, std::filesystem::perms::all);
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &path() const { return path_; }
    std::filesystem::path operator/(const char *name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The whole content of a file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the file hold exactly bytes; a failing write fails the test.
inline void WriteFile(const std::filesystem::path &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// Runs body in a child process and gives its exit status, or 128 + the signal
// that ended it (-1 when no child could be made). The child's alarm ends a call
// that never returns, so that such a fault fails the test instead of hanging it.
inline int StatusOfChild(const std::function<int()> &body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        ::alarm(60);
        int status = 1;
        try {
            status = body();
        } catch (...) {
            status = 2;
        }
        ::_exit(status);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// An open descriptor, closed with the object.
struct FileDescriptorForTest {
    explicit FileDescriptorForTest(int descriptor) : fd(descriptor) {}
    ~FileDescriptorForTest()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FileDescriptorForTest(const FileDescriptorForTest &) = delete;
    FileDescriptorForTest &operator=(const FileDescriptorForTest &) = delete;
    int fd;
};

// In a child process run as root: becomes user `uid` with primary group `gid`
// and the supplementary `groups`, for good. False when that fails.
inline bool BecomeUser(uid_t uid, gid_t gid, const std::vector<gid_t> &groups = {})
{
    return ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
}

}  // namespace vexilo::test
