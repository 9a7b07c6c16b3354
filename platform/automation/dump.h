// The dump of a script's `dump` step: the state a user would see, as one JSON object. Its names
// and meanings are an interface outside tools rely on (docs/scripts.md): add to it, never
// rename or change what is there.
#pragma once

#include <string>
#include <string_view>

namespace pm::automation {

// The dump as it is now. Takes the window-manager lock; call it without.
std::string dump_json();
// Writes dump_json() to the file; false with a reason in error when it cannot.
bool write_dump(const std::string& path, std::string& error);

// A JSON string of bytes: quotes and backslashes escaped, line feed, carriage return and tab as
// \n \r \t, other control bytes and bytes from 0x7F up as \u00XX (a byte stands for the Latin-1
// character of its value, so a tool gets the bytes back).
std::string json_string(std::string_view bytes);

}  // namespace pm::automation
