/*
 * Cuts a script into lines and feeds them in order to a TourReader, which collects the steps. The
 * group being filled is the last element of the reader's list: a caption checks that the group
 * before it is complete and opens a new one, shot and dump lines fill in its names, and end()
 * checks the final group. The first failure stops the reading, and its message is handed to the
 * caller.
 */
#include "tour_script.h"

#include <algorithm>
#include <set>

namespace tour {

namespace {

constexpr std::string_view kCaption = "# tour:";
// The carriage return counts as a blank, so lines that end in CR LF read the same as those that
// end in LF.
constexpr std::string_view kBlanks = " \t\r";

std::string_view trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(kBlanks) - start + 1);
}

// The words of a step line, up to a comment.
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    // Without a '#', find gives npos and the whole line stays. A '#' inside a word cuts it as
    // well: "shot a#b" becomes "shot a".
    line = line.substr(0, line.find('#'));
    for (std::size_t at = line.find_first_not_of(kBlanks); at != std::string_view::npos;
         at = line.find_first_not_of(kBlanks, at)) {
        // The last word has no blank after it; min turns npos into the line's length, and the next
        // search from there ends the loop.
        const std::size_t end = std::min(line.find_first_of(kBlanks, at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

class TourReader {
  public:
    // Keeps a reference to the file name, so the string must outlive the reader.
    explicit TourReader(const std::string& file) : file_(file) {}

    bool line(std::string_view text) {
        // Counted before any return, so blank and ignored lines count too and the first line is 1.
        ++number_;
        const std::string_view step = trimmed(text);
        // Must come before words_of, which would drop a caption as a comment.
        if (step.starts_with(kCaption)) return caption(trimmed(step.substr(kCaption.size())));
        const std::vector<std::string_view> words = words_of(step);
        // Other commands are for the platform and pass without a check.
        if (words.empty() || (words[0] != "shot" && words[0] != "dump")) return true;
        return file_step(words);
    }

    // To be called once, after the last line: it moves the steps out of the reader.
    std::optional<std::vector<TourStep>> end() {
        if (!group_complete()) return std::nullopt;
        if (steps_.empty()) {
            error_ = file_ + ": no \"" + std::string(kCaption) + "\" caption";
            return std::nullopt;
        }
        return std::move(steps_);
    }

    const std::string& error() const { return error_; }

  private:
    bool caption(std::string_view text) {
        // Before the push below, while the last element is still the group that ends here.
        if (!group_complete()) return false;
        if (text.empty()) return fail(number_, "a caption without words");
        steps_.push_back({std::string(text), "", ""});
        caption_line_ = number_;
        return true;
    }

    bool file_step(const std::vector<std::string_view>& words) {
        if (steps_.empty()) return fail(number_, std::string(words[0]) + " before the first caption");
        if (words.size() != 2 || words[1].find_first_of("/\"") != std::string_view::npos) {
            return fail(number_, std::string(words[0]) + " needs a plain file name");
        }
        // An empty name means "not given yet", both here and in group_complete.
        std::string& name = words[0] == "shot" ? steps_.back().shot : steps_.back().dump;
        if (!name.empty()) return fail(number_, "a second " + std::string(words[0]) + " in one step");
        name = words[1];
        // One set holds both kinds of names, so a shot and a dump can't share one either.
        if (!names_.insert(name).second) return fail(number_, name + " is written by an earlier step too");
        return true;
    }

    // The last group, if any, has its shot and its dump.
    bool group_complete() {
        if (steps_.empty()) return true;
        // A gap shows only at the next caption or at the end of the text, so the message gives the
        // line of the group's own caption instead of the current one.
        const TourStep& last = steps_.back();
        if (last.shot.empty()) return fail(caption_line_, "step \"" + last.caption + "\" has no shot");
        if (last.dump.empty()) return fail(caption_line_, "step \"" + last.caption + "\" has no dump");
        return true;
    }

    bool fail(int line, const std::string& what) {
        error_ = file_ + ":" + std::to_string(line) + ": " + what;
        return false;
    }

    const std::string& file_;
    std::vector<TourStep> steps_;
    std::set<std::string> names_;  // of the files the steps write
    int number_ = 0;
    int caption_line_ = 0;
    std::string error_;
};

}  // namespace

std::optional<std::vector<TourStep>> read_tour(std::string_view text, const std::string& file,
                                               std::string& error) {
    TourReader reader(file);
    // A last line without a newline ends at the text's size. After a final newline, start equals
    // the size and no extra empty line is read.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (!reader.line(text.substr(start, end - start))) {
            error = reader.error();
            return std::nullopt;
        }
        start = end + 1;
    }
    std::optional<std::vector<TourStep>> steps = reader.end();
    if (!steps) error = reader.error();
    return steps;
}

}  // namespace tour
