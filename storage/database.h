#pragma once
// The solved-grid database: a headerless file of 324-byte records, each one
// TJapanBoard stored column-major with little-endian cells, appended in the
// order of storing. Records are only ever appended; nothing stored is
// rewritten, truncated or removed.
//
// Every call opens the file, works and closes it again on every path; nothing
// is cached between calls. A store holds an exclusive advisory lock (flock)
// from the start of its scan to the end of its write, a look-up a shared one,
// so copies of the program running at the same time never lose a board.
//
// Only a regular file is a database. A FIFO, a device node (also behind a
// symbolic link) or a directory counts as a file that cannot be opened: it is
// opened without blocking, checked on the open descriptor and closed again
// without a byte read or written.
//
// Bounds. A real database grows by one record per distinct solved board and
// never holds the same board twice, so a million boards already make 324 MB,
// far more than anyone solves by hand. The bounds below lie well above that
// and keep a hostile file from freezing the window or filling the memory: a
// scan reads at most 1 GiB (under a second from the page cache), and a look-up
// holds at most kMostMatches boards, whatever the file's size.

#include "board/board.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace vexilo {

// Size of one record in the file.
inline constexpr std::size_t kRecordSize = 324;

// The largest database file used: 1 GiB, 3 314 017 records and a fragment.
// A larger file is refused by both operations with an error naming it, and a
// store never makes the file larger than this.
inline constexpr std::uint64_t kLargestDatabaseSize = std::uint64_t{1} << 30;

// The most agreeing records a look-up returns (21 MB of boards). Reaching it
// takes more than 65 536 distinct stored grids that agree with the board, some
// 590 000 solved boards for a board with one given; a file holding more is
// refused with an error naming it.
inline constexpr std::size_t kMostMatches = std::size_t{1} << 16;

// "sudokusolv.db" in the directory of the running executable, worked out from
// /proc/self/exe on every call; the working directory plays no part. Empty
// when the executable's path cannot be found (an empty path opens nothing).
std::filesystem::path DatabasePath();

// Every record of the file that agrees with the board, in file order: for
// every cell the board holds 0 or the record's value (any non-zero value,
// negatives included, counts as filled). Reads the file in two passes and
// allocates the result once, at the count found by the first pass; the second
// pass reads again only the parts of the file that held agreeing records and
// never returns more than that count.
// Empty, without touching the file, for a board with no filled cell; empty
// when the file cannot be opened for reading and writing (missing, read-only,
// a directory) or is not a regular file. A trailing fragment shorter than a
// record is ignored.
// Throws UserError with the system's text for the error on an I/O error after
// the file was opened, and with a text naming the file when the file is larger
// than kLargestDatabaseSize or more than kMostMatches records agree; the file
// is closed and nothing is returned.
TArrayJapan FindSolvedMatches(const TJapanBoard &board, const std::filesystem::path &file);

// Appends the board as a new record unless a record with the same 81 values
// is already stored. Opens the file for reading and writing, creating it when
// missing (an existing file is never truncated), scans every whole record and
// writes at byte 324 * n after the n whole records, so a trailing fragment is
// overwritten.
// Returns -1 when the file can be neither opened nor created, or is not a
// regular file (nothing written), 0 when the board was appended, 1 when an
// identical record was already stored (nothing written).
// Throws UserError with the system's text for the error on an I/O error after
// the file was opened, and with a text naming the file when the file is larger
// than kLargestDatabaseSize or the new record would make it so (nothing
// written); the file is closed and records stored before stay as they were.
std::int32_t StoreSolved(const TJapanBoard &board, const std::filesystem::path &file);

// The system calls the database goes through once it has a path. Each call
// behaves like its POSIX namesake: -1 with errno set on failure. Replaceable
// for tests that need a call to fail (see SetDatabaseFileOpsForTesting).
class DatabaseFileOps {
public:
    virtual ~DatabaseFileOps() = default;
    virtual int Open(const char *path, int flags, mode_t mode) = 0;                   // open(2)
    virtual ssize_t Read(int fd, void *buffer, std::size_t size) = 0;                  // read(2)
    virtual off_t Seek(int fd, off_t offset) = 0;                                      // lseek(2), SEEK_SET
    virtual ssize_t WriteAt(int fd, const void *data, std::size_t size, off_t offset) = 0;  // pwrite(2)
    virtual int Lock(int fd, int operation) = 0;                                       // flock(2)
    virtual int Close(int fd) = 0;                                                     // close(2)
    virtual int Stat(int fd, struct stat *info) { return ::fstat(fd, info); }          // fstat(2)
};

// The operations of the running system.
DatabaseFileOps &SystemDatabaseFileOps();

// Routes every later database call through ops; nullptr restores the system's
// operations. For tests only: not thread-safe, and ops must outlive its use.
void SetDatabaseFileOpsForTesting(DatabaseFileOps *ops);

}  // namespace vexilo
