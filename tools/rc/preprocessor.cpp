/*
 * Expands a main script and its includes into one flat token list. process_file() walks a file's
 * tokens, hands each directive line to directive() and passes the other active tokens to emit(),
 * which replaces defined names; an #include re-enters process_file(). Macros, once-only files and
 * output are shared by the whole run, so a definition takes effect from its line onward, across
 * files, while conditionals belong to one file. find_file() does the path search and can be called
 * on its own.
 */
#include "preprocessor.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <utility>

#include "lexer.h"

namespace rc {
namespace {

// The main file is depth 0, so a chain of 32 files passes and the next include fails; this also
// stops files that include each other endlessly.
constexpr int kMaxIncludeDepth = 32;

// Names defined in terms of other names are replaced by recursion, and each level can multiply
// the tokens: both are bounded so that no script exhausts the stack, the memory or the time.
// Real scripts nest names a few levels deep and replace a few thousand tokens in all; the limits
// are far above that: 256 names inside each other, and 1,000,000 tokens taken from #define lines
// in the whole compilation (some hundreds of megabytes at most).
constexpr std::size_t kMaxReplacementDepth = 256;
constexpr std::size_t kMaxReplacementTokens = 1'000'000;

class Preprocessor {
  public:
    Preprocessor(const std::vector<std::string>& include_dirs, const FileReader& read)
        : include_dirs_(include_dirs), read_(read) {
        // Defined before any file is read, so the first #ifdef can already test it.
        macros_["RC_INVOKED"] = {Token{TokenKind::Number, "1", "", 1, {}, false, std::nullopt}};
    }

    std::vector<Token> run(const std::string& main_file, const Location& from) {
        const tool_files::FileText file = read_(main_file);
        if (!file.text) throw CompileError(from, "cannot read '" + main_file + "': " + file.reason);
        process_file(main_file, *file.text, 0);
        Token end;
        // End gets the location of the main file's last token, so an error about something missing
        // at the end points into the script.
        end.where = end_of_main_;
        output_.push_back(end);
        // A plain return would copy, because output_ is a member and not a local. The move leaves
        // the object good for one run only.
        return std::move(output_);
    }

  private:
    // A conditional section: whether its lines count, and whether #else was seen.
    struct Conditional {
        Location where;
        bool active;
        // Kept so that #else inside a skipped section cannot switch its lines on.
        bool parent_active;
        bool seen_else = false;
    };

    void process_file(const std::string& path, const std::string& text, int depth) {
        const std::vector<Token> tokens = tokenize(text, path);
        // Local to the call, so each #ifdef must be closed in the file that opened it.
        std::vector<Conditional> conditionals;
        std::size_t i = 0;
        while (i < tokens.size()) {
            const Token& token = tokens[i];
            if (token.first_on_line && token.is_punct('#')) {
                std::size_t end = i + 1;
                while (end < tokens.size() && !tokens[end].first_on_line) ++end;
                directive(path, token, std::span(tokens).subspan(i + 1, end - i - 1), conditionals, depth);
                i = end;
                continue;
            }
            if (active(conditionals)) emit(token, token.where);
            ++i;
        }
        if (!conditionals.empty())
            throw CompileError(conditionals.back().where, "#ifdef not closed: expected #endif");
        if (depth == 0) end_of_main_ = tokens.empty() ? Location{path, 1, 1} : tokens.back().where;
    }

    // The innermost section is enough, as its flag already takes in the enclosing ones.
    static bool active(const std::vector<Conditional>& conditionals) {
        return conditionals.empty() || conditionals.back().active;
    }

    // A name defined by #define becomes its tokens, themselves replaced in turn; a name met again
    // inside its own replacement stays as it is. Replaced tokens take the place of the name.
    void emit(const Token& token, const Location& where) {
        // With #define A B + 1 and #define B 2, A comes out as 2 + 1. With #define A A | 1, the
        // inner A is found in expanding_ and is copied as it is, which ends the recursion.
        if (token.kind == TokenKind::Name && std::ranges::find(expanding_, token.text) == expanding_.end()) {
            if (const auto macro = macros_.find(token.text); macro != macros_.end()) {
                replace(macro->first, macro->second, where);
                return;
            }
        }
        // A copy is placed, since the macro's own tokens are needed again. It takes the location
        // of the outermost name, not that of the #define line.
        Token placed = token;
        placed.where = where;
        placed.first_on_line = false;
        output_.push_back(std::move(placed));
    }

    // Errors name the outermost name, the one written at `where`.
    void replace(std::string_view name, const std::vector<Token>& replacement, const Location& where) {
        expanding_.push_back(name);
        if (expanding_.size() > kMaxReplacementDepth) {
            throw CompileError(where, "#define names nested too deeply: replacing '" +
                                          std::string(expanding_.front()) + "' goes through more than " +
                                          std::to_string(kMaxReplacementDepth) + " names");
        }
        replacement_tokens_ += replacement.size();
        // The total runs over the whole compilation. The depth limit alone would not hold growth:
        // nineteen names that each stand for the previous one twice take 2 + 4 + ... + 524288 =
        // 1048574 tokens.
        if (replacement_tokens_ > kMaxReplacementTokens) {
            throw CompileError(where, "#define names give too many tokens: replacing '" +
                                          std::string(expanding_.front()) + "' takes the script past " +
                                          std::to_string(kMaxReplacementTokens));
        }
        // Tokens are placed without parentheses: with #define A 1 + 2, the script's -A reads as -1
        // + 2, which is 1.
        for (const Token& part : replacement) emit(part, where);
        expanding_.pop_back();
    }

    const Token& name_operand(const Token& hash, std::span<const Token> rest,
                              const std::string& directive) const {
        if (rest.empty() || rest[0].kind != TokenKind::Name) {
            throw CompileError(rest.empty() ? hash.where : rest[0].where,
                               "expected a name after #" + directive);
        }
        return rest[0];
    }

    void directive(const std::string& path, const Token& hash, std::span<const Token> line,
                   std::vector<Conditional>& conditionals, int depth) {
        if (line.empty()) return;  // a lone # is allowed
        const Token& name = line[0];
        const std::span<const Token> rest = line.subspan(1);
        // Taken before the stack changes. #ifdef, #ifndef, #else and #endif are handled even in a
        // skipped section, so that nested #else and #endif lines find their own opener.
        const bool on = active(conditionals);
        if (name.is_name("ifdef") || name.is_name("ifndef")) {
            const bool defined = macros_.contains(name_operand(hash, rest, name.text).text);
            // The comparison serves both forms: with RC_INVOKED defined, #ifndef RC_INVOKED
            // compares true with false, so its lines are skipped.
            conditionals.push_back({name.where, on && defined == name.is_name("ifdef"), on});
        } else if (name.is_name("else")) {
            if (conditionals.empty() || conditionals.back().seen_else) {
                throw CompileError(name.where, "#else without #ifdef or #ifndef");
            }
            auto& section = conditionals.back();
            section.seen_else = true;
            section.active = section.parent_active && !section.active;
        } else if (name.is_name("endif")) {
            if (conditionals.empty()) throw CompileError(name.where, "#endif without #ifdef or #ifndef");
            conditionals.pop_back();
        } else if (!on) {
            return;  // everything else in a section that does not count is skipped
        } else if (name.is_name("define")) {
            define(hash, rest);
        } else if (name.is_name("undef")) {
            macros_.erase(name_operand(hash, rest, "undef").text);
        } else if (name.is_name("include")) {
            include(name, rest, depth);
        } else if (name.is_name("pragma")) {
            // Paths are compared as normalized text, so a/../b.h and b.h are the same file, but a
            // relative and an absolute spelling are not.
            if (!rest.empty() && rest[0].is_name("once"))
                once_.insert(std::filesystem::path(path).lexically_normal().string());
        } else if (name.is_name("if") || name.is_name("elif")) {
            throw CompileError(name.where, "#" + name.text + " is not supported: expected #ifdef or #ifndef");
        } else {
            throw CompileError(name.where, "unknown directive #" + name.text);
        }
    }

    void define(const Token& hash, std::span<const Token> rest) {
        const Token& name = name_operand(hash, rest, "define");
        // Only a '(' that touches the name means parameters: in #define A(x) the name is at column
        // 9 and '(' at 10. In #define A (1) it is at 11 and begins the value.
        const bool function_like =
            rest.size() > 1 && rest[1].is_punct('(') && rest[1].where.line == name.where.line &&
            rest[1].where.column == name.where.column + static_cast<int>(name.text.size());
        if (function_like) throw CompileError(rest[1].where, "macros with parameters are not supported");
        // A later #define replaces an earlier one without an error. An empty list still counts as
        // defined, and the name then vanishes from the output. Names inside the list are looked up
        // at use, not here.
        macros_[name.text] = std::vector<Token>(rest.begin() + 1, rest.end());
    }

    void include(const Token& directive, std::span<const Token> rest, int depth) {
        if (rest.empty() || rest[0].kind != TokenKind::String) {
            throw CompileError(rest.empty() ? directive.where : rest[0].where,
                               "expected a quoted file name after #include");
        }
        if (depth + 1 >= kMaxIncludeDepth) throw CompileError(rest[0].where, "includes nested too deeply");
        const auto [found, text] =
            find_file(rest[0].utf8, "include file", rest[0].where, include_dirs_, read_);
        if (once_.contains(std::filesystem::path(found).lexically_normal().string())) return;
        process_file(found, text, depth + 1);
    }

    const std::vector<std::string>& include_dirs_;
    const FileReader& read_;
    std::map<std::string, std::vector<Token>> macros_;
    std::set<std::string> once_;
    std::vector<Token> output_;
    Location end_of_main_;
    // The names being replaced, outermost first: keys of macros_, which stays unchanged meanwhile.
    std::vector<std::string_view> expanding_;
    std::size_t replacement_tokens_ = 0;  // taken from #define lines so far
};

}  // namespace

std::pair<std::string, std::string> find_file(const std::string& name, const std::string& kind,
                                              const Location& from,
                                              const std::vector<std::string>& include_dirs,
                                              const FileReader& read) {
    // An absolute name replaces the directory it is joined to, so it stays itself in every
    // candidate.
    std::vector<std::string> candidates{(std::filesystem::path(from.file).parent_path() / name).string()};
    for (const auto& dir : include_dirs) candidates.push_back((std::filesystem::path(dir) / name).string());
    std::optional<std::pair<std::string, tool_files::FileText>> refused;
    for (const auto& candidate : candidates) {
        tool_files::FileText file = read(candidate);
        if (file.text) return {candidate, std::move(*file.text)};
        // The first failure other than a missing file is remembered, but the search goes on, as a
        // later directory may hold a readable one.
        if (file.fault != tool_files::ReadFault::missing && !refused)
            refused.emplace(candidate, std::move(file));
    }
    if (!refused) throw CompileError(from, "cannot find " + kind + " '" + name + "'");
    const auto& [candidate, file] = *refused;
    if (file.fault == tool_files::ReadFault::not_regular)
        throw CompileError(from, kind + " '" + name + "' is not a regular file: " + candidate);
    throw CompileError(from, "cannot read " + kind + " '" + name + "': " + candidate + ": " + file.reason);
}

std::vector<Token> preprocess(const std::string& main_file, const std::vector<std::string>& include_dirs,
                              const FileReader& read) {
    return Preprocessor(include_dirs, read).run(main_file, Location{main_file, 1, 1});
}

}  // namespace rc
