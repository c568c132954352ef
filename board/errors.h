#pragma once
#include <stdexcept>
#include <string>

namespace vexilo {

// An error that ends the running command. The window's event dispatch catches
// it, shows what() in the error box, and the event loop goes on; work done
// before the throw stays done.
class UserError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vexilo
