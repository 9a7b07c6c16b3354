// A small strict JSON reader for what the platform writes (the script dump), shared by the tests
// and the tools: objects, arrays, strings, numbers, true, false, null. Strings keep \u00XX
// escapes as the byte XX, so a reader gets back the bytes that went in. Anything malformed fails
// the parse, so a caller also learns that the text is well-formed JSON. Header-only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nelk_json {

// Parses JSON text by recursive descent into a tree of JsonValue. JsonReader::parse() makes one
// reader for the text, and value() picks object(), array(), string() or number() by the first
// character; the first two call value() again for their contents. The reader's methods share the
// cursor at_, which only moves forward. A false result passes straight up to parse(), so a partly
// filled value is never handed out.
struct JsonValue {
    enum class Kind { null, boolean, number, string, array, object };
    Kind kind = Kind::null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<JsonValue> array;
    std::vector<std::pair<std::string, JsonValue>> object;  // in the order written

    // The member named key, or nullptr (also when this is not an object).
    const JsonValue* find(std::string_view key) const {
        // Searches from the front, so of two members with the same name the first is found. The
        // pointer refers into this value's own vector and must not outlive it or a change to it.
        for (const auto& [name, value] : object) {
            if (name == key) return &value;
        }
        return nullptr;
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> names;
        for (const auto& member : object) names.push_back(member.first);
        return names;
    }
    std::int64_t integer() const { return static_cast<std::int64_t>(number); }
};

class JsonReader {
  public:
    // The value the whole text holds; nullopt when it is not exactly one JSON value.
    static std::optional<JsonValue> parse(std::string_view text) {
        JsonReader reader(text);
        JsonValue value;
        if (!reader.value(value, 0)) return std::nullopt;
        reader.blanks();
        // Text left after the value and its trailing blanks fails the parse. This also catches
        // what number() and word() leave behind: "1.5" stops at ".5" and "trues" at "s".
        if (reader.at_ != text.size()) return std::nullopt;
        return value;
    }

  private:
    explicit JsonReader(std::string_view text) : text_(text) {}

    void blanks() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
            ++at_;
        }
    }
    // Skips blanks first, and leaves them skipped even when c is not there.
    bool eat(char c) {
        blanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool word(std::string_view w) {
        if (text_.substr(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }

    bool value(JsonValue& out, int depth) {
        // The outermost value has depth 0 and each nesting adds one, so depth 64 is still
        // accepted. The limit keeps deeply nested input from exhausting the stack.
        if (depth > 64) return false;
        blanks();
        if (at_ == text_.size()) return false;
        const char c = text_[at_];
        if (c == '{') return object(out, depth);
        if (c == '[') return array(out, depth);
        if (c == '"') {
            out.kind = JsonValue::Kind::string;
            return string(out.string);
        }
        if (word("true") || word("false")) {
            out.kind = JsonValue::Kind::boolean;
            // c was read before word() moved the cursor, so it still tells which of the two words
            // matched.
            out.boolean = c == 't';
            return true;
        }
        // The kind is left alone: callers pass a fresh JsonValue, whose kind is already null.
        if (word("null")) return true;
        return number(out);
    }

    // Entered with the cursor on '{'. An empty object returns early; after that each ',' must be
    // followed by another member, so {"a":1,} fails because '}' is not a quote.
    bool object(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::object;
        ++at_;
        if (eat('}')) return true;
        do {
            blanks();
            std::string name;
            // The quote is checked here because string() steps over its first character without
            // looking at it.
            if (at_ == text_.size() || text_[at_] != '"' || !string(name) || !eat(':')) return false;
            JsonValue member;
            if (!value(member, depth + 1)) return false;
            out.object.emplace_back(std::move(name), std::move(member));
        } while (eat(','));
        return eat('}');
    }

    bool array(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::array;
        ++at_;
        if (eat(']')) return true;
        do {
            JsonValue element;
            if (!value(element, depth + 1)) return false;
            out.array.push_back(std::move(element));
        } while (eat(','));
        return eat(']');
    }

    // Entered with the cursor on the opening quote; true only once the closing quote has been
    // passed. Bytes other than escapes are copied unchanged.
    bool string(std::string& out) {
        ++at_;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return true;
            // The cast matters where char is signed: bytes from 0x80 up would otherwise be
            // negative and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ == text_.size()) return false;
            switch (text_[at_++]) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    if (at_ + 4 > text_.size()) return false;
                    unsigned code = 0;
                    for (int i = 0; i < 4; ++i) {
                        const char h = text_[at_++];
                        code <<= 4;
                        if (h >= '0' && h <= '9')
                            code |= static_cast<unsigned>(h - '0');
                        else if (h >= 'a' && h <= 'f')
                            code |= static_cast<unsigned>(h - 'a' + 10);
                        else if (h >= 'A' && h <= 'F')
                            code |= static_cast<unsigned>(h - 'A' + 10);
                        else
                            return false;
                    }
                    if (code > 0xFF) return false;  // the platform writes only bytes
                    out += static_cast<char>(code);
                    break;
                }
                default: return false;
            }
        }
        return false;
    }

    bool number(JsonValue& out) {
        const std::size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        const std::size_t digits = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
        // Refuses a missing digit ("-", or a character that starts no value) and a leading zero
        // ("01"), while "0" and "-0" pass.
        if (at_ == digits || (text_[digits] == '0' && at_ - digits > 1)) return false;
        // The platform writes whole numbers only.
        out.kind = JsonValue::Kind::number;
        out.number = std::stod(std::string(text_.substr(start, at_ - start)));
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace nelk_json
