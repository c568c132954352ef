#pragma once
// Saving a small file whole, so that a save that fails never destroys the file
// it was to replace.

#include <filesystem>
#include <optional>
#include <string_view>

namespace vexilo {

// Why a save failed.
struct SaveFailure {
    enum class Step {
        NotRegularFile,  // the name is a FIFO, a device or a socket, also behind a link
        Create,          // no file could be made there (a folder, a missing folder, no permission)
        Write,           // writing, syncing, closing or putting the new file in place failed
    };
    Step step;
    int error = 0;  // errno of the failing call; 0 for NotRegularFile
};

// Makes `file` hold exactly `bytes`. The bytes go into a new file in the same
// folder, written without buffering, synced and closed with every call
// checked; only then does the new file take the name, by rename. A save that
// fails at any step therefore leaves an existing file byte for byte as it was,
// makes no file under a new name, and leaves no temporary file behind.
// A symbolic link is followed (through at most 40 links): the link stays a
// link and its target gets the bytes; a missing target is created. An existing
// file keeps its permission bits and, where the system allows, its owner; a
// new file gets 0666 less the umask.
// Refused before anything is written: a name that is, or links to, anything
// but a regular file or nothing (NotRegularFile; a folder gives Create with
// EISDIR). A folder in which no new file can be made refuses the save (Create),
// also when the file in it could be written in place.
[[nodiscard]] std::optional<SaveFailure> SaveWholeFile(const std::filesystem::path &file, std::string_view bytes);

}  // namespace vexilo
