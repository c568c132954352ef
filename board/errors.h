// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <stdexcept>
#include <string>

namespace vexilo {

// An error that ends the running command. The window's event dispatch catches
// it, shows message() in the error box, and the event loop goes on; work done
// before the throw stays done.
class UserError : public std::runtime_error {
public:
    explicit UserError(const std::string &message) : std::runtime_error(message), message_(message) {}

    // The whole text, also where it holds a NUL character (what() stops there).
    const std::string &message() const { return message_; }

private:
    std::string message_;
};

}  // namespace vexilo
