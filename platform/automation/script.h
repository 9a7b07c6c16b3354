// The PM_SCRIPT language: what a script says, read from its bytes. docs/scripts.md is the
// user's description; this header is the program's.
//
// One step a line; `#` outside a quoted text starts a comment; blank lines do nothing. A script
// is bytes from outside, so every line is checked before anything runs: an unknown or malformed
// step, a line longer than kMaxLineBytes, a NUL or other control byte, a number out of range
// all give one error, "PM_SCRIPT FILE:LINE: what is wrong", and no steps. A script file is read
// a line at a time, once to check it and once as it runs, so a script of any length holds the
// memory of one buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "input/input.h"
#include "pm/win.h"

namespace pm::automation {

enum class StepKind { move, down, up, click, dblclick, key, type, wait, shot, dump, help_error };

struct Step {
    StepKind kind = StepKind::move;
    int line = 0;                       // 1 for the file's first line
    LONG x = 0, y = 0;                  // move: desktop coordinates
    int button = 0;                     // down, up, click, dblclick: 1 to 3
    std::vector<input::Key> modifiers;  // key: the shift keys held, in the order written
    input::Key key;                     // key: the key pressed and released
    std::string text;                   // type: the characters (code page 850); shot, dump: the file
    std::uint32_t ms = 0;               // wait
    ULONG code = 0;                     // help_error: the HMERR_ code

    bool operator==(const Step&) const = default;
};

struct Script {
    std::string name;  // the file, as errors name it
    std::vector<Step> steps;
};

// A parse gives the steps, or an error and no steps.
struct ParseResult {
    Script script;
    std::string error;  // "PM_SCRIPT FILE:LINE: ..." ; empty when the script is good

    bool ok() const { return error.empty(); }
};

inline constexpr std::size_t kMaxLineBytes = 4096;
inline constexpr LONG kMaxCoordinate = 32767;
inline constexpr LONG kMinCoordinate = -32768;
inline constexpr std::uint32_t kMaxWaitMs = 24u * 60u * 60u * 1000u;  // a day of virtual time

// Parses a script's text; name is what errors call the file.
ParseResult parse_script(std::string_view text, std::string_view name);

// A script file's steps, one at a time, read through a buffer of its own.
class ScriptReader {
  public:
    explicit ScriptReader(std::string path);
    ~ScriptReader();
    ScriptReader(const ScriptReader&) = delete;
    ScriptReader& operator=(const ScriptReader&) = delete;

    // The next step; false at the end of the file, or at an error (then error() says it).
    bool next(Step& step);
    // "PM_SCRIPT FILE:LINE: ...", or why the file cannot be opened or read; empty while good.
    const std::string& error() const { return error_; }
    const std::string& name() const { return path_; }

  private:
    static constexpr std::size_t kBufferBytes = 65536;
    bool next_line(std::string_view& line);

    std::string path_;
    std::string error_;
    int fd_ = -1;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;  // the bytes read and not yet taken
    std::size_t lines_ = 0;            // the lines taken so far
    bool at_end_ = false;
};

// Reads the file at path through to its end: the first error, or empty when every line is good.
std::string check_script(const std::string& path);

// The key a key name stands for (`Tab`, `F10`, `a`, ...; not a combination), if it is one.
bool key_of_name(std::string_view name, input::Key& key);
// The key that types the character (a code page 850 byte) in a `type` step.
input::Key key_of_character(unsigned char character);

// The shift keys.
inline constexpr input::Key kShiftKey{VK_SHIFT, 0x2A, 0};
inline constexpr input::Key kCtrlKey{VK_CTRL, 0x1D, 0};
inline constexpr input::Key kAltKey{VK_ALT, 0x38, 0};

}  // namespace pm::automation
