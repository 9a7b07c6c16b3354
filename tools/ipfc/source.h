// The help source as characters, with the line and column of each, and the one kind of error
// the compiler reports: the first fault found ends the compilation.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ipfc {

// Lines and columns count from 1; a column counts characters, not bytes.
struct Position {
    int line = 1;
    int column = 1;
};

class CompileError : public std::runtime_error {
  public:
    CompileError(Position where, const std::string& what) : std::runtime_error(what), where_(where) {}
    const Position& where() const { return where_; }

  private:
    Position where_;
};

// The source decoded from UTF-8 (a leading byte-order mark dropped, CR LF read as LF) and read
// one character at a time. A malformed byte sequence is an error at its place.
class Source {
  public:
    explicit Source(std::string_view utf8);

    bool at_end() const { return at_ == characters_.size(); }
    // The character `ahead` places on; 0 past the end.
    char32_t peek(std::size_t ahead = 0) const;
    char32_t take();
    Position position() const { return at_ < positions_.size() ? positions_[at_] : end_; }
    bool at_line_start() const { return position().column == 1; }

  private:
    std::vector<char32_t> characters_;
    std::vector<Position> positions_;
    Position end_;
    std::size_t at_ = 0;
};

// A character as errors name it: "'%'" for printable ASCII, "U+00E9" for others.
std::string character_name(char32_t character);

}  // namespace ipfc
