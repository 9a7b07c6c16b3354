// The steps of a tour script: a platform script (docs/scripts.md) whose steps are grouped under
// caption comments, "# tour: Rest on the "Dialog" button", each group ending in a `shot` and a
// `dump` of its own. The platform runs the script; this reads only the captions and the names of
// the files each group writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tour {

struct TourStep {
    std::string caption;
    std::string shot;  // file names, relative to the folder the program runs in
    std::string dump;
};

// The steps, in order; nothing, and `error` says "file:line: what", when a caption has no shot
// or no dump, a shot or dump comes before the first caption or twice in a group, a file name is
// not a plain name or is written by two steps, or there is no caption at all.
std::optional<std::vector<TourStep>> read_tour(std::string_view text, const std::string& file,
                                               std::string& error);

}  // namespace tour
