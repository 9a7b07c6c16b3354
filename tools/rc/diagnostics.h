// Where a piece of a script stands, and the one kind of error the compiler reports: the first
// fault found ends the compilation with "file:line:column: error: what was expected".
#pragma once

#include <stdexcept>
#include <string>

namespace rc {

struct Location {
    std::string file;
    int line = 1;
    int column = 1;
};

class CompileError : public std::runtime_error {
  public:
    CompileError(Location where, const std::string& what)
        : std::runtime_error(what), where_(std::move(where)) {}

    const Location& where() const { return where_; }
    // The whole message as the tool prints it.
    std::string message() const {
        return where_.file + ":" + std::to_string(where_.line) + ":" + std::to_string(where_.column) +
               ": error: " + what();
    }

  private:
    Location where_;
};

}  // namespace rc
