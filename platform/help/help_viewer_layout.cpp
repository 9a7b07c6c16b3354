// Laying a page out: its heading and runs set word by word in lines of the client's width, and
// the questions the window asks of the lines (which link is where, how many lines fit).
//
// Words break at blanks only, so a word whose emphasis or link changes in its middle stays
// whole. Blanks are not kept at the start or the end of a line. The blank line that sets off a
// paragraph or a list is put in only when something follows it, so pages end with text.
#include <algorithm>
#include <string_view>

#include "gfx/presentation_space.h"
#include "help/help_viewer_state.h"

namespace pm::help {

namespace {

constexpr LONG kBodyPoints = 10;
constexpr LONG kHeadingPoints = 12;
constexpr std::string_view kFace = "System Proportional";
constexpr std::string_view kBullet = "\x07";  // code page 850 shows 0x07 as a bullet

struct Fonts {
    const gfx::Font& plain;
    const gfx::Font& bold;
    const gfx::Font& italic;
    const gfx::Font& bold_italic;
    const gfx::Font& heading;
};

const gfx::Font& face(LONG points, bool bold, bool italic) {
    return gfx::font_for(gfx::FontName{points, std::string(kFace), bold, italic});
}

const Fonts& fonts() {
    static const Fonts loaded{face(kBodyPoints, false, false), face(kBodyPoints, true, false),
                              face(kBodyPoints, false, true), face(kBodyPoints, true, true),
                              face(kHeadingPoints, true, false)};
    return loaded;
}

struct OpenList {
    ListKind kind = ListKind::unordered;
    int items = 0;
};

// Sets runs in lines, left to right and top to bottom.
class Setter {
  public:
    explicit Setter(LONG right) : right_(right) {}

    void heading(const std::string& text);
    void run(const Run& run);
    Layout finish();

  private:
    struct Segment {
        PieceStyle style;
        std::string text;
    };

    void add_text(std::string_view text);
    void flush_word();
    void break_line();
    void paragraph();
    void list_start(ListKind kind);
    void list_item();
    void list_end();
    void start_line();
    void finish_line();
    void end_line();
    void place(std::string_view text, const PieceStyle& style, LONG width);
    void place_mark(const std::string& mark);

    LONG right_;
    LONG indent_ = kPageMargin;
    LONG x_ = kPageMargin;
    Layout layout_;
    Line line_;
    bool started_ = false;    // line_ is begun (its blank line before it is in)
    bool has_words_ = false;  // line_ holds words (a list item's mark is not one)
    bool gap_ = false;        // a blank line is due before the next line
    bool space_ = false;      // a blank is due before the next word on this line
    PieceStyle space_style_;
    PieceStyle style_;
    std::vector<Segment> word_;
    std::vector<OpenList> lists_;
};

void Setter::heading(const std::string& text) {
    style_.heading = true;
    add_text(text);
    flush_word();
    start_line();  // an empty heading still takes its line
    finish_line();
    style_.heading = false;
    gap_ = true;
}

void Setter::run(const Run& run) {
    switch (run.kind) {
        case RunKind::paragraph: return paragraph();
        case RunKind::line_break: return break_line();
        case RunKind::list_start: return list_start(run.list);
        case RunKind::list_item: return list_item();
        case RunKind::list_end: return list_end();
        case RunKind::text: style_.emphasis = run.emphasis; return add_text(run.text);
        case RunKind::link_start:
            style_.link = static_cast<int>(layout_.links.size());
            layout_.links.push_back(run.target);
            return;
        case RunKind::link_end: style_.link = -1; return;
    }
}

Layout Setter::finish() {
    end_line();
    return std::move(layout_);
}

void Setter::add_text(std::string_view text) {
    for (const char c : text) {
        if (c != ' ') {
            if (word_.empty() || word_.back().style != style_) word_.push_back({style_, {}});
            word_.back().text += c;
            continue;
        }
        flush_word();
        if (has_words_) {
            space_ = true;
            space_style_ = style_;
        }
    }
}

// Puts the word gathered so far on this line, or on the next one when it does not fit; a word
// wider than a whole line is broken character by character.
void Setter::flush_word() {
    if (word_.empty()) return;
    start_line();
    std::int64_t width = 0;
    for (const Segment& segment : word_) width += font_of(segment.style).advance(segment.text);
    const LONG blank = has_words_ && space_ ? font_of(space_style_).advance(' ') : 0;
    if (has_words_ && x_ + blank + width > right_) {
        finish_line();
        start_line();
    } else if (blank > 0) {
        place(" ", space_style_, blank);
    }
    space_ = false;
    const bool too_wide = x_ + width > right_;
    for (const Segment& segment : word_) {
        const gfx::Font& font = font_of(segment.style);
        if (!too_wide) {
            place(segment.text, segment.style, gfx::saturate(font.advance(segment.text)));
            continue;
        }
        for (const char c : segment.text) {
            const LONG advance = font.advance(static_cast<unsigned char>(c));
            if (x_ > indent_ && x_ + advance > right_) {
                finish_line();
                start_line();
            }
            place(std::string_view(&c, 1), segment.style, advance);
        }
    }
    has_words_ = true;
    word_.clear();
}

// A line break on a line that holds nothing makes a blank line.
void Setter::break_line() {
    flush_word();
    start_line();
    finish_line();
}

void Setter::paragraph() {
    end_line();
    gap_ = true;
}

void Setter::list_start(ListKind kind) {
    end_line();
    if (lists_.empty()) gap_ = true;
    lists_.push_back({kind, 0});
    indent_ += kListIndent;
}

// The item's first line starts at once, with its mark left of the indent.
void Setter::list_item() {
    end_line();
    if (lists_.empty()) return;
    OpenList& list = lists_.back();
    ++list.items;
    start_line();
    switch (list.kind) {
        case ListKind::unordered: place_mark(std::string(kBullet)); break;
        case ListKind::ordered: place_mark(std::to_string(list.items) + "."); break;
        case ListKind::simple: break;
    }
}

void Setter::list_end() {
    end_line();
    if (lists_.empty()) return;
    lists_.pop_back();
    indent_ -= kListIndent;
    if (lists_.empty()) gap_ = true;
}

void Setter::start_line() {
    if (started_) return;
    if (gap_ && !layout_.lines.empty()) {
        Line blank;
        blank.top = layout_.height;
        blank.ascent = fonts().plain.ascender();
        blank.descent = fonts().plain.descender();
        layout_.height += blank.height();
        layout_.lines.push_back(std::move(blank));
    }
    gap_ = false;
    line_ = Line{};
    x_ = indent_;
    started_ = true;
    has_words_ = false;
    space_ = false;
}

// A line is as high as the tallest font on it; a blank one as the body's.
void Setter::finish_line() {
    if (!started_) return;
    line_.ascent = line_.pieces.empty() ? fonts().plain.ascender() : 0;
    line_.descent = line_.pieces.empty() ? fonts().plain.descender() : 0;
    for (const Piece& piece : line_.pieces) {
        line_.ascent = std::max(line_.ascent, font_of(piece.style).ascender());
        line_.descent = std::max(line_.descent, font_of(piece.style).descender());
    }
    line_.top = layout_.height;
    layout_.height += line_.height();
    layout_.lines.push_back(std::move(line_));
    started_ = false;
}

void Setter::end_line() {
    flush_word();
    finish_line();
}

// Text of the same style that follows on without a gap joins the piece before it.
void Setter::place(std::string_view text, const PieceStyle& style, LONG width) {
    if (!line_.pieces.empty()) {
        Piece& last = line_.pieces.back();
        if (last.style == style && last.x + last.width == x_) {
            last.text += text;
            last.width += width;
            x_ += width;
            return;
        }
    }
    line_.pieces.push_back(Piece{x_, width, style, std::string(text)});
    x_ += width;
}

void Setter::place_mark(const std::string& mark) {
    const LONG width = gfx::saturate(fonts().plain.advance(mark));
    line_.pieces.push_back(Piece{indent_ - kMarkGap - width, width, PieceStyle{}, mark});
}

}  // namespace

const gfx::Font& font_of(const PieceStyle& style) {
    const Fonts& all = fonts();
    if (style.heading) return all.heading;
    switch (style.emphasis) {
        case Emphasis::italic: return all.italic;
        case Emphasis::bold: return all.bold;
        case Emphasis::bold_italic: return all.bold_italic;
        case Emphasis::plain:
        case Emphasis::underline: return all.plain;
    }
    return all.plain;
}

bool underlined(const PieceStyle& style) { return style.link >= 0 || style.emphasis == Emphasis::underline; }

Layout lay_out(const PageText& page, LONG right) {
    Setter setter(right);
    setter.heading(page.heading);
    for (const Run& run : page.runs) setter.run(run);
    return setter.finish();
}

LONG Layout::line_of_link(int link) const {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (const Piece& piece : lines[i].pieces) {
            if (piece.style.link == link) return static_cast<LONG>(i);
        }
    }
    return -1;
}

int Layout::link_at(LONG x, LONG y) const {
    for (const Line& line : lines) {
        if (y < line.top || y >= line.top + line.height()) continue;
        for (const Piece& piece : line.pieces) {
            if (piece.style.link >= 0 && x >= piece.x && x < piece.x + piece.width) return piece.style.link;
        }
        return -1;
    }
    return -1;
}

LONG Layout::lines_fitting(LONG top, LONG view) const {
    const auto first =
        static_cast<std::size_t>(std::clamp<LONG>(top, 0, static_cast<LONG>(lines.size()) - 1));
    LONG count = 0;
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (lines[i].top + lines[i].height() - lines[first].top > view) break;
        ++count;
    }
    return std::max<LONG>(count, 1);
}

LONG Layout::last_top(LONG view) const {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (height - lines[i].top <= view) return static_cast<LONG>(i);
    }
    return static_cast<LONG>(lines.size()) - 1;
}

// As many lines back as fit in the view, at least one.
LONG Layout::page_up_from(LONG top, LONG view) const {
    const LONG from = std::clamp<LONG>(top, 0, static_cast<LONG>(lines.size()) - 1);
    LONG to = from;
    while (to > 0 &&
           lines[static_cast<std::size_t>(from)].top - lines[static_cast<std::size_t>(to - 1)].top <= view) {
        --to;
    }
    return to == from ? std::max<LONG>(from - 1, 0) : to;
}

}  // namespace pm::help
