#include "storage/whole_file.h"

#include "support/scratch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

namespace vexilo {
namespace {

namespace fs = std::filesystem;
using Step = SaveFailure::Step;
using test::ReadFile;
using test::StatusOfChild;
using test::TempDir;
using test::WriteFile;

// A combination as the window saves it: 178 bytes.
const std::string kCombination = [] {
    std::string text;
    for (int line = 0; line < 9; ++line)
        text += std::string(line == 0 ? "" : "\r\n") + "534   678   912   ";
    return text;
}();

// Every name in the folder, hidden ones included.
std::set<std::string> Names(const fs::path &folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

mode_t ModeOf(const fs::path &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

mode_t CurrentUmask()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// ---- saving ------------------------------------------------------------------------

struct SaveCase {
    const char *name;
    std::optional<std::string> existing;  // nullopt: no file yet
    mode_t mode;                          // of the existing file
};

std::string Describe(const std::optional<SaveFailure> &failure)
{
    if (!failure)
        return "saved";
    return "failed at step " + std::to_string(static_cast<int>(failure->step)) + ": " + std::strerror(failure->error);
}

class Save : public testing::TestWithParam<SaveCase> {};

TEST_P(Save, WritesExactlyTheBytesAndKeepsTheMode)
{
    const SaveCase &row = GetParam();
    TempDir dir;
    const fs::path file = dir / "комбинация судоку.txt";
    if (row.existing) {
        WriteFile(file, *row.existing);
        ASSERT_EQ(::chmod(file.c_str(), row.mode), 0);
    }

    const std::optional<SaveFailure> failure = SaveWholeFile(file, kCombination);
    EXPECT_FALSE(failure) << Describe(failure);

    EXPECT_EQ(ReadFile(file), kCombination);
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{file.filename().string()}) << "no temporary file left";
    EXPECT_EQ(ModeOf(file), row.existing ? row.mode : 0666 & ~CurrentUmask());
}

INSTANTIATE_TEST_SUITE_P(WholeFile, Save,
                         testing::Values(SaveCase{"NewFile", std::nullopt, 0}, SaveCase{"LongerFile", std::string(4000, 'x'), 0640},
                                         SaveCase{"ShorterFile", "1\r\n", 0604},
                                         SaveCase{"EmptyFile", "", 0600}),
                         [](const testing::TestParamInfo<SaveCase> &info) { return std::string(info.param.name); });

TEST(WholeFile, LinkToARegularFileIsFollowedAndStaysALink)
{
    TempDir dir;
    fs::create_directory(dir / "elsewhere");
    const fs::path target = dir / "elsewhere/target.txt";
    WriteFile(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // A relative link to a relative link to the file.
    fs::create_symlink("elsewhere/target.txt", dir / "inner");
    fs::create_symlink("inner", dir / "outer.txt");

    const std::optional<SaveFailure> failure = SaveWholeFile(dir / "outer.txt", kCombination);
    EXPECT_FALSE(failure) << Describe(failure);

    EXPECT_TRUE(fs::is_symlink(dir / "outer.txt"));
    EXPECT_EQ(fs::read_symlink(dir / "outer.txt"), "inner");
    EXPECT_TRUE(fs::is_symlink(dir / "inner"));
    EXPECT_EQ(ReadFile(target), kCombination);
    EXPECT_EQ(ModeOf(target), 0640u);
    EXPECT_EQ(Names(dir / "elsewhere"), std::set<std::string>{"target.txt"});

    // A link whose target is missing creates it.
    fs::create_symlink("elsewhere/new.txt", dir / "dangling.txt");
    EXPECT_FALSE(SaveWholeFile(dir / "dangling.txt", kCombination));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.txt"));
    EXPECT_EQ(ReadFile(dir / "elsewhere/new.txt"), kCombination);
}

// ---- refusals ----------------------------------------------------------------------

struct RefusalCase {
    const char *name;
    std::function<void(const fs::path &dir, const fs::path &file)> make;
    Step step;
    int error;
};

class Refused : public testing::TestWithParam<RefusalCase> {};

// Nothing is written, nothing is replaced, and no file is left behind.
TEST_P(Refused, BeforeAnythingIsWritten)
{
    const RefusalCase &row = GetParam();
    TempDir dir;
    const fs::path file = dir / "name.txt";
    row.make(dir.path(), file);
    if (IsSkipped() || HasFatalFailure())
        return;
    const std::set<std::string> names = Names(dir.path());
    std::error_code error;
    const fs::file_type before = fs::symlink_status(file, error).type();
    const fs::file_type beforeTarget = fs::status(file, error).type();

    const int status = StatusOfChild([&] {
        const std::optional<SaveFailure> failure = SaveWholeFile(file, kCombination);
        if (!failure)
            return 10;
        return failure->step == row.step && failure->error == row.error ? 0 : 11;
    });
    EXPECT_EQ(status, 0) << (status == 128 + SIGALRM ? "the save never returned" : "");

    EXPECT_EQ(Names(dir.path()), names);
    EXPECT_EQ(fs::symlink_status(file, error).type(), before);
    EXPECT_EQ(fs::status(file, error).type(), beforeTarget);
}

void MakeFifo(const fs::path &path) { ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0) << std::strerror(errno); }

INSTANTIATE_TEST_SUITE_P(
    WholeFile, Refused,
    testing::Values(
        RefusalCase{"Fifo", [](const fs::path &, const fs::path &file) { MakeFifo(file); }, Step::NotRegularFile, 0},
        RefusalCase{"LinkToFifo",
                    [](const fs::path &dir, const fs::path &file) {
                        MakeFifo(dir / "pipe");
                        fs::create_symlink("pipe", file);
                    },
                    Step::NotRegularFile, 0},
        RefusalCase{"LinkToDevice",
                    [](const fs::path &dir, const fs::path &file) {
                        // A node like /dev/null of the test's own, so that a save
                        // that replaces it harms nothing.
                        if (::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                            GTEST_SKIP() << "making a device node needs root";
                        fs::create_symlink("null", file);
                    },
                    Step::NotRegularFile, 0},
        RefusalCase{"Folder", [](const fs::path &, const fs::path &file) { fs::create_directory(file); },
                    Step::Create, EISDIR},
        RefusalCase{"LinkIntoAMissingFolder",
                    [](const fs::path &dir, const fs::path &file) {
                        fs::create_symlink(dir / "missing/name.txt", file);
                    },
                    Step::Create, ENOENT},
        RefusalCase{"LinkLoop", [](const fs::path &, const fs::path &file) { fs::create_symlink("name.txt", file); },
                    Step::Create, ELOOP}),
    [](const testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

// ---- writes that fail ----------------------------------------------------------------

// A write that truly fails: the child may write no file beyond 100 bytes, and
// the signal for passing that limit is ignored, so write() reports EFBIG.
class FailingWrite : public testing::TestWithParam<bool> {};

TEST_P(FailingWrite, LeavesTheOldFileOrNoFile)
{
    const bool existing = GetParam();
    TempDir dir;
    const fs::path file = dir / "old.txt";
    const std::string old(4000, 'x');
    if (existing)
        WriteFile(file, old);
    const std::set<std::string> names = Names(dir.path());

    const int status = StatusOfChild([&] {
        const rlimit limit{100, 100};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || ::signal(SIGXFSZ, SIG_IGN) == SIG_ERR)
            return 3;
        const std::optional<SaveFailure> failure = SaveWholeFile(file, kCombination);
        if (!failure)
            return 10;
        return failure->step == Step::Write && failure->error == EFBIG ? 0 : 11;
    });
    EXPECT_EQ(status, 0);

    EXPECT_EQ(Names(dir.path()), names) << "no new file, no temporary file";
    if (existing) {
        EXPECT_EQ(ReadFile(file), old);
    }
}

INSTANTIATE_TEST_SUITE_P(WholeFile, FailingWrite, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "ExistingFile" : "NewName");
                         });

// The full disk itself: a small tmpfs, filled up, mounted in a mount namespace
// of the child's own. Needs root.
TEST(WholeFile, FullDiskLeavesTheOldFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    TempDir dir;
    const fs::path disk = dir / "disk";
    fs::create_directory(disk);

    enum Exit { kOk = 0, kNoMount = 20, kNoFiller, kSaved, kWrongFailure, kOldChanged, kLeftovers };
    const int status = StatusOfChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
            return kNoMount;
        const fs::path file = disk / "old.txt";
        WriteFile(file, kCombination);
        const std::string old = ReadFile(file);
        {
            const int fd = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            const std::string block(4096, 'f');
            while (::write(fd, block.data(), block.size()) > 0) {
            }
            const bool full = errno == ENOSPC;
            ::close(fd);
            if (!full)
                return kNoFiller;
        }
        std::string other = kCombination;
        other[0] = '9';
        const std::optional<SaveFailure> failure = SaveWholeFile(file, other);
        if (!failure)
            return kSaved;
        if (failure->step != Step::Write || failure->error != ENOSPC)
            return kWrongFailure;
        if (ReadFile(file) != old)
            return kOldChanged;
        if (Names(disk) != std::set<std::string>{"old.txt", "filler"})
            return kLeftovers;
        return kOk;
    });
    if (status == kNoMount)
        GTEST_SKIP() << "no tmpfs could be mounted in a mount namespace here";
    EXPECT_EQ(status, kOk);
}

// A folder in which no file can be made: refused even though the file in it
// is writable, and the file stays as it was. Run without root's privileges.
TEST(WholeFile, FolderWithoutWritePermissionIsRefused)
{
    TempDir dir;
    const fs::path folder = dir / "locked";
    fs::create_directory(folder);
    const fs::path file = folder / "old.txt";
    WriteFile(file, "old");
    fs::permissions(file, fs::perms::all);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                | fs::perms::others_read | fs::perms::others_exec);

    const int status = StatusOfChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 3;
        const std::optional<SaveFailure> failure = SaveWholeFile(file, kCombination);
        if (!failure)
            return 10;
        return failure->step == Step::Create && failure->error == EACCES ? 0 : 11;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(file), "old");
    EXPECT_EQ(Names(folder), std::set<std::string>{"old.txt"});
}

}  // namespace
}  // namespace vexilo
