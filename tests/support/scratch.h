// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scratch folders for tests of the file system, and the child processes they run in.

#include "support/child_process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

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

}  // namespace vexilo::test
