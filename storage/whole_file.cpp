#include "storage/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

namespace vexilo {
namespace {

namespace fs = std::filesystem;

constexpr int kMostLinks = 40;
constexpr int kNameAttempts = 100;

SaveFailure Failed(SaveFailure::Step step, int error) { return {step, error}; }

// The name the bytes go to: `file` followed through its links, and whether a
// file stands there (its status in `info`). A failure when the name cannot
// be followed.
std::optional<SaveFailure> Resolve(const fs::path &file, fs::path &target, bool &exists, struct stat &info)
{
    target = file;
    for (int links = 0;; ++links) {
        if (::lstat(target.c_str(), &info) != 0) {
            if (errno != ENOENT)
                return Failed(SaveFailure::Step::Create, errno);
            exists = false;
            return std::nullopt;
        }
        if (!S_ISLNK(info.st_mode)) {
            exists = true;
            return std::nullopt;
        }
        if (links == kMostLinks)
            return Failed(SaveFailure::Step::Create, ELOOP);
        std::error_code error;
        const fs::path next = fs::read_symlink(target, error);
        if (error)
            return Failed(SaveFailure::Step::Create, error.value());
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
}

// A new, hidden file beside `target`, opened for writing; -1 with errno set
// when none can be made.
int CreateBeside(const fs::path &target, mode_t mode, fs::path &temporary)
{
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = ".";
        name += target.filename().string();
        name += '.';
        name += std::to_string(random());
        name += ".part";
        temporary = folder / name;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives the new file the old one's owner and permission bits where the system
// allows it. A refusal (not the owner, a file system without modes) does not
// stop the save: the content is what must not be lost.
void TakeOverOwnerAndMode(int fd, const struct stat &old)
{
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        [[maybe_unused]] const int refused = ::fchown(fd, old.st_uid, old.st_gid);
    }
    [[maybe_unused]] const int refused = ::fchmod(fd, old.st_mode & 07777);
}

// Makes a rename in the folder last through a crash, where the system can.
void SyncFolder(const fs::path &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    [[maybe_unused]] const int unsynced = ::fsync(fd);
    ::close(fd);
}

// 0, or the errno of the call that failed.
int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (put == 0)
            return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    // EINVAL: a file that cannot be synced, where the data is already written.
    if (::fsync(fd) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

}  // namespace

std::optional<SaveFailure> SaveWholeFile(const fs::path &file, std::string_view bytes)
{
    fs::path target;
    bool exists = false;
    struct stat info {};
    if (std::optional<SaveFailure> failure = Resolve(file, target, exists, info))
        return failure;
    if (exists && S_ISDIR(info.st_mode))
        return Failed(SaveFailure::Step::Create, EISDIR);
    if (exists && !S_ISREG(info.st_mode))
        return Failed(SaveFailure::Step::NotRegularFile, 0);

    fs::path temporary;
    // Private until it has the old file's permissions.
    const int fd = CreateBeside(target, exists ? 0600 : 0666, temporary);
    if (fd < 0)
        return Failed(SaveFailure::Step::Create, errno);
    if (exists)
        TakeOverOwnerAndMode(fd, info);

    int error = WriteAll(fd, bytes);
    // Linux releases the descriptor even when close fails; EINTR loses nothing.
    if (::close(fd) != 0 && errno != EINTR && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Failed(SaveFailure::Step::Write, error);
    }
    SyncFolder(temporary.parent_path());
    return std::nullopt;
}

}  // namespace vexilo
