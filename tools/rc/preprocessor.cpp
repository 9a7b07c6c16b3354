#include "preprocessor.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <utility>

#include "lexer.h"

namespace rc {
namespace {

constexpr int kMaxIncludeDepth = 32;

class Preprocessor {
  public:
    Preprocessor(const std::vector<std::string>& include_dirs, const FileReader& read)
        : include_dirs_(include_dirs), read_(read) {
        macros_["RC_INVOKED"] = {Token{TokenKind::Number, "1", "", 1, {}, false, std::nullopt}};
    }

    std::vector<Token> run(const std::string& main_file, const Location& from) {
        const tool_files::FileText file = read_(main_file);
        if (!file.text) throw CompileError(from, "cannot read '" + main_file + "': " + file.reason);
        process_file(main_file, *file.text, 0);
        Token end;
        end.where = end_of_main_;
        output_.push_back(end);
        return std::move(output_);
    }

  private:
    // A conditional section: whether its lines count, and whether #else was seen.
    struct Conditional {
        Location where;
        bool active;
        bool parent_active;
        bool seen_else = false;
    };

    void process_file(const std::string& path, const std::string& text, int depth) {
        const std::vector<Token> tokens = tokenize(text, path);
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
            if (active(conditionals)) emit(token, token.where, {});
            ++i;
        }
        if (!conditionals.empty())
            throw CompileError(conditionals.back().where, "#ifdef not closed: expected #endif");
        if (depth == 0) end_of_main_ = tokens.empty() ? Location{path, 1, 1} : tokens.back().where;
    }

    static bool active(const std::vector<Conditional>& conditionals) {
        return conditionals.empty() || conditionals.back().active;
    }

    // A name defined by #define becomes its tokens, themselves replaced in turn; a name met again
    // inside its own replacement stays as it is. Replaced tokens take the place of the name.
    void emit(const Token& token, const Location& where, std::set<std::string> expanding) {
        if (token.kind == TokenKind::Name && !expanding.contains(token.text)) {
            if (const auto macro = macros_.find(token.text); macro != macros_.end()) {
                expanding.insert(token.text);
                for (const Token& part : macro->second) emit(part, where, expanding);
                return;
            }
        }
        Token placed = token;
        placed.where = where;
        placed.first_on_line = false;
        output_.push_back(std::move(placed));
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
        const bool on = active(conditionals);
        if (name.is_name("ifdef") || name.is_name("ifndef")) {
            const bool defined = macros_.contains(name_operand(hash, rest, name.text).text);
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
        const bool function_like =
            rest.size() > 1 && rest[1].is_punct('(') && rest[1].where.line == name.where.line &&
            rest[1].where.column == name.where.column + static_cast<int>(name.text.size());
        if (function_like) throw CompileError(rest[1].where, "macros with parameters are not supported");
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
};

}  // namespace

std::pair<std::string, std::string> find_file(const std::string& name, const std::string& kind,
                                              const Location& from,
                                              const std::vector<std::string>& include_dirs,
                                              const FileReader& read) {
    std::vector<std::string> candidates{(std::filesystem::path(from.file).parent_path() / name).string()};
    for (const auto& dir : include_dirs) candidates.push_back((std::filesystem::path(dir) / name).string());
    std::optional<std::pair<std::string, tool_files::FileText>> refused;
    for (const auto& candidate : candidates) {
        tool_files::FileText file = read(candidate);
        if (file.text) return {candidate, std::move(*file.text)};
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
