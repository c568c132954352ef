// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Child processes for tests that need another user or other limits; no test
// framework, so GoogleTest and Qt Test share it.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace vexilo::test {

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

// In a child process run as root: becomes user `uid` with primary group `gid`
// and the supplementary `groups`, for good. False when that fails.
inline bool BecomeUser(uid_t uid, gid_t gid, const std::vector<gid_t> &groups = {})
{
    return ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
}

}  // namespace vexilo::test
