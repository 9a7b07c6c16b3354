/*
 * Compiles help source text into a help document in one pass. The main loop looks at the next
 * character: a colon starts a tag, which a table leads to its handler, an ampersand starts a
 * symbol, and the rest is text or blanks for the current panel's run builder. The phase, that
 * builder and the stack of open tags decide what may stand where. Link targets wait until the loop
 * ends, since a link may come before its heading. The first fault is thrown as a CompileError and
 * ends the compilation; the entry function at the end turns it into a result.
 */
#include "compiler.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "formats/code_page_850.h"
#include "run_builder.h"
#include "symbols.h"
#include "tag.h"

namespace ipfc {
namespace {

using pm::help::Emphasis;
using pm::help::ListKind;
using pm::help::Run;
using pm::help::RunKind;

// Moves only forward, at :userdoc. and :euserdoc.; text is accepted only in the middle phase,
// while blanks and comment lines may stand in all three.
enum class Phase { before_userdoc, document, after_euserdoc };

// A tag whose end tag has not come yet.
struct OpenTag {
    // The name of the opening tag, which close() compares with the opener an end tag asks for.
    std::string name;  // "ul", "hp2", "link", "lines"
    Position where;
    bool has_item = false;                // lists: whether a :li. came
    Emphasis emphasis = Emphasis::plain;  // in effect inside it
};

// A link whose target is checked once every heading is known.
struct Link {
    std::uint16_t target;
    Position where;
};

bool is_blank(char32_t character) { return character == ' ' || character == '\t' || character == '\n'; }

bool is_list(const std::string& name) { return name == "ul" || name == "ol" || name == "sl"; }

std::string at_line(const Position& where) { return "line " + std::to_string(where.line); }

// :hpN. gives emphasis N: 1 italic, 2 bold, 3 bold italic, 5 underlined, the others bold.
Emphasis emphasis_of(int hp) {
    switch (hp) {
        case 1: return Emphasis::italic;
        case 3: return Emphasis::bold_italic;
        case 5: return Emphasis::underline;
        default: return Emphasis::bold;
    }
}

// N of "hpN" or "ehpN" (1..9), 0 for another name.
int hp_number(std::string_view name, std::string_view prefix) {
    // The length must fit exactly, so "hp0", "hp10" and "ehp2" asked for with the prefix "hp" all
    // give 0.
    if (name.size() != prefix.size() + 1 || !name.starts_with(prefix)) return 0;
    const char digit = name.back();
    return digit >= '1' && digit <= '9' ? digit - '0' : 0;
}

// The pointer leads into the tag's own list, so it must not outlive the tag.
const Attribute* find_attribute(const Tag& tag, std::string_view name) {
    const auto found = std::ranges::find(tag.attributes, name, &Attribute::name);
    return found == tag.attributes.end() ? nullptr : &*found;
}

// Holds the state of one compilation. run() moves the document out at its end, so an object serves
// for one run.
class Compiler {
  public:
    explicit Compiler(std::string_view utf8) : source_(utf8) {}
    pm::help::Document run();

  private:
    using Handler = void (Compiler::*)(const Tag&);
    struct TagRule {
        std::string_view name;
        Handler handle;
        std::array<std::string_view, 2> attributes;  // those the tag takes, "" for none
    };
    // Handlers are found here by name; a new tag needs a line here, and the array's size raised
    // with it.
    static const std::array<TagRule, 23> kRules;

    void dispatch(const Tag& tag);
    void check_attributes(const Tag& tag, const std::array<std::string_view, 2>& allowed) const;
    void text(char32_t character, Position where);
    void whitespace();
    char32_t read_symbol();
    std::string read_line_text(std::string_view what);
    unsigned char encode(char32_t character, Position where) const;

    void need_panel(Position where, std::string_view what) const;
    void need_outside_link(Position where, const std::string& what) const;
    void need_item(Position where, const std::string& what) const;
    void need_block_place(const Tag& tag) const;
    void need_closed() const;
    void open(std::string name, Position where);
    bool is_open(std::string_view name) const;
    void close(const Tag& tag, std::string_view opener);
    Emphasis emphasis() const;
    bool in_lines() const;
    std::uint16_t panel_id(const Tag& tag, const Attribute* res) const;

    void userdoc(const Tag& tag);
    void euserdoc(const Tag& tag);
    void title(const Tag& tag);
    void h1(const Tag& tag) { heading(tag, 1); }
    void h2(const Tag& tag) { heading(tag, 2); }
    void h3(const Tag& tag) { heading(tag, 3); }
    void heading(const Tag& tag, std::uint8_t level);
    void p(const Tag& tag);
    void note(const Tag& tag);
    void ul(const Tag& tag) { list(tag, ListKind::unordered); }
    void ol(const Tag& tag) { list(tag, ListKind::ordered); }
    void sl(const Tag& tag) { list(tag, ListKind::simple); }
    void list(const Tag& tag, ListKind kind);
    void li(const Tag& tag);
    void eul(const Tag& tag) { end_list(tag, "ul"); }
    void eol(const Tag& tag) { end_list(tag, "ol"); }
    void esl(const Tag& tag) { end_list(tag, "sl"); }
    void end_list(const Tag& tag, std::string_view opener);
    void hp(const Tag& tag);
    void ehp(const Tag& tag);
    void link(const Tag& tag);
    void elink(const Tag& tag);
    void lines(const Tag& tag);
    void elines(const Tag& tag);
    void i1(const Tag& tag);
    void i2(const Tag& tag);

    Source source_;
    Phase phase_ = Phase::before_userdoc;
    bool title_seen_ = false;
    bool skip_newline_ = false;  // the line end right after :lines.
    pm::help::Document document_;
    // Empty before the first heading and after :euserdoc.; need_panel() and whitespace() take that
    // to mean there is no panel to write to.
    std::optional<RunBuilder> builder_;  // of the last panel
    std::vector<OpenTag> open_;
    // How many of open_ have each name, so that asking whether a tag is open anywhere takes no
    // time that grows with the nesting: deep nesting compiles in time linear in the source.
    std::map<std::string, std::size_t, std::less<>> open_counts_;
    // Used to find a second heading with the same id, naming the line of the first, and to check
    // the links at the end.
    std::map<std::uint16_t, Position> panels_;      // where each heading is
    std::map<std::string, std::string> primaries_;  // :i1 id=x. texts by x
    std::vector<Link> links_;
};

// clang-format off
const std::array<Compiler::TagRule, 23> Compiler::kRules = {{
    {"userdoc", &Compiler::userdoc, {}},   {"euserdoc", &Compiler::euserdoc, {}},
    {"title", &Compiler::title, {}},
    {"h1", &Compiler::h1, {"res", "id"}},  {"h2", &Compiler::h2, {"res", "id"}},  {"h3", &Compiler::h3, {"res", "id"}},
    {"p", &Compiler::p, {}},               {"note", &Compiler::note, {}},
    {"ul", &Compiler::ul, {"compact"}},    {"ol", &Compiler::ol, {"compact"}},    {"sl", &Compiler::sl, {"compact"}},
    {"li", &Compiler::li, {}},
    {"eul", &Compiler::eul, {}},           {"eol", &Compiler::eol, {}},           {"esl", &Compiler::esl, {}},
    {"link", &Compiler::link, {"reftype", "res"}},                                {"elink", &Compiler::elink, {}},
    {"lines", &Compiler::lines, {}},       {"elines", &Compiler::elines, {}},
    {"i1", &Compiler::i1, {"id"}},         {"i2", &Compiler::i2, {"refid"}},
    {"hp", &Compiler::hp, {}},             {"ehp", &Compiler::ehp, {}},  // :hp1. to :hp9., :ehp1. to :ehp9.
}};
// clang-format on

pm::help::Document Compiler::run() {
    while (!source_.at_end()) {
        const char32_t next = source_.peek();
        const Position where = source_.position();
        // The flag lasts only if the line end comes directly after the tag. In ":lines.abc" the
        // "a" clears it, so the line end after "abc" counts as a line break.
        if (next != '\n') skip_newline_ = false;
        // A comment line is taken together with its line end, so it leaves no blank and no line
        // break in the panel.
        if (source_.at_line_start() && next == '.' && source_.peek(1) == '*') {
            while (!source_.at_end() && source_.take() != '\n') {
            }
        } else if (next == ':') {
            dispatch(read_tag(source_));
        } else if (next == '&') {
            // The character goes straight to text() and is not looked at again, so the colon from
            // &colon. does not start a tag.
            const char32_t character = read_symbol();
            text(character, where);
        } else if (is_blank(next)) {
            whitespace();
        } else {
            text(source_.take(), where);
        }
    }
    // An empty source ends here too, as its phase never changed.
    if (phase_ == Phase::before_userdoc) throw CompileError(source_.position(), "missing ':userdoc.'");
    if (phase_ == Phase::document) throw CompileError(source_.position(), "missing ':euserdoc.'");
    // Links are checked in source order, so the first one without a heading is reported, at the
    // link's own place.
    for (const Link& link : links_) {
        if (!panels_.contains(link.target)) {
            throw CompileError(link.where,
                               "link to panel " + std::to_string(link.target) + ", which no heading defines");
        }
    }
    return std::move(document_);
}

void Compiler::dispatch(const Tag& tag) {
    // The rules "hp" and "ehp" stand for the numbered tags only.
    const std::string_view name = hp_number(tag.name, "hp") != 0          ? "hp"
                                  : hp_number(tag.name, "ehp") != 0       ? "ehp"
                                  : tag.name == "hp" || tag.name == "ehp" ? ""
                                                                          : std::string_view(tag.name);
    // ":hp2." finds the rule "hp", and the handler still gets the full name from the tag. A bare
    // ":hp." is looked up as "", which no rule has, and so is an unknown tag.
    const auto rule = std::ranges::find(kRules, name, &TagRule::name);
    if (rule == kRules.end()) {
        throw CompileError(tag.where, "unknown tag ':" + tag.name + ".'");
    }
    // A second :userdoc. passes this test in the document phase and is refused by its own handler.
    if (phase_ == Phase::before_userdoc && rule->handle != &Compiler::userdoc) {
        throw CompileError(tag.where, "':" + tag.name + ".' before ':userdoc.'");
    }
    if (phase_ == Phase::after_euserdoc)
        throw CompileError(tag.where, "':" + tag.name + ".' after ':euserdoc.'");
    // Done before the handler runs, so a handler has to look only at the attributes in its rule.
    check_attributes(tag, rule->attributes);
    (this->*rule->handle)(tag);
}

void Compiler::check_attributes(const Tag& tag, const std::array<std::string_view, 2>& allowed) const {
    for (std::size_t i = 0; i < tag.attributes.size(); ++i) {
        const Attribute& attribute = tag.attributes[i];
        if (std::ranges::find(allowed, attribute.name) == allowed.end()) {
            throw CompileError(attribute.where,
                               "tag ':" + tag.name + "' has no attribute '" + attribute.name + "'");
        }
        // Compares with the attributes before it, so in "res=1 res=2" the second one is reported.
        for (std::size_t j = 0; j < i; ++j) {
            if (tag.attributes[j].name == attribute.name) {
                throw CompileError(attribute.where, "attribute '" + attribute.name + "' given twice");
            }
        }
    }
}

void Compiler::text(char32_t character, Position where) {
    if (phase_ != Phase::document) {
        throw CompileError(
            where, phase_ == Phase::before_userdoc ? "text before ':userdoc.'" : "text after ':euserdoc.'");
    }
    // The phase comes first, then the panel, then the list, so text ahead of all headings is
    // reported as such.
    need_panel(where, "text");
    need_item(where, "text");
    builder_->character(encode(character, where), emphasis());
}

void Compiler::whitespace() {
    const char32_t blank = source_.take();
    // Blanks without a panel are dropped. They are not checked as text is, so the line end between
    // :ul. and the first :li. is no fault.
    if (!builder_) return;
    if (!in_lines()) {
        builder_->blank(emphasis());
    } else if (blank != '\n') {
        // Inside :lines. each space or tab becomes one space character, and none is merged here.
        builder_->character(' ', emphasis());
    } else if (!std::exchange(skip_newline_, false)) {
        // Only the first line end directly after :lines. is dropped; exchange clears the flag, so
        // the next one gives a line break.
        builder_->mark(Run::marker(RunKind::line_break));
    }
}

char32_t Compiler::read_symbol() {
    const Position where = source_.position();
    source_.take();
    std::string name;
    // Takes up to 16 lowercase letters and digits. A longer name, or one with a capital letter,
    // stops before its period and is refused below.
    while (name.size() < 16 && ((source_.peek() >= 'a' && source_.peek() <= 'z') ||
                                (source_.peek() >= '0' && source_.peek() <= '9'))) {
        name += static_cast<char>(source_.take());
    }
    if (source_.peek() != '.' || name.empty()) {
        throw CompileError(where, "'&' does not start a symbol (write &amp. for an ampersand)");
    }
    // The period belongs to the symbol and must not reach the text.
    source_.take();
    const std::optional<char32_t> character = symbol(name);
    if (!character) throw CompileError(where, "unknown symbol '&" + name + ".'");
    return *character;
}

// Reads the rest of the line as plain text in code page 850 and leaves the line end for run().
// Blanks at both ends are dropped and those between words become one space: "  a   b  " gives "a
// b".
std::string Compiler::read_line_text(std::string_view what) {
    std::string text;
    bool blank = false;
    while (!source_.at_end() && source_.peek() != '\n') {
        const Position where = source_.position();
        const char32_t next = source_.peek();
        if (next == ':')
            throw CompileError(where, "':' in " + std::string(what) + " (write &colon. for a colon)");
        if (is_blank(next)) {
            source_.take();
            // Only noted here, and written once another character follows, so blanks at the end
            // never get in. Before the first character nothing is noted.
            blank = !text.empty();
            continue;
        }
        // A symbol's character comes after the colon test, so &colon. gives a colon in a title or
        // heading.
        const char32_t character = next == '&' ? read_symbol() : source_.take();
        if (blank) text += ' ';
        blank = false;
        text += static_cast<char>(encode(character, where));
    }
    return text;
}

unsigned char Compiler::encode(char32_t character, Position where) const {
    // Zero means that the code page has no such character.
    const unsigned char byte = formats::unicode_to_cp850(character);
    if (byte == 0)
        throw CompileError(where, "character " + character_name(character) + " is not in code page 850");
    return byte;
}

void Compiler::need_panel(Position where, std::string_view what) const {
    if (!builder_) throw CompileError(where, std::string(what) + " before the first heading");
}

// A link holds text and emphasis only.
void Compiler::need_outside_link(Position where, const std::string& what) const {
    // The count answers the common case without a search. At most one link can be open, because
    // link() makes this same check.
    if (!is_open("link")) return;
    const auto link = std::ranges::find(open_, "link", &OpenTag::name);
    throw CompileError(where, what + " inside ':link.' from " + at_line(link->where));
}

// A list holds items only.
void Compiler::need_item(Position where, const std::string& what) const {
    // Only the innermost open tag matters: once :hp2. is open inside an item, text belongs to that
    // tag. No tag can be opened in a list before its first item, since the handlers that open one
    // check this first.
    if (!open_.empty() && is_list(open_.back().name) && !open_.back().has_item) {
        throw CompileError(where, what + " in a list before its first ':li.'");
    }
}

void Compiler::need_block_place(const Tag& tag) const {
    const std::string what = "':" + tag.name + ".'";
    need_panel(tag.where, what);
    need_outside_link(tag.where, what);
    need_item(tag.where, what);
}

// At a heading and at :euserdoc.: the first tag still open is the error.
void Compiler::need_closed() const {
    if (!open_.empty())
        throw CompileError(open_.front().where, "':" + open_.front().name + ".' is not ended");
}

// :hpN. gives its own emphasis to what it holds; other tags keep the one around them.
void Compiler::open(std::string name, Position where) {
    // Worked out before the push, while the last open tag is still the one around. In
    // ":hp2.a:hp1.b:ehp1.c:ehp2." the b is italic only, not bold italic, and the c is bold again.
    const int hp = hp_number(name, "hp");
    const Emphasis inside = hp != 0 ? emphasis_of(hp) : emphasis();
    // Must come before the name is moved into the stack below.
    ++open_counts_[name];
    open_.push_back(OpenTag{.name = std::move(name), .where = where, .emphasis = inside});
}

bool Compiler::is_open(std::string_view name) const {
    const auto count = open_counts_.find(name);
    // A closed name keeps its entry with a count of 0, so finding the entry is not enough.
    return count != open_counts_.end() && count->second != 0;
}

// Tells two faults apart: an opener that is not open at all, and one that is open but not
// innermost. ":ul.:li.:hp2.x:eul." is the second: ':eul.' inside ':hp2.'.
void Compiler::close(const Tag& tag, std::string_view opener) {
    if (!is_open(opener)) {
        throw CompileError(tag.where, "':" + tag.name + ".' without ':" + std::string(opener) + ".'");
    }
    if (open_.back().name != opener) {
        throw CompileError(tag.where, "':" + tag.name + ".' inside ':" + open_.back().name + ".' from " +
                                          at_line(open_.back().where));
    }
    // Count and stack must change together, here and in open(), or is_open() would give wrong
    // answers. The entry exists, since is_open() has found it.
    --open_counts_.find(opener)->second;
    open_.pop_back();
}

Emphasis Compiler::emphasis() const { return open_.empty() ? Emphasis::plain : open_.back().emphasis; }

// True at each depth, so a line end in emphasized text inside :lines. is still a line break.
bool Compiler::in_lines() const { return is_open("lines"); }

std::uint16_t Compiler::panel_id(const Tag& tag, const Attribute* res) const {
    if (res == nullptr) throw CompileError(tag.where, "':" + tag.name + ".' needs res=");
    const std::string value = res->value.value_or("");
    // Wider than the result, so that 65536 is seen as too large instead of becoming 0.
    unsigned id = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), id);
    // The whole value must be a number: "12x", "0", "-1" and an attribute without a value are all
    // refused.
    if (value.empty() || error != std::errc{} || end != value.data() + value.size() || id < 1 ||
        id > 0xFFFF) {
        throw CompileError(res->where, "res=" + value + " is not a panel id (1 to 65535)");
    }
    return static_cast<std::uint16_t>(id);
}

void Compiler::userdoc(const Tag& tag) {
    if (phase_ != Phase::before_userdoc) throw CompileError(tag.where, "second ':userdoc.'");
    phase_ = Phase::document;
}

void Compiler::euserdoc(const Tag&) {
    need_closed();
    phase_ = Phase::after_euserdoc;
    // Without a builder, whitespace() drops the line ends that follow :euserdoc.
    builder_.reset();
}

void Compiler::title(const Tag& tag) {
    if (title_seen_) throw CompileError(tag.where, "second ':title.'");
    if (builder_) throw CompileError(tag.where, "':title.' after the first heading");
    title_seen_ = true;
    document_.title = read_line_text("the title");
}

void Compiler::heading(const Tag& tag, std::uint8_t level) {
    // No tag may reach from one panel into the next.
    need_closed();
    const std::uint16_t id = panel_id(tag, find_attribute(tag, "res"));
    if (const auto earlier = panels_.find(id); earlier != panels_.end()) {
        throw CompileError(
            tag.where, "panel " + std::to_string(id) + " is already defined at " + at_line(earlier->second));
    }
    std::string text = read_line_text("a heading");
    if (text.empty()) throw CompileError(tag.where, "':" + tag.name + ".' has no heading text");
    // Recorded only now, when id and text have both been accepted.
    panels_.emplace(id, tag.where);
    document_.panels.push_back(
        pm::help::Panel{.id = id, .level = level, .heading = std::move(text), .runs = {}});
    // Made anew for each panel, and after push_back, which may move the earlier panels in memory.
    // All that follows goes to this panel's runs.
    builder_.emplace(document_.panels.back().runs);
}

void Compiler::p(const Tag& tag) {
    need_block_place(tag);
    builder_->mark(Run::marker(RunKind::paragraph));
}

void Compiler::note(const Tag& tag) {
    need_block_place(tag);
    builder_->mark(Run::marker(RunKind::paragraph));
    // These are ASCII characters, the same in code page 850, so they need no encode().
    for (const char character : std::string_view("Note:")) {
        builder_->character(static_cast<unsigned char>(character), Emphasis::bold);
    }
    builder_->blank(Emphasis::plain);
}

void Compiler::list(const Tag& tag, ListKind kind) {
    // Refuses a list directly inside another list; a nested one must stand within an item.
    need_block_place(tag);
    builder_->mark(Run::list_start(kind));
    open(tag.name, tag.where);
}

void Compiler::li(const Tag& tag) {
    // need_block_place() would not do here: its need_item() would refuse the first item of every
    // list.
    need_panel(tag.where, "':li.'");
    if (!is_open("ul") && !is_open("ol") && !is_open("sl"))
        throw CompileError(tag.where, "':li.' outside a list");
    // Some list is open, but the innermost tag may be another one. ":ul.:li.:hp2.x:li." is refused
    // because :hp2. is not ended.
    OpenTag& list = open_.back();
    if (!is_list(list.name)) {
        throw CompileError(tag.where, "':li.' inside ':" + list.name + ".' from " + at_line(list.where));
    }
    // From here on need_item() lets text and tags into this list.
    list.has_item = true;
    builder_->mark(Run::marker(RunKind::list_item));
}

void Compiler::end_list(const Tag& tag, std::string_view opener) {
    need_panel(tag.where, "':" + tag.name + ".'");
    // The list need not have had an item: ":ul.:eul." gives a start and an end mark only.
    close(tag, opener);
    builder_->mark(Run::marker(RunKind::list_end));
}

void Compiler::hp(const Tag& tag) {
    need_panel(tag.where, "':" + tag.name + ".'");
    need_item(tag.where, "':" + tag.name + ".'");
    // No mark goes to the panel; the emphasis is handed to the builder with each character
    // instead. Unlike the block tags, this one may stand inside a link.
    open(tag.name, tag.where);
}

void Compiler::ehp(const Tag& tag) {
    need_panel(tag.where, "':" + tag.name + ".'");
    // "ehp2" asks for "hp2", so :ehp1. does not end :hp2.
    close(tag, tag.name.substr(1));
}

void Compiler::link(const Tag& tag) {
    need_block_place(tag);
    const Attribute* reftype = find_attribute(tag, "reftype");
    if (reftype == nullptr || reftype->value != "hd") {
        throw CompileError(reftype == nullptr ? tag.where : reftype->where, "':link.' needs reftype=hd");
    }
    const std::uint16_t target = panel_id(tag, find_attribute(tag, "res"));
    // Kept for the check at the end of run(), as the heading may still be to come.
    links_.push_back(Link{target, tag.where});
    open("link", tag.where);
    builder_->link_start(target);
}

void Compiler::elink(const Tag& tag) {
    need_panel(tag.where, "':elink.'");
    close(tag, "link");
    builder_->mark(Run::marker(RunKind::link_end));
}

void Compiler::lines(const Tag& tag) {
    need_block_place(tag);
    if (in_lines()) throw CompileError(tag.where, "':lines.' inside ':lines.'");
    builder_->mark(Run::marker(RunKind::paragraph));
    open("lines", tag.where);
    // Set after run() has looked at the tag's own first character, so it is still set when the
    // loop meets the next one.
    skip_newline_ = true;
}

void Compiler::elines(const Tag& tag) {
    need_panel(tag.where, "':elines.'");
    close(tag, "lines");
}

void Compiler::i1(const Tag& tag) {
    need_panel(tag.where, "':i1.'");
    const Attribute* id = find_attribute(tag, "id");
    std::string text = read_line_text("an index entry");
    if (text.empty()) throw CompileError(tag.where, "':i1.' has no text");
    // The text is copied here for later :i2. tags, as the original is moved into the index below.
    // The same id twice is refused, whichever panels the two are in.
    if (id != nullptr && !primaries_.emplace(id->value.value_or(""), text).second) {
        throw CompileError(id->where, "index id '" + id->value.value_or("") + "' given twice");
    }
    // The entry leads to the panel it stands in; need_panel() has made sure there is one.
    document_.index.push_back(pm::help::IndexEntry{std::move(text), "", document_.panels.back().id});
}

void Compiler::i2(const Tag& tag) {
    need_panel(tag.where, "':i2.'");
    const Attribute* refid = find_attribute(tag, "refid");
    if (refid == nullptr) throw CompileError(tag.where, "':i2.' needs refid=");
    // The :i1. must come earlier in the source, but it may stand in another panel. The new entry
    // takes its text from there and leads to the panel of this tag.
    const auto primary = primaries_.find(refid->value.value_or(""));
    if (primary == primaries_.end()) {
        throw CompileError(refid->where, "no ':i1.' before it has id=" + refid->value.value_or(""));
    }
    std::string text = read_line_text("an index entry");
    if (text.empty()) throw CompileError(tag.where, "':i2.' has no text");
    document_.index.push_back(
        pm::help::IndexEntry{std::move(text), primary->second, document_.panels.back().id});
}

}  // namespace

// Gives either the document, or the place and message of the first fault; a partly built document
// is dropped. Other exceptions, such as running out of memory, pass through to the caller.
CompileResult compile(std::string_view utf8_source) {
    try {
        Compiler compiler(utf8_source);
        return {compiler.run(), {}, {}};
    } catch (const CompileError& error) {
        return {std::nullopt, error.where(), error.what()};
    }
}

}  // namespace ipfc
