// Graphics: colours, boxes, lines, text and fonts, window drawing helpers and bitmaps, checked
// by reading pixels of a memory surface at chosen places.
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/bitmaps.h"
#include "gfx/cairo_ptr.h"
#include "gfx/colors.h"
#include "gfx/fonts.h"
#include "gfx/presentation_space.h"

namespace {

using pm::gfx::PresentationSpaceTarget;

// What the surface is painted with before a test draws: a colour no test draws in.
constexpr ULONG kPaper = 0x3366AA;

// Half-open bounds of pixels, window coordinates.
struct Bounds {
    // The upper bounds lie one past the last pixel, so x1 - x0 is a width and y1 - y0 a height.
    // The defaults describe an empty box.
    LONG x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Also true for the inverted box {width, height, 0, 0} that Canvas::ink() returns when it
    // finds no inked pixel.
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// A memory surface with a presentation space whose window covers it.
class Canvas {
  public:
    // Paints the surface first and creates the presentation space last, so drawing through the
    // space starts on plain paper. The font is a name such as "8.Helv"; left empty, the space uses
    // its default, which the metrics test below expects to be 10 point System Proportional.
    Canvas(LONG width, LONG height, const std::string& font = {})
        : width_(width),
          height_(height),
          surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)) {
        const pm::gfx::CairoPtr cr(cairo_create(surface_.get()));
        // These channels must stay equal to those of kPaper (0x33, 0x66, 0xAA). If only one of the
        // two changes, inked() reports the blank surface as drawn on.
        cairo_set_source_rgb(cr.get(), 0x33 / 255.0, 0x66 / 255.0, 0xAA / 255.0);
        cairo_paint(cr.get());
        PresentationSpaceTarget target;
        target.surface = surface_.get();
        // The bottom is exclusive: window row 0 is device row height - 1. at() flips rows by the
        // same rule, so the two must change together.
        target.device_bottom = height;
        target.font = font;
        hps_ = pm::gfx::create_presentation_space(target);
    }
    // The destructor body runs before the members are destroyed, so the space is gone before
    // surface_ releases the surface it draws on.
    ~Canvas() { pm::gfx::destroy_presentation_space(hps_); }
    // A copy would hold the same handle and destroy the space a second time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HPS hps() const { return hps_; }
    LONG width() const { return width_; }
    LONG height() const { return height_; }

    // The window pixel (x, y), 0xRRGGBB.
    ULONG at(LONG x, LONG y) const {
        // Cairo requires a flush before the pixels of an image surface are read directly;
        // otherwise pending drawing might not be in memory yet.
        cairo_surface_flush(surface_.get());
        const unsigned char* data = cairo_image_surface_get_data(surface_.get());
        const int stride = cairo_image_surface_get_stride(surface_.get());
        ULONG pixel;
        // Image rows run from the top down while window rows run from the bottom up. With height
        // 20, window row 0 is image row 19 and window row 19 is image row 0. The stride is in
        // bytes and each RGB24 pixel takes four of them.
        std::memcpy(&pixel, data + static_cast<std::ptrdiff_t>(height_ - 1 - y) * stride + x * 4,
                    sizeof pixel);
        // RGB24 leaves the upper eight bits of a pixel unused, so they are masked off before
        // comparing with 0xRRGGBB values.
        return pixel & 0xFFFFFF;
    }
    // A pixel drawn in exactly the paper colour counts as not inked, so tests that rely on this
    // must draw in some other colour.
    bool inked(LONG x, LONG y) const { return at(x, y) != kPaper; }

    // Bounds of every pixel that is not paper.
    Bounds ink() const {
        // Starts inside out so that the first inked pixel replaces all four bounds through min and
        // max. If none is found, the box stays inverted and empty() is true.
        Bounds b{width_, height_, 0, 0};
        for (LONG y = 0; y < height_; ++y) {
            for (LONG x = 0; x < width_; ++x) {
                if (!inked(x, y)) continue;
                // The + 1 keeps the upper bounds exclusive: a single inked pixel at (3, 5) gives
                // {3, 5, 4, 6}.
                b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
            }
        }
        return b;
    }
    // Lists the pixels row by row from the bottom, left to right, so (x, y) is at index y * width
    // + x. Two canvases of equal size hold the same picture exactly when these vectors are equal.
    std::vector<ULONG> pixels() const {
        std::vector<ULONG> all;
        for (LONG y = 0; y < height_; ++y) {
            for (LONG x = 0; x < width_; ++x) all.push_back(at(x, y));
        }
        return all;
    }

  private:
    LONG width_, height_;
    pm::gfx::SurfacePtr surface_;
    HPS hps_ = NULLHANDLE;
};

// The order of the fields is part of the contract: text_box() passes the address of the first one
// as an array of TXTBOX_COUNT points, so they must stand in the order in which GpiQueryTextBox
// writes them.
struct TextBox {
    POINTL top_left, bottom_left, top_right, bottom_right, concat;
};

// Measures with an explicit length, so the view need not end in a null character; this is what
// lets callers pass substrings. A failed call is recorded with EXPECT, because ASSERT cannot be
// used in a function that returns a value, and the test goes on with the box it has.
TextBox text_box(HPS hps, std::string_view text) {
    TextBox box{};
    EXPECT_TRUE(
        GpiQueryTextBox(hps, static_cast<LONG>(text.size()), text.data(), TXTBOX_COUNT, &box.top_left));
    return box;
}

// The concat point is where following text would start, relative to the start of this one, so its
// x is the distance the current position moves. This can differ from the width of the visible ink.
LONG advance(HPS hps, std::string_view text) { return text_box(hps, text).concat.x; }

// The record is zeroed before the call, which also gives the byte comparison in
// ListsTheSizesOfAFace a defined start for bytes the call might leave alone.
FONTMETRICS metrics_of(HPS hps) {
    FONTMETRICS metrics{};
    EXPECT_TRUE(GpiQueryFontMetrics(hps, sizeof metrics, &metrics));
    return metrics;
}

// ---------------------------------------------------------------------------------------------
// Colours

TEST(GfxColors, TablesAndRgbResolveToTheSchemeColours) {
    struct Case {
        LONG color;
        ULONG rgb;
    };
    // The last two rows are not table entries: 0x123456 and 16 are taken as RGB values themselves,
    // so 16 is the dark blue 0x000010. The next test confirms that 16 has no entry in the index
    // table.
    const Case cases[] = {{CLR_BLUE, 0x0000FF},
                          {CLR_PALEGRAY, 0xCCCCCC},
                          {CLR_DARKGRAY, 0x808080},
                          {CLR_NEUTRAL, 0x000000},
                          {CLR_BACKGROUND, 0xFFFFFF},
                          {CLR_BLACK, 0x000000},
                          {CLR_WHITE, 0xFFFFFF},
                          {SYSCLR_ENTRYFIELD, 0xFFFFCC},
                          {SYSCLR_DIALOGBACKGROUND, 0xCCCCCC},
                          {SYSCLR_BUTTONMIDDLE, 0xCCCCCC},
                          {SYSCLR_WINDOW, 0xFFFFFF},
                          {SYSCLR_WINDOWTEXT, 0x000000},
                          {SYSCLR_BUTTONLIGHT, 0xFFFFFF},
                          {0x123456, 0x123456},
                          {16, 16}};
    Canvas canvas(4, 4);
    for (const Case& c : cases) {
        RECTL all{0, 0, 4, 4};
        // One canvas serves all the cases, which works because each fill covers it completely. The
        // ASSERT stops at a failed fill, since the pixel would then still show the colour of the
        // case before.
        ASSERT_TRUE(WinFillRect(canvas.hps(), &all, c.color)) << c.color;
        EXPECT_EQ(canvas.at(1, 1), c.rgb) << "colour " << c.color;
    }
}

TEST(GfxColors, DefaultStandsForNeutralOrBackground) {
    EXPECT_EQ(pm::gfx::rgb_of(CLR_DEFAULT), pm::gfx::rgb_of(CLR_NEUTRAL));
    EXPECT_EQ(pm::gfx::rgb_of(CLR_DEFAULT, pm::gfx::ColorRole::kBackground), pm::gfx::rgb_of(CLR_BACKGROUND));
    // The default has no colour of its own, because its meaning depends on the role asked for:
    // neutral for the foreground, background for the back colour. The index lookup therefore gives
    // no value, and rgb_of() has to settle the role first.
    EXPECT_FALSE(pm::gfx::color_index_to_rgb(CLR_DEFAULT).has_value());
    EXPECT_FALSE(pm::gfx::color_index_to_rgb(16).has_value());
    Canvas canvas(4, 4);
    ASSERT_TRUE(GpiSetColor(canvas.hps(), CLR_DEFAULT));
    // The default is resolved when it is set, so the query returns the index it stands for and not
    // CLR_DEFAULT.
    EXPECT_EQ(GpiQueryColor(canvas.hps()), CLR_NEUTRAL);
    ASSERT_TRUE(GpiSetBackColor(canvas.hps(), CLR_DEFAULT));
    EXPECT_EQ(GpiQueryBackColor(canvas.hps()), CLR_BACKGROUND);
}

TEST(GfxColors, ValuesOutsideBothTablesAndRgbAreRefused) {
    Canvas canvas(4, 4);
    // Red is set first so that the check after the loop can tell a refused call that left the
    // colour alone from one that reset it.
    ASSERT_TRUE(GpiSetColor(canvas.hps(), CLR_RED));
    // 0x1000000 is the first value above 0xFFFFFF, the largest RGB colour; the others are negative
    // values, or named constants, that stand for no colour.
    for (const LONG bad : {CLR_ERROR, CLR_TRUE, CLR_FALSE, -9, -51, 0x1000000}) {
        EXPECT_FALSE(GpiSetColor(canvas.hps(), bad)) << bad;
        RECTL all{0, 0, 4, 4};
        EXPECT_FALSE(WinFillRect(canvas.hps(), &all, bad)) << bad;
    }
    EXPECT_EQ(GpiQueryColor(canvas.hps()), CLR_RED);
    EXPECT_EQ(canvas.at(0, 0), kPaper);
}

// ---------------------------------------------------------------------------------------------
// Boxes and lines

// A box like the quick-help pop-up's: filled, then outlined in black, corners rounded 2 and 2.
// Pixels are probed in strips four pixels wide across the box, near each corner and mid-way,
// each strip running from outside one edge to outside the opposite one.
TEST(GfxBox, RoundedBoxProbedAcrossEveryEdge) {
    constexpr LONG kX0 = 3, kY0 = 2, kX1 = 32, kY1 = 18;  // corner pixels, included
    Canvas canvas(kX1 + 4, kY1 + 4);
    POINTL start{kX0, kY0};
    POINTL corner{kX1, kY1};
    ASSERT_TRUE(GpiMove(canvas.hps(), &start));
    ASSERT_TRUE(GpiSetColor(canvas.hps(), SYSCLR_ENTRYFIELD));
    // GpiBox takes one corner from the current position and the opposite one from its argument.
    // The fill comes first because it reaches the edge pixels too and would paint over an outline
    // drawn before it.
    ASSERT_EQ(GpiBox(canvas.hps(), DRO_FILL, &corner, 2, 2), GPI_OK);
    ASSERT_TRUE(GpiSetColor(canvas.hps(), CLR_BLACK));
    ASSERT_EQ(GpiBox(canvas.hps(), DRO_OUTLINE, &corner, 2, 2), GPI_OK);

    // Models the finished picture pixel by pixel. The order of the checks matters: outside first,
    // then corners, then edges, because a corner pixel also satisfies the edge test. So (3, 2) is
    // paper, (4, 2) is black and (4, 3) has the fill colour.
    const auto expected = [](LONG x, LONG y) -> ULONG {
        const bool at_x_edge = x == kX0 || x == kX1;
        const bool at_y_edge = y == kY0 || y == kY1;
        if (x < kX0 || x > kX1 || y < kY0 || y > kY1) return kPaper;
        if (at_x_edge && at_y_edge) return kPaper;  // the one-pixel cut of each corner
        if (at_x_edge || at_y_edge) return 0x000000;
        return 0xFFFFCC;
    };
    const LONG mid_x = (kX0 + kX1) / 2;
    const LONG mid_y = (kY0 + kY1) / 2;
    // With these constants the strips cover columns 2 to 5, 15 to 18 and 30 to 33. The first
    // begins one column left of the box and the last ends one column right of it, so both sides of
    // each vertical edge are seen.
    for (const LONG first : {kX0 - 1, mid_x - 2, kX1 - 2}) {
        for (LONG x = first; x < first + 4; ++x) {
            for (LONG y = kY0 - 1; y <= kY1 + 1; ++y)
                EXPECT_EQ(canvas.at(x, y), expected(x, y)) << x << "," << y;
        }
    }
    // The same along the other axis: rows 1 to 4, 8 to 11 and 16 to 19, each read from column 2 to
    // column 33.
    for (const LONG first : {kY0 - 1, mid_y - 2, kY1 - 2}) {
        for (LONG y = first; y < first + 4; ++y) {
            for (LONG x = kX0 - 1; x <= kX1 + 1; ++x)
                EXPECT_EQ(canvas.at(x, y), expected(x, y)) << x << "," << y;
        }
    }
    // A box leaves the current position where it was. The two boxes above depend on this, since
    // the outline starts from the same corner as the fill without another GpiMove.
    POINTL position{};
    ASSERT_TRUE(GpiQueryCurrentPosition(canvas.hps(), &position));
    EXPECT_EQ(position.x, kX0);
    EXPECT_EQ(position.y, kY0);
}

TEST(GfxBox, ShapesAreSymmetricWhicheverCornerStarts) {
    struct Case {
        LONG control, h_round, v_round;
    };
    // The last case asks for a rounding of 100 on a box of only 24 by 16 pixels, so the rounding
    // has to be limited to what fits. In each row the two roundings are both zero or both
    // non-zero, which lets the corner check below look at h_round alone.
    const Case cases[] = {{DRO_OUTLINE, 0, 0}, {DRO_FILL, 0, 0},        {DRO_OUTLINE, 10, 10},
                          {DRO_FILL, 10, 6},   {DRO_OUTLINEFILL, 8, 8}, {DRO_OUTLINE, 100, 100}};
    constexpr LONG kX0 = 2, kY0 = 2, kX1 = 25, kY1 = 17;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "control " << c.control << " rounding " << c.h_round << "," << c.v_round);
        // The same box is drawn twice, once from its lower left corner and once from its upper
        // right, and the two pictures must match pixel for pixel.
        Canvas forward(28, 20);
        Canvas backward(28, 20);
        POINTL low{kX0, kY0}, high{kX1, kY1};
        GpiMove(forward.hps(), &low);
        ASSERT_EQ(GpiBox(forward.hps(), c.control, &high, c.h_round, c.v_round), GPI_OK);
        GpiMove(backward.hps(), &high);
        ASSERT_EQ(GpiBox(backward.hps(), c.control, &low, c.h_round, c.v_round), GPI_OK);
        EXPECT_EQ(forward.pixels(), backward.pixels());
        for (LONG y = kY0 - 1; y <= kY1 + 1; ++y) {
            for (LONG x = kX0 - 1; x <= kX1 + 1; ++x) {
                // Column x is mirrored to kX0 + kX1 - x, here 27 - x, so 2 pairs with 25 and the
                // blank column 1 with 26. Rows mirror the same way as 19 - y. The canvas leaves a
                // margin around the box so that these reads stay inside it.
                ASSERT_EQ(forward.inked(x, y), forward.inked(kX0 + kX1 - x, y)) << x << "," << y;
                ASSERT_EQ(forward.inked(x, y), forward.inked(x, kY0 + kY1 - y)) << x << "," << y;
            }
        }
        // Edges are drawn mid-way; corners are cut exactly when the box is rounded.
        EXPECT_TRUE(forward.inked((kX0 + kX1) / 2, kY0));
        EXPECT_TRUE(forward.inked(kX0, (kY0 + kY1) / 2));
        EXPECT_EQ(forward.inked(kX0, kY0), c.h_round == 0);
        EXPECT_EQ(forward.inked((kX0 + kX1) / 2, (kY0 + kY1) / 2), c.control != DRO_OUTLINE);
        EXPECT_FALSE(forward.inked(kX0 - 1, kY0 + 8));
        EXPECT_FALSE(forward.inked(kX1 + 1, kY0 + 8));
    }
}

TEST(GfxLine, IncludesBothEndPointsAndOnePixelPerStep) {
    struct Case {
        POINTL from, to;
    };
    // The cases cover a horizontal, a vertical and a diagonal line, one that is mainly horizontal
    // and runs leftwards, one that is mainly vertical and runs downwards, and a line of a single
    // point.
    const Case cases[] = {{{2, 2}, {12, 2}}, {{3, 1}, {3, 9}},  {{1, 1}, {9, 9}},
                          {{10, 2}, {2, 5}}, {{4, 12}, {6, 1}}, {{5, 5}, {5, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.from.x << "," << c.from.y << ") to (" << c.to.x << "," << c.to.y << ")");
        Canvas canvas(16, 16);
        POINTL from = c.from, to = c.to;
        ASSERT_TRUE(GpiMove(canvas.hps(), &from));
        ASSERT_EQ(GpiLine(canvas.hps(), &to), GPI_OK);
        EXPECT_TRUE(canvas.inked(c.from.x, c.from.y));
        EXPECT_TRUE(canvas.inked(c.to.x, c.to.y));
        const LONG dx = std::abs(c.to.x - c.from.x), dy = std::abs(c.to.y - c.from.y);
        // The major axis is the one with the longer distance, along which a line has one pixel per
        // step. From (10, 2) to (2, 5) dx is 8 and dy is 3, so columns are the steps; from (4, 12)
        // to (6, 1) rows are.
        const bool x_major = dx >= dy;
        // One pixel at every step of the major axis, none beyond the ends.
        for (LONG step = -1; step <= std::max(dx, dy) + 1; ++step) {
            LONG count = 0;
            for (LONG minor = 0; minor < 16; ++minor) {
                const LONG major = std::min(x_major ? c.from.x : c.from.y, x_major ? c.to.x : c.to.y) + step;
                // Keeps at() within the surface if a case lies against its edge. The count for
                // such a step stays 0, which is what is expected beyond the ends.
                if (major < 0 || major >= 16) continue;
                count += canvas.inked(x_major ? major : minor, x_major ? minor : major) ? 1 : 0;
            }
            EXPECT_EQ(count, step >= 0 && step <= std::max(dx, dy) ? 1 : 0) << "step " << step;
        }
        // Unlike a box, a line moves the current position to its end point.
        POINTL position{};
        ASSERT_TRUE(GpiQueryCurrentPosition(canvas.hps(), &position));
        EXPECT_EQ(position.x, c.to.x);
        EXPECT_EQ(position.y, c.to.y);
    }
}

// ---------------------------------------------------------------------------------------------
// Fonts and text

TEST(GfxFonts, NamesArePointsThenFace) {
    struct Case {
        std::string_view text;
        bool valid;
        LONG points;
        std::string_view face;
        bool bold;
    };
    // A valid name is a positive point size, a dot and a face that is not empty, with an optional
    // ".Bold" at the end that sets the flag and is not part of the face. The refused names lack
    // the size, the face or both digits and dot in the right place, or give a size of 0.
    const Case cases[] = {{"8.Helv", true, 8, "Helv", false},
                          {"10.System Proportional", true, 10, "System Proportional", false},
                          {"12.Courier.Bold", true, 12, "Courier", true},
                          {"Helv", false, 0, "", false},
                          {".Helv", false, 0, "", false},
                          {"8.", false, 0, "", false},
                          {"0.Helv", false, 0, "", false},
                          {"x8.Helv", false, 0, "", false}};
    for (const Case& c : cases) {
        const auto name = pm::gfx::parse_font_name(c.text);
        ASSERT_EQ(name.has_value(), c.valid) << c.text;
        // A refused name has no value to look into, and reading through an empty optional is
        // undefined.
        if (!name) continue;
        EXPECT_EQ(name->points, c.points) << c.text;
        EXPECT_EQ(name->face, c.face) << c.text;
        EXPECT_EQ(name->bold, c.bold) << c.text;
    }
}

TEST(GfxFontMetrics, RecordHasItsFixed228ByteLayout) {
    // The total size alone would not notice two fields trading places, so offsets spread over the
    // record are checked as well. A field that changes its width moves those after it and fails at
    // the next offset.
    EXPECT_EQ(sizeof(FONTMETRICS), 228u);
    EXPECT_EQ(offsetof(FONTMETRICS, lEmHeight), 68u);
    EXPECT_EQ(offsetof(FONTMETRICS, sCharSlope), 116u);
    EXPECT_EQ(offsetof(FONTMETRICS, sNominalPointSize), 138u);
    EXPECT_EQ(offsetof(FONTMETRICS, lSubscriptXSize), 152u);
    EXPECT_EQ(offsetof(FONTMETRICS, lMatch), 204u);
    EXPECT_EQ(offsetof(FONTMETRICS, panose), 216u);
}

// The metrics agree with the text box and with what drawing ordinary text shows.
TEST(GfxFontMetrics, AgreeWithDrawnText) {
    struct Case {
        std::string font;
        LONG points;
        std::string_view face;
        bool fixed;
    };
    // The empty name and the one that cannot be parsed expect the same result, 10 point System
    // Proportional: an unusable name falls back to the default font and does not make the space
    // fail.
    const Case cases[] = {{"8.Helv", 8, "Helv", false},
                          {"", 10, "System Proportional", false},
                          {"10.System Proportional", 10, "System Proportional", false},
                          {"12.Courier", 12, "Courier", true},
                          {"10.System VIO", 10, "System VIO", true},
                          {"10.Tms Rmn", 10, "Tms Rmn", false},
                          {"not a font name", 10, "System Proportional", false}};
    constexpr std::string_view kSentence =
        "the quick brown fox jumps over the lazy dog and then rests a while";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        // The sentence has 66 characters, so 1200 pixels leave about 18 for each, and the 40 rows
        // give 20 on either side of the baseline drawn at row 20.
        Canvas canvas(1200, 40, c.font);
        const FONTMETRICS m = metrics_of(canvas.hps());
        // The record counts in tenths of a point, so 8 points are stored as 80.
        EXPECT_EQ(m.sNominalPointSize, c.points * 10);
        EXPECT_STREQ(m.szFacename, std::string(c.face).c_str());
        EXPECT_EQ(m.sXDeviceRes, 96);
        EXPECT_EQ(m.sYDeviceRes, 96);
        EXPECT_EQ(m.lMaxBaselineExt, m.lMaxAscender + m.lMaxDescender);
        EXPECT_EQ((m.fsType & FM_TYPE_FIXED) != 0, c.fixed);
        const TextBox box = text_box(canvas.hps(), kSentence);
        // Text box points are relative to the start of the baseline: the top is the ascender above
        // it and the bottom is the descender below it, hence the negative sign.
        EXPECT_EQ(box.top_left.y, m.lMaxAscender);
        EXPECT_EQ(box.bottom_left.y, -m.lMaxDescender);

        POINTL at{0, 20};
        ASSERT_EQ(GpiCharStringAt(canvas.hps(), &at, static_cast<LONG>(kSentence.size()), kSentence.data()),
                  GPI_OK);
        POINTL end{};
        ASSERT_TRUE(GpiQueryCurrentPosition(canvas.hps(), &end));
        // The current position moves by the full advance, so its shift divided by the number of
        // characters is the real average width. The metric is a whole number of pixels, which is
        // why a difference of up to one is allowed.
        const double drawn_average =
            static_cast<double>(end.x - at.x) / static_cast<double>(kSentence.size());
        EXPECT_NEAR(m.lAveCharWidth, drawn_average, 1.0);
        if (c.fixed) {
            EXPECT_EQ(m.lMaxCharInc, m.lAveCharWidth);
        }
        const Bounds ink = canvas.ink();
        // Row at.y is the first row above the baseline and ink.y1 is exclusive, so the differences
        // count rows on each side. Ink in rows 17 to 28 with the baseline at 20 gives 29 - 20 = 9
        // above and 20 - 17 = 3 below.
        EXPECT_LE(ink.y1 - at.y, m.lMaxAscender);
        EXPECT_LE(at.y - ink.y0, m.lMaxDescender);
        EXPECT_GE(ink.y1 - at.y, m.lLowerCaseAscent);   // the sentence has ascenders...
        EXPECT_GE(at.y - ink.y0, m.lLowerCaseDescent);  // ...and descenders
    }
}

TEST(GfxFontMetrics, GrowWithThePointSize) {
    // All zero at first, so the smallest size is compared with zeros and must have positive
    // metrics.
    FONTMETRICS previous{};
    for (const LONG points : {8, 10, 12, 14, 18, 24}) {
        Canvas canvas(2, 2, std::to_string(points) + ".Helv");
        const FONTMETRICS m = metrics_of(canvas.hps());
        EXPECT_GT(m.lMaxBaselineExt, previous.lMaxBaselineExt) << points;
        // Only this comparison allows equality: the average width is a whole number of pixels and
        // may be the same for two neighbouring sizes.
        EXPECT_GE(m.lAveCharWidth, previous.lAveCharWidth) << points;
        EXPECT_GT(m.lEmHeight, previous.lEmHeight) << points;
        previous = m;
    }
}

TEST(GfxFontMetrics, ShortRecordsGetOnlyTheirLength) {
    Canvas canvas(2, 2, "8.Helv");
    // The filler byte shows which part of the record was written. With a length of 40, the
    // remaining 188 of the 228 bytes must still hold it.
    std::vector<unsigned char> record(sizeof(FONTMETRICS), 0xA5);
    ASSERT_TRUE(GpiQueryFontMetrics(canvas.hps(), 40, reinterpret_cast<PFONTMETRICS>(record.data())));
    // Reads the start of the record as a C string, so the 40 bytes must include both the name and
    // the null that ends it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data())), "Helv");
    EXPECT_TRUE(std::all_of(record.begin() + 40, record.end(), [](unsigned char b) { return b == 0xA5; }));
}

TEST(GfxQueryFonts, ListsTheSizesOfAFace) {
    Canvas canvas(2, 2);
    LONG wanted = 0;
    // Asking for no records with a null buffer is the way to count them: the result is the number
    // of matching fonts that were not returned, here all of them.
    const LONG available =
        GpiQueryFonts(canvas.hps(), QF_PUBLIC, "Helv", &wanted, sizeof(FONTMETRICS), nullptr);
    // The last part of the test asks for just two records and expects some to be left over, so
    // there must be at least three.
    ASSERT_GT(available, 2);
    EXPECT_EQ(wanted, 0);

    std::vector<FONTMETRICS> all(static_cast<std::size_t>(available));
    wanted = available;
    // The count goes in as the room in the buffer and comes back as the number of records filled.
    // The result is what did not fit, which is 0 when there is room for all.
    EXPECT_EQ(GpiQueryFonts(canvas.hps(), QF_PUBLIC, "Helv", &wanted, sizeof(FONTMETRICS), all.data()), 0);
    EXPECT_EQ(wanted, available);
    EXPECT_EQ(all.front().sNominalPointSize, 80);  // so "XX.Helv" becomes "8.Helv"
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_STREQ(all[i].szFacename, "Helv");
        if (i > 0) {
            // Strictly rising sizes also rule out listing the same size twice.
            EXPECT_GT(all[i].sNominalPointSize, all[i - 1].sNominalPointSize);
        }
        Canvas sized(2, 2, std::to_string(all[i].sNominalPointSize / 10) + ".Helv");
        const FONTMETRICS m = metrics_of(sized.hps());
        // Compares whole records, so a listed font must report the same metrics as a space that is
        // really using it. Both records start zeroed, so bytes that neither call writes are equal
        // too.
        EXPECT_EQ(std::memcmp(&m, &all[i], sizeof m), 0) << all[i].sNominalPointSize;
    }

    // One record more than is asked for. The third carries a marker in lMatch that shows a write
    // past the two wanted.
    std::vector<FONTMETRICS> two(3);
    two[2].lMatch = -7;
    wanted = 2;
    EXPECT_EQ(GpiQueryFonts(canvas.hps(), QF_PUBLIC, "Helv", &wanted, sizeof(FONTMETRICS), two.data()),
              available - 2);
    EXPECT_EQ(wanted, 2);
    EXPECT_EQ(two[2].lMatch, -7);
}

TEST(GfxQueryFonts, FindsNothingElse) {
    Canvas canvas(2, 2);
    FONTMETRICS m{};
    LONG wanted = 1;
    // No match is not an error: the result is 0 because nothing is left over, and the count drops
    // from 1 to 0 to say that the buffer holds no record.
    EXPECT_EQ(GpiQueryFonts(canvas.hps(), QF_PUBLIC, "No Such Face Anywhere", &wanted, sizeof m, &m), 0);
    EXPECT_EQ(wanted, 0);
    wanted = 1;
    EXPECT_EQ(GpiQueryFonts(canvas.hps(), QF_PRIVATE, "Helv", &wanted, sizeof m, &m), 0);
    EXPECT_EQ(wanted, 0);
    LONG all_faces = 0;
    LONG helv = 0;
    GpiQueryFonts(canvas.hps(), QF_PUBLIC, "Helv", &helv, sizeof m, nullptr);
    EXPECT_GT(GpiQueryFonts(canvas.hps(), QF_PUBLIC, nullptr, &all_faces, sizeof m, nullptr), helv);
}

// What GpiCharStringAt draws lies in the box GpiQueryTextBox gives, and the current position
// moves by the box's advance.
TEST(GfxText, DrawnInkLiesInTheTextBox) {
    const std::string fonts[] = {"8.Helv", "", "12.Courier", "10.Tms Rmn", "14.Helv.Bold"};
    const std::string_view texts[] = {"open a dialog box", "Quick Help: jpgy|", "WWW mmm iii", "H"};
    for (const std::string& font : fonts) {
        for (const std::string_view text : texts) {
            SCOPED_TRACE(testing::Message() << "'" << font << "' " << text);
            Canvas canvas(300, 40, font);
            const TextBox box = text_box(canvas.hps(), text);
            POINTL at{10, 15};
            ASSERT_EQ(GpiCharStringAt(canvas.hps(), &at, static_cast<LONG>(text.size()), text.data()),
                      GPI_OK);
            const Bounds ink = canvas.ink();
            // Stops here when nothing was drawn, because the inverted bounds of an empty result
            // would make the comparisons below meaningless.
            ASSERT_FALSE(ink.empty());
            EXPECT_GE(ink.x0, at.x + box.top_left.x);
            EXPECT_LE(ink.x1, at.x + box.top_right.x);
            EXPECT_GE(ink.y0, at.y + box.bottom_left.y);
            EXPECT_LE(ink.y1, at.y + box.top_left.y);
            // The ink spans the advance: it starts in the first character's cell and ends in
            // the last one's.
            EXPECT_LT(ink.x0, at.x + advance(canvas.hps(), text.substr(0, 1)));
            // For the one-character text "H" this measures an empty string, which must succeed as
            // well; the check then says that the ink goes past the advance of no text at all.
            EXPECT_GT(ink.x1, at.x + advance(canvas.hps(), text.substr(0, text.size() - 1)));
            POINTL end{};
            ASSERT_TRUE(GpiQueryCurrentPosition(canvas.hps(), &end));
            EXPECT_EQ(end.x, at.x + box.concat.x);
            EXPECT_EQ(end.y, at.y);
        }
    }
}

TEST(GfxText, TextGoesOnFromTheCurrentPosition) {
    constexpr std::string_view kWhole = "open a dialog box";
    Canvas whole(200, 30, "8.Helv");
    Canvas pieces(200, 30, "8.Helv");
    POINTL at{5, 10};
    GpiCharStringAt(whole.hps(), &at, static_cast<LONG>(kWhole.size()), kWhole.data());
    // The first 7 characters are "open a ", so the break comes after a blank, and GpiCharString
    // draws the remaining 10 from where that left the current position. Equal pictures show that
    // splitting a text moves none of its characters.
    GpiCharStringAt(pieces.hps(), &at, 7, kWhole.data());
    GpiCharString(pieces.hps(), static_cast<LONG>(kWhole.size() - 7), kWhole.data() + 7);
    EXPECT_EQ(whole.pixels(), pieces.pixels());
}

TEST(GfxText, DrawsInTheCurrentColour) {
    Canvas canvas(60, 30, "10.Helv");
    ASSERT_TRUE(GpiSetColor(canvas.hps(), CLR_RED));
    POINTL at{2, 10};
    GpiCharStringAt(canvas.hps(), &at, 4, "HHHH");
    LONG red = 0;
    for (LONG y = 0; y < 30; ++y) {
        for (LONG x = 0; x < 60; ++x) {
            if (!canvas.inked(x, y)) continue;
            // Each inked pixel must be pure red, so text is drawn without smoothing; a blended
            // edge would be neither paper nor red. The count makes sure that a blank surface does
            // not pass.
            EXPECT_EQ(canvas.at(x, y), 0xFF0000u) << x << "," << y;
            ++red;
        }
    }
    EXPECT_GT(red, 0);
}

// ---------------------------------------------------------------------------------------------
// WinDrawText

TEST(GfxDrawText, PlacesTextByTheAlignmentFlags) {
    struct Case {
        ULONG flags;
        const char* name;
    };
    const Case cases[] = {{DT_LEFT | DT_TOP, "left top"},
                          {DT_CENTER | DT_TOP, "center top"},
                          {DT_RIGHT | DT_TOP, "right top"},
                          {DT_LEFT | DT_VCENTER, "left vcenter"},
                          {DT_CENTER | DT_VCENTER, "center vcenter"},
                          {DT_RIGHT | DT_VCENTER, "right vcenter"},
                          {DT_LEFT | DT_BOTTOM, "left bottom"},
                          {DT_CENTER | DT_BOTTOM, "center bottom"},
                          {DT_RIGHT | DT_BOTTOM, "right bottom"}};
    constexpr std::string_view kText = "Hi there";
    // The sides are odd, 161 by 61, so that centring can leave half a pixel over and the rounding
    // gets exercised.
    const RECTL rect{20, 10, 181, 71};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(200, 80, "8.Helv");
        RECTL extent = rect;
        const auto length = static_cast<LONG>(kText.size());
        // The query comes before the drawing, while the canvas is still blank, so that the next
        // check can show it left no ink. It replaces the rectangle in extent with the one the text
        // would take up.
        ASSERT_EQ(
            WinDrawText(canvas.hps(), length, kText.data(), &extent, CLR_BLACK, 0, c.flags | DT_QUERYEXTENT),
            length);
        EXPECT_EQ(canvas.ink().empty(), true);  // a query draws nothing
        EXPECT_EQ(extent.xRight - extent.xLeft, advance(canvas.hps(), kText));
        EXPECT_EQ(extent.yTop - extent.yBottom, metrics_of(canvas.hps()).lMaxBaselineExt);
        // DT_LEFT and DT_TOP are not in these masks because they are the absence of the other
        // flags. The comparisons below depend on both constants being zero.
        const ULONG horizontal = c.flags & (DT_CENTER | DT_RIGHT);
        const ULONG vertical = c.flags & (DT_VCENTER | DT_BOTTOM);
        if (horizontal == DT_LEFT) {
            EXPECT_EQ(extent.xLeft, rect.xLeft);
        }
        if (horizontal == DT_RIGHT) {
            EXPECT_EQ(extent.xRight, rect.xRight);
        }
        if (horizontal == DT_CENTER) {
            // Comparing sums avoids halves. The rectangle's edges add up to 201; a text 40 wide
            // belongs at 80.5, so it may lie at 80 to 120 or 81 to 121, with sums of 200 and 202,
            // and either is within 1.
            EXPECT_NEAR(extent.xLeft + extent.xRight, rect.xLeft + rect.xRight, 1);
        }
        if (vertical == DT_TOP) {
            EXPECT_EQ(extent.yTop, rect.yTop);
        }
        if (vertical == DT_BOTTOM) {
            EXPECT_EQ(extent.yBottom, rect.yBottom);
        }
        if (vertical == DT_VCENTER) {
            EXPECT_NEAR(extent.yBottom + extent.yTop, rect.yBottom + rect.yTop, 1);
        }

        // Draws from the original rectangle and not from the measured one, so the checks below
        // compare the position found by drawing with the one promised by the query.
        RECTL draw = rect;
        ASSERT_EQ(WinDrawText(canvas.hps(), length, kText.data(), &draw, CLR_BLACK, 0, c.flags), length);
        const Bounds ink = canvas.ink();
        ASSERT_FALSE(ink.empty());
        EXPECT_GE(ink.x0, extent.xLeft);
        EXPECT_LE(ink.x1, extent.xRight);
        EXPECT_GE(ink.y0, extent.yBottom);
        EXPECT_LE(ink.y1, extent.yTop);
    }
}

TEST(GfxDrawText, MnemonicUnderlinesTheMarkedCharacterOnly) {
    Canvas plain(100, 30, "10.Helv");
    Canvas marked(100, 30, "10.Helv");
    RECTL rect{4, 2, 96, 28};
    ASSERT_EQ(WinDrawText(plain.hps(), 4, "Exit", &rect, CLR_BLACK, 0, DT_LEFT | DT_VCENTER), 4);
    // The result counts the characters used from the text, so it is 5 with the '~' and 4 without
    // it, though both calls draw the same four letters.
    ASSERT_EQ(WinDrawText(marked.hps(), 5, "E~xit", &rect, CLR_BLACK, 0, DT_LEFT | DT_VCENTER | DT_MNEMONIC),
              5);
    RECTL extent = rect;
    WinDrawText(marked.hps(), 5, "E~xit", &extent, CLR_BLACK, 0,
                DT_LEFT | DT_VCENTER | DT_MNEMONIC | DT_QUERYEXTENT);
    EXPECT_EQ(extent.xRight - extent.xLeft, advance(marked.hps(), "Exit"));  // the '~' takes no room
    // The extent reaches down by the largest descender, so adding that to its bottom gives the
    // baseline row. With a bottom of 8 and a descender of 3 the baseline is 11, and the underline
    // must lie in row 10 or lower.
    const LONG baseline = extent.yBottom + metrics_of(marked.hps()).lMaxDescender;
    const LONG x_start = extent.xLeft + advance(marked.hps(), "E");
    const LONG x_end = extent.xLeft + advance(marked.hps(), "Ex");
    LONG underline = 0;
    for (LONG y = 0; y < 30; ++y) {
        for (LONG x = 0; x < 100; ++x) {
            // Both canvases have the same font, rectangle and alignment, so equal pixels are the
            // shared text and only the underline is left to look at.
            if (plain.at(x, y) == marked.at(x, y)) continue;
            // Every difference is underline: below the baseline, under the 'x'.
            EXPECT_LT(y, baseline) << x << "," << y;
            EXPECT_GE(x, x_start) << x << "," << y;
            EXPECT_LT(x, x_end) << x << "," << y;
            ++underline;
        }
    }
    // The underline must span the cell of the 'x', with one pixel of tolerance.
    EXPECT_GE(underline, x_end - x_start - 1);
}

TEST(GfxDrawText, WordBreakDrawsTheWholeWordsThatFit) {
    constexpr std::string_view kText = "open a dialog box now";
    constexpr std::string_view kFirstLine = "open a dialog";
    Canvas canvas(200, 60, "8.Helv");
    // The width of the first line plus two pixels: enough for "open a dialog" but not for the
    // blank and "box" after it.
    const LONG fits = advance(canvas.hps(), kFirstLine) + 2;
    RECTL rect{0, 0, fits, 60};
    const LONG drawn = WinDrawText(canvas.hps(), static_cast<LONG>(kText.size()), kText.data(), &rect,
                                   CLR_BLACK, 0, DT_LEFT | DT_TOP | DT_WORDBREAK);
    EXPECT_EQ(drawn, static_cast<LONG>(kFirstLine.size() + 1));  // the words and the blank after them
    EXPECT_LE(canvas.ink().x1, advance(canvas.hps(), kFirstLine));

    // Drawing on line after line uses up the text.
    RECTL line = rect;
    std::size_t done = 0;
    int lines = 0;
    const LONG height = metrics_of(canvas.hps()).lMaxBaselineExt;
    // The call returns how many characters it used: first 14, then the 7 of "box now", which makes
    // 21 in two lines. The limit of 10 ends the loop should the text be used up too slowly.
    while (done < kText.size() && lines < 10) {
        const LONG n = WinDrawText(canvas.hps(), static_cast<LONG>(kText.size() - done), kText.data() + done,
                                   &line, CLR_BLACK, 0, DT_LEFT | DT_TOP | DT_WORDBREAK);
        ASSERT_GT(n, 0);
        done += static_cast<std::size_t>(n);
        // DT_TOP hangs the text from the top edge and y grows upwards, so lowering yTop by one
        // line height moves to the next line.
        line.yTop -= height;
        ++lines;
    }
    EXPECT_EQ(done, kText.size());
    EXPECT_EQ(lines, 2);

    // A word longer than the line is cut rather than left undrawn.
    RECTL narrow{0, 0, 3, 60};
    EXPECT_GT(WinDrawText(canvas.hps(), 6, "dialog", &narrow, CLR_BLACK, 0, DT_WORDBREAK), 0);
}

TEST(GfxDrawText, EraseFillsTheRectangleInTheBackColour) {
    Canvas canvas(60, 30, "8.Helv");
    RECTL rect{5, 5, 55, 25};
    ASSERT_EQ(WinDrawText(canvas.hps(), 2, "Hi", &rect, CLR_RED, SYSCLR_ENTRYFIELD,
                          DT_CENTER | DT_VCENTER | DT_ERASERECT),
              2);
    // The erased area is half-open like other rectangles: columns 5 to 54 and rows 5 to 24 are
    // filled, and the pixels just beyond stay paper.
    EXPECT_EQ(canvas.at(5, 5), 0xFFFFCCu);
    EXPECT_EQ(canvas.at(54, 24), 0xFFFFCCu);
    EXPECT_EQ(canvas.at(4, 5), kPaper);
    EXPECT_EQ(canvas.at(55, 24), kPaper);
    EXPECT_EQ(canvas.at(30, 25), kPaper);
    LONG red = 0;
    for (LONG y = 5; y < 25; ++y) {
        for (LONG x = 5; x < 55; ++x) red += canvas.at(x, y) == 0xFF0000u ? 1 : 0;
    }
    EXPECT_GT(red, 0);
}

TEST(GfxDrawText, HalftoneLeavesNoTwoNeighboursInked) {
    Canvas plain(80, 30, "12.Helv");
    Canvas halftone(80, 30, "12.Helv");
    RECTL rect{0, 0, 80, 30};
    WinDrawText(plain.hps(), 4, "HMWE", &rect, CLR_BLACK, 0, DT_CENTER | DT_VCENTER);
    WinDrawText(halftone.hps(), 4, "HMWE", &rect, CLR_BLACK, 0, DT_CENTER | DT_VCENTER | DT_HALFTONE);
    LONG plain_ink = 0, halftone_ink = 0;
    // Both loops stop one short of the edge because the body reads the neighbours at x + 1 and y +
    // 1, and at() does not check its range. Both counts cover the same area, so they can be
    // compared.
    for (LONG y = 0; y + 1 < 30; ++y) {
        for (LONG x = 0; x + 1 < 80; ++x) {
            plain_ink += plain.inked(x, y) ? 1 : 0;
            if (!halftone.inked(x, y)) continue;
            ++halftone_ink;
            // The halftone may only leave out pixels of the plain text, so each one it draws must
            // be inked there too.
            EXPECT_TRUE(plain.inked(x, y)) << x << "," << y;
            EXPECT_FALSE(halftone.inked(x + 1, y)) << x << "," << y;
            EXPECT_FALSE(halftone.inked(x, y + 1)) << x << "," << y;
        }
    }
    EXPECT_GT(halftone_ink, 0);
    EXPECT_LT(halftone_ink, plain_ink);
}

// ---------------------------------------------------------------------------------------------
// WinFillRect, WinDrawBorder

TEST(GfxFillRect, CoversLeftAndBottomEdgesButNotRightAndTop) {
    // An ordinary rectangle, a single pixel, one with no width, one with its edges reversed and
    // one that reaches beyond the surface on all sides. The empty and the reversed one still count
    // as success but fill nothing.
    const RECTL cases[] = {{2, 3, 7, 9}, {0, 0, 1, 1}, {5, 5, 5, 9}, {7, 7, 3, 3}, {-4, -4, 30, 30}};
    for (const RECTL& r : cases) {
        SCOPED_TRACE(testing::Message() << r.xLeft << "," << r.yBottom << "," << r.xRight << "," << r.yTop);
        Canvas canvas(12, 12);
        RECTL rect = r;
        ASSERT_TRUE(WinFillRect(canvas.hps(), &rect, CLR_BLUE));
        for (LONG y = 0; y < 12; ++y) {
            for (LONG x = 0; x < 12; ++x) {
                const bool inside = x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop;
                ASSERT_EQ(canvas.at(x, y), inside ? 0x0000FFu : kPaper) << x << "," << y;
            }
        }
    }
}

TEST(GfxBorder, BandsHaveTheGivenWidths) {
    struct Case {
        LONG cx, cy;
        ULONG flags;
    };
    // With widths of 0 there is no band and the whole rectangle is interior. With 12 the bands
    // meet: the left one ends before column 16 and the right one starts at 13, so a rectangle 21
    // wide is all border.
    const Case cases[] = {{1, 1, DB_STANDARD},
                          {3, 2, DB_PATCOPY},
                          {2, 4, DB_STANDARD | DB_INTERIOR},
                          {0, 0, DB_INTERIOR},
                          {12, 12, DB_STANDARD}};
    const RECTL r{4, 3, 25, 20};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy << " flags " << c.flags);
        Canvas canvas(30, 24);
        RECTL rect = r;
        ASSERT_TRUE(WinDrawBorder(canvas.hps(), &rect, c.cx, c.cy, CLR_RED, CLR_GREEN, c.flags));
        for (LONG y = 0; y < 24; ++y) {
            for (LONG x = 0; x < 30; ++x) {
                ULONG expected = kPaper;
                if (x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop) {
                    const bool band = x < r.xLeft + c.cx || x >= r.xRight - c.cx || y < r.yBottom + c.cy ||
                                      y >= r.yTop - c.cy;
                    // The green back colour is passed in each case but may appear only with
                    // DB_INTERIOR; without it the inside keeps its paper.
                    expected = band ? 0xFF0000u : (c.flags & DB_INTERIOR) != 0 ? 0x00FF00u : kPaper;
                }
                ASSERT_EQ(canvas.at(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(GfxBorder, InvertingTwiceRestores) {
    Canvas canvas(20, 20);
    RECTL rect{2, 2, 18, 18};
    ASSERT_TRUE(WinDrawBorder(canvas.hps(), &rect, 2, 3, CLR_BLACK, CLR_BLACK, DB_DESTINVERT));
    // This corner belongs to both the left and the bottom band. It must be inverted exactly once,
    // from 0x3366AA to 0xCC9955, because inverting it for each band would bring the paper back.
    EXPECT_EQ(canvas.at(2, 2), kPaper ^ 0xFFFFFFu);
    EXPECT_EQ(canvas.at(3, 17), kPaper ^ 0xFFFFFFu);
    // The first pixel inside the bands: 2 + 2 across and 2 + 3 up.
    EXPECT_EQ(canvas.at(4, 5), kPaper);
    ASSERT_TRUE(WinDrawBorder(canvas.hps(), &rect, 2, 3, CLR_BLACK, CLR_BLACK, DB_DESTINVERT));
    EXPECT_EQ(canvas.ink().empty(), true);
}

// ---------------------------------------------------------------------------------------------
// Bitmaps

// Six colours, rows from the bottom up: bottom row 0x01.., top row 0x03...
const std::vector<ULONG> kSixPixels = {0x010000, 0x010001, 0x020000, 0x020001, 0x030000, 0x030001};

class Bitmap {
  public:
    // The vector must hold at least cx * cy pixels, since only its address is passed on and the
    // length is not checked here.
    Bitmap(LONG cx, LONG cy, const std::vector<ULONG>& pixels)
        : hbm_(GpiCreateBitmapFromPixels(cx, cy, pixels.data())) {}
    ~Bitmap() { GpiDeleteBitmap(hbm_); }
    // Copies would delete the same handle twice.
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    HBITMAP get() const { return hbm_; }

  private:
    HBITMAP hbm_;
};

TEST(GfxBitmap, StretchRepeatsEachPixelOverItsShareOfTheRectangle) {
    const Bitmap bitmap(2, 3, kSixPixels);
    ASSERT_NE(bitmap.get(), NULLHANDLE);
    Canvas canvas(16, 16);
    RECTL target{5, 4, 11, 13};  // three times as wide and as high
    // With DBM_STRETCH the target is a rectangle passed as its two corner points, which is why a
    // RECTL goes in as a pointer to points.
    ASSERT_TRUE(WinDrawBitmap(canvas.hps(), bitmap.get(), nullptr, reinterpret_cast<PPOINTL>(&target), 0, 0,
                              DBM_STRETCH | DBM_IMAGEATTRS));
    for (LONG y = 0; y < 16; ++y) {
        for (LONG x = 0; x < 16; ++x) {
            const bool inside = x >= 5 && x < 11 && y >= 4 && y < 13;
            const ULONG expected =
                inside ? kSixPixels[static_cast<std::size_t>((y - 4) / 3 * 2 + (x - 5) / 3)] : kPaper;
            ASSERT_EQ(canvas.at(x, y), expected) << x << "," << y;
        }
    }
}

TEST(GfxBitmap, PartDrawnAtAPoint) {
    const Bitmap bitmap(2, 3, kSixPixels);
    Canvas canvas(16, 16);
    // Column 1 of rows 1 and 2, upper bounds excluded. In an array two pixels wide these are the
    // indices 1 * 2 + 1 = 3 and 2 * 2 + 1 = 5.
    RECTL part{1, 1, 2, 3};
    POINTL at{10, 10};
    ASSERT_TRUE(WinDrawBitmap(canvas.hps(), bitmap.get(), &part, &at, 0, 0, DBM_NORMAL));
    EXPECT_EQ(canvas.at(10, 10), kSixPixels[3]);
    EXPECT_EQ(canvas.at(10, 11), kSixPixels[5]);
    EXPECT_EQ(canvas.ink().x1 - canvas.ink().x0, 1);
    EXPECT_EQ(canvas.ink().y1 - canvas.ink().y0, 2);
}

TEST(GfxBitmap, HalftoneDrawsACheckerboard) {
    const Bitmap bitmap(6, 6, std::vector<ULONG>(36, 0xFF0000));
    Canvas canvas(10, 10);
    POINTL at{2, 2};
    ASSERT_TRUE(WinDrawBitmap(canvas.hps(), bitmap.get(), nullptr, &at, 0, 0, DBM_IMAGEATTRS | DBM_HALFTONE));
    // The test takes the phase of the pattern from the first pixel, so either set of squares may
    // be drawn as long as they alternate from there.
    const bool first = canvas.inked(2, 2);
    for (LONG y = 2; y < 8; ++y) {
        for (LONG x = 2; x < 8; ++x) {
            const bool expected = ((x + y) % 2 == 0) == first;
            ASSERT_EQ(canvas.at(x, y), expected ? 0xFF0000u : kPaper) << x << "," << y;
        }
    }
    EXPECT_FALSE(canvas.inked(1, 1));
    EXPECT_FALSE(canvas.inked(8, 8));
}

TEST(GfxBitmap, DrawingIntoABitmapKeepsItsOrientation) {
    const Bitmap bitmap(4, 4, std::vector<ULONG>(16, 0xFFFFFF));
    const HPS into = pm::gfx::create_bitmap_presentation_space(bitmap.get());
    ASSERT_NE(into, NULLHANDLE);
    // Marks only the lower left pixel of the bitmap, so that a picture turned upside down on the
    // way in or out would show the blue in another corner.
    RECTL low_left{0, 0, 1, 1};
    WinFillRect(into, &low_left, CLR_BLUE);
    // The space is closed before the bitmap is used as a source, so drawing into it is finished by
    // then.
    ASSERT_TRUE(pm::gfx::destroy_presentation_space(into));
    Canvas canvas(8, 8);
    POINTL at{2, 3};
    ASSERT_TRUE(WinDrawBitmap(canvas.hps(), bitmap.get(), nullptr, &at, 0, 0, DBM_NORMAL));
    EXPECT_EQ(canvas.at(2, 3), 0x0000FFu);
    EXPECT_EQ(canvas.at(5, 6), 0xFFFFFFu);
}

TEST(GfxBitmap, HandlesAreCheckedAndFreedOnce) {
    EXPECT_EQ(GpiCreateBitmapFromPixels(0, 3, kSixPixels.data()), NULLHANDLE);
    EXPECT_EQ(GpiCreateBitmapFromPixels(2, 3, nullptr), NULLHANDLE);
    // A bare handle and not the Bitmap class, because the test deletes it itself and the class
    // would delete it again.
    const HBITMAP hbm = GpiCreateBitmapFromPixels(2, 3, kSixPixels.data());
    LONG cx = 0, cy = 0;
    ASSERT_TRUE(GpiQueryBitmapSize(hbm, &cx, &cy));
    EXPECT_EQ(cx, 2);
    EXPECT_EQ(cy, 3);
    EXPECT_TRUE(GpiDeleteBitmap(hbm));
    EXPECT_FALSE(GpiDeleteBitmap(hbm));
    EXPECT_FALSE(GpiQueryBitmapSize(hbm, &cx, &cy));
    Canvas canvas(4, 4);
    POINTL at{0, 0};
    EXPECT_FALSE(WinDrawBitmap(canvas.hps(), hbm, nullptr, &at, 0, 0, DBM_NORMAL));
    EXPECT_FALSE(WinDrawBitmap(canvas.hps(), 0x12345, nullptr, &at, 0, 0, DBM_NORMAL));
}

// ---------------------------------------------------------------------------------------------
// Presentation spaces

// A window whose lower-left corner is device pixel (10, 29) of a 50 x 40 surface, clipped to
// the device box (12, 5)-(40, 28).
TEST(GfxSpace, MapsWindowToDeviceAndClips) {
    const pm::gfx::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 50, 40));
    pixman_region32_t clip;
    // Pixman takes a position and a size: 12 + 28 = 40 and 5 + 23 = 28 give the far edges of the
    // box.
    pixman_region32_init_rect(&clip, 12, 5, 28, 23);
    PresentationSpaceTarget target;
    target.hwnd = 77;
    target.surface = surface.get();
    target.device_x = 10;
    target.device_bottom = 30;
    target.clip = &clip;
    const HPS hps = pm::gfx::create_presentation_space(target);
    // The region is released before anything is drawn, while clipping is still expected below. The
    // space therefore must not depend on the caller's region once it has been created.
    pixman_region32_fini(&clip);
    ASSERT_NE(hps, NULLHANDLE);
    EXPECT_EQ(pm::gfx::presentation_space_window(hps), 77u);
    // Reads by device position, with rows from the top and no flip, unlike Canvas::at(). The
    // surface is not painted beforehand, and Cairo starts it as zeros, so an untouched pixel reads
    // 0.
    const auto device = [&](int x, int y) {
        cairo_surface_flush(surface.get());
        ULONG pixel;
        std::memcpy(&pixel,
                    cairo_image_surface_get_data(surface.get()) +
                        y * cairo_image_surface_get_stride(surface.get()) + x * 4,
                    4);
        return pixel & 0xFFFFFF;
    };
    RECTL outside{0, 0, 1, 1};  // device (10, 29), left of the clip
    WinFillRect(hps, &outside, CLR_WHITE);
    EXPECT_EQ(device(10, 29), 0u);
    // Window x 2 is device column 10 + 2 = 12, and window y 2 is device row 30 - 1 - 2 = 27, the
    // lowest leftmost pixel of the clip.
    RECTL inside{2, 2, 3, 3};  // device (12, 27)
    WinFillRect(hps, &inside, CLR_WHITE);
    EXPECT_EQ(device(12, 27), 0xFFFFFFu);
    EXPECT_EQ(device(13, 27), 0u);
    EXPECT_EQ(device(12, 26), 0u);
    RECTL everything{-100, -100, 100, 100};
    WinFillRect(hps, &everything, CLR_RED);
    EXPECT_EQ(device(12, 5), 0xFF0000u);
    EXPECT_EQ(device(39, 27), 0xFF0000u);
    EXPECT_EQ(device(11, 27), 0u);
    EXPECT_EQ(device(40, 27), 0u);
    EXPECT_EQ(device(39, 4), 0u);
    EXPECT_EQ(device(39, 28), 0u);
    pixman_box32_t touched{};
    ASSERT_TRUE(pm::gfx::destroy_presentation_space(hps, &touched));
    // The box reported on destruction is in device coordinates and already clipped, with exclusive
    // upper bounds. After a fill far larger than the surface it equals the clip box.
    EXPECT_EQ(touched.x1, 12);
    EXPECT_EQ(touched.y1, 5);
    EXPECT_EQ(touched.x2, 40);
    EXPECT_EQ(touched.y2, 28);
    // The handle is no longer valid after the first call, so a second one fails.
    EXPECT_FALSE(pm::gfx::destroy_presentation_space(hps));
}

TEST(GfxSpace, MeasuringTouchesNothing) {
    const pm::gfx::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8));
    PresentationSpaceTarget target;
    target.surface = surface.get();
    target.device_bottom = 8;
    const HPS hps = pm::gfx::create_presentation_space(target);
    POINTL box[TXTBOX_COUNT];
    GpiQueryTextBox(hps, 3, "abc", TXTBOX_COUNT, box);
    // Starts with a box one pixel wide, so the check below fails if the call leaves it unchanged
    // instead of reporting an empty one.
    pixman_box32_t touched{1, 1, 2, 2};
    ASSERT_TRUE(pm::gfx::destroy_presentation_space(hps, &touched));
    EXPECT_EQ(touched.x2 - touched.x1, 0);
}

// Coordinates at the ends of the range are cut to the surface: no overflow, no long walk.
TEST(GfxSpace, ExtremeCoordinatesAreCutToTheSurface) {
    // Fits in 32 bits, but the distance from -kFar to kFar is four thousand million and does not,
    // so lengths must be worked out in a wider type.
    constexpr LONG kFar = 2'000'000'000;
    Canvas canvas(16, 16, "8.Helv");
    POINTL from{-kFar, -kFar}, to{kFar, kFar};
    GpiMove(canvas.hps(), &from);
    ASSERT_EQ(GpiLine(canvas.hps(), &to), GPI_OK);
    EXPECT_TRUE(canvas.inked(5, 5));
    EXPECT_FALSE(canvas.inked(5, 6));
    POINTL low{-kFar, 3}, high{kFar, kFar};
    GpiMove(canvas.hps(), &low);
    ASSERT_EQ(GpiBox(canvas.hps(), DRO_OUTLINE, &high, kFar, kFar), GPI_OK);
    // The bottom edge at row 3 crosses the whole surface although both corners are far outside it.
    // Neither probe lies on the diagonal drawn before, so they see the box only.
    EXPECT_TRUE(canvas.inked(8, 3));
    EXPECT_FALSE(canvas.inked(8, 4));
    // Starts three short of the largest coordinate, so the advance of eight characters would
    // overflow. The current position has to stop at INT32_MAX instead of wrapping round.
    POINTL far_text{INT32_MAX - 3, 8};
    EXPECT_EQ(GpiCharStringAt(canvas.hps(), &far_text, 8, "WWWWWWWW"), GPI_OK);
    POINTL end{};
    GpiQueryCurrentPosition(canvas.hps(), &end);
    EXPECT_EQ(end.x, INT32_MAX);
    RECTL huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    EXPECT_EQ(
        WinDrawText(canvas.hps(), 2, "Hi", &huge, CLR_BLACK, CLR_RED, DT_CENTER | DT_VCENTER | DT_ERASERECT),
        2);
    // The centre of this rectangle is next to the origin and the text with it, so the far corner
    // of the surface shows only the erase colour, painted over the earlier line.
    EXPECT_EQ(canvas.at(15, 15), 0xFF0000u);
    EXPECT_TRUE(
        WinDrawBorder(canvas.hps(), &huge, kFar, kFar, CLR_BLUE, CLR_GREEN, DB_STANDARD | DB_INTERIOR));
    EXPECT_EQ(canvas.at(8, 8), 0x00FF00u);  // bands of kFar leave the middle of the range inside
    EXPECT_TRUE(WinDrawBorder(canvas.hps(), &huge, INT32_MAX, INT32_MAX, CLR_BLUE, 0, DB_STANDARD));
    // Now the left band ends at INT32_MIN + INT32_MAX = -1 and the right one starts at INT32_MAX -
    // INT32_MAX = 0, so the surface lies entirely in a band.
    EXPECT_EQ(canvas.at(8, 8), 0x0000FFu);
    const Bitmap bitmap(2, 3, kSixPixels);
    EXPECT_TRUE(WinDrawBitmap(canvas.hps(), bitmap.get(), nullptr, reinterpret_cast<PPOINTL>(&huge), 0, 0,
                              DBM_STRETCH));
    EXPECT_EQ(canvas.at(8, 0), kSixPixels[2]);  // the middle row of the picture
    POINTL far_point{-kFar, kFar};
    // Succeeds even though no pixel of the bitmap falls on the surface.
    EXPECT_TRUE(WinDrawBitmap(canvas.hps(), bitmap.get(), nullptr, &far_point, 0, 0, DBM_NORMAL));
}

TEST(GfxHandles, BadSpacesAndPointersFailWithoutDrawing) {
    Canvas canvas(8, 8);
    // A handle that was valid once: the lambda returns it while its canvas is destroyed on the way
    // out. The other canvas already exists at that time, so the two handles differ.
    const HPS stale = [] {
        Canvas gone(2, 2);
        return gone.hps();
    }();
    POINTL point{1, 1};
    RECTL rect{0, 0, 4, 4};
    POINTL box[TXTBOX_COUNT];
    FONTMETRICS metrics;
    LONG wanted = 1;
    const Bitmap bitmap(2, 3, kSixPixels);
    // Zero, a number that no space here was given, and the handle of a destroyed space. Each
    // function must fail with its own error value: FALSE, CLR_ERROR, GPI_ERROR, GPI_ALTERROR or 0
    // characters drawn.
    for (const HPS bad : {HPS{0}, HPS{0x7FFF1234}, stale}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(GpiSetColor(bad, CLR_RED));
        EXPECT_EQ(GpiQueryColor(bad), CLR_ERROR);
        EXPECT_FALSE(GpiSetBackColor(bad, CLR_RED));
        EXPECT_EQ(GpiQueryBackColor(bad), CLR_ERROR);
        EXPECT_FALSE(GpiMove(bad, &point));
        EXPECT_FALSE(GpiQueryCurrentPosition(bad, &point));
        EXPECT_EQ(GpiLine(bad, &point), GPI_ERROR);
        EXPECT_EQ(GpiBox(bad, DRO_FILL, &point, 0, 0), GPI_ERROR);
        EXPECT_EQ(GpiCharString(bad, 1, "a"), GPI_ERROR);
        EXPECT_EQ(GpiCharStringAt(bad, &point, 1, "a"), GPI_ERROR);
        EXPECT_FALSE(GpiQueryTextBox(bad, 1, "a", TXTBOX_COUNT, box));
        EXPECT_FALSE(GpiQueryFontMetrics(bad, sizeof metrics, &metrics));
        EXPECT_EQ(GpiQueryFonts(bad, QF_PUBLIC, "Helv", &wanted, sizeof metrics, &metrics), GPI_ALTERROR);
        EXPECT_FALSE(WinFillRect(bad, &rect, CLR_RED));
        EXPECT_EQ(WinDrawText(bad, 1, "a", &rect, CLR_RED, 0, DT_LEFT), 0);
        EXPECT_FALSE(WinDrawBorder(bad, &rect, 1, 1, CLR_RED, 0, DB_STANDARD));
        EXPECT_FALSE(WinDrawBitmap(bad, bitmap.get(), nullptr, &point, 0, 0, DBM_NORMAL));
        EXPECT_EQ(pm::gfx::presentation_space_window(bad), NULLHANDLE);
        EXPECT_FALSE(pm::gfx::destroy_presentation_space(bad));
    }
    // From here the space is valid and the arguments are not: null pointers, an unknown box
    // control, a negative rounding, a negative length, and a length given with no text.
    const HPS good = canvas.hps();
    EXPECT_FALSE(GpiMove(good, nullptr));
    EXPECT_FALSE(GpiQueryCurrentPosition(good, nullptr));
    EXPECT_EQ(GpiLine(good, nullptr), GPI_ERROR);
    EXPECT_EQ(GpiBox(good, DRO_FILL, nullptr, 0, 0), GPI_ERROR);
    EXPECT_EQ(GpiBox(good, 7, &point, 0, 0), GPI_ERROR);
    EXPECT_EQ(GpiBox(good, DRO_FILL, &point, -2, 2), GPI_ERROR);
    EXPECT_EQ(GpiCharStringAt(good, nullptr, 1, "a"), GPI_ERROR);
    EXPECT_EQ(GpiCharStringAt(good, &point, -1, "a"), GPI_ERROR);
    EXPECT_EQ(GpiCharStringAt(good, &point, 3, nullptr), GPI_ERROR);
    EXPECT_FALSE(GpiQueryTextBox(good, 1, "a", TXTBOX_COUNT, nullptr));
    EXPECT_FALSE(GpiQueryTextBox(good, -1, "a", TXTBOX_COUNT, box));
    EXPECT_FALSE(GpiQueryFontMetrics(good, sizeof metrics, nullptr));
    EXPECT_EQ(GpiQueryFonts(good, QF_PUBLIC, "Helv", nullptr, sizeof metrics, &metrics), GPI_ALTERROR);
    EXPECT_FALSE(WinFillRect(good, nullptr, CLR_RED));
    EXPECT_EQ(WinDrawText(good, 1, "a", nullptr, CLR_RED, 0, DT_LEFT), 0);
    EXPECT_EQ(WinDrawText(good, 4, nullptr, &rect, CLR_RED, 0, DT_LEFT), 0);
    EXPECT_FALSE(WinDrawBorder(good, nullptr, 1, 1, CLR_RED, 0, DB_STANDARD));
    EXPECT_FALSE(WinDrawBitmap(good, bitmap.get(), nullptr, nullptr, 0, 0, DBM_NORMAL));
    // A refused call must fail before it draws, so the paper is still whole after all of them.
    EXPECT_EQ(canvas.ink().empty(), true);
}

}  // namespace
