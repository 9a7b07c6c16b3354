// Lines and boxes, pixel-exact: both end points are drawn, outlines are one pixel wide inside
// the box, and rounded corners follow an ellipse through the centres of the edge pixels.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "gfx/colors.h"
#include "gfx/presentation_space.h"

using pm::gfx::LockedSpace;
using pm::gfx::PresentationSpace;

namespace {

using Coord = std::int64_t;
// Products of two coordinate differences need more than 64 bits.
__extension__ typedef __int128 Wide;

// a / b rounded down, for b > 0.
Wide floor_div(Wide a, Wide b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Adds the pixels of the line from a to b, both included, to the path. Only the stretch of the
// major axis that can be visible is walked, so a long line costs no more than the surface.
void add_line(PresentationSpace& space, POINTL a, POINTL b) {
    const bool x_major = std::abs(Coord{b.x} - a.x) >= std::abs(Coord{b.y} - a.y);
    // Walk along u (the major axis) upwards; v is the minor axis.
    Coord u0 = x_major ? a.x : a.y, v0 = x_major ? a.y : a.x;
    Coord u1 = x_major ? b.x : b.y, v1 = x_major ? b.y : b.x;
    if (u1 < u0) {
        std::swap(u0, u1);
        std::swap(v0, v1);
    }
    const RECTL& vis = space.visible;
    const Coord first = std::max(u0, Coord{x_major ? vis.xLeft : vis.yBottom} - 1);
    const Coord last = std::min(u1, Coord{x_major ? vis.xRight : vis.yTop});
    const Coord du = u1 - u0;
    const Coord dv = v1 - v0;
    // v at u, rounded to the nearest pixel (halves upwards); exact at both ends.
    const auto v_at = [&](Coord u) {
        return du == 0 ? v0 : v0 + static_cast<Coord>(floor_div(Wide{2} * (u - u0) * dv + du, Wide{2} * du));
    };
    const auto add_run = [&](Coord from, Coord to, Coord v) {
        if (x_major) {
            space.add_rect(from, v, to + 1, v + 1);
        } else {
            space.add_rect(v, from, v + 1, to + 1);
        }
    };
    if (first > last) return;
    Coord run_start = first;
    Coord run_v = v_at(first);
    for (Coord u = first + 1; u <= last; ++u) {
        const Coord v = v_at(u);
        if (v == run_v) continue;
        add_run(run_start, u - 1, run_v);
        run_start = u;
        run_v = v;
    }
    add_run(run_start, last, run_v);
}

// A box between two corner pixels, both included, with corners rounded by an ellipse of radii
// rx, ry whose edge passes through the centres of the outermost pixels; each row is cut where
// the ellipse crosses it.
class BoxShape {
  public:
    BoxShape(POINTL a, POINTL b, LONG h_round, LONG v_round)
        : x0_(std::min(a.x, b.x)), y0_(std::min(a.y, b.y)), x1_(std::max(a.x, b.x)), y1_(std::max(a.y, b.y)) {
        rx_ = std::min(h_round / 2.0, static_cast<double>(x1_ - x0_) / 2.0);
        ry_ = std::min(v_round / 2.0, static_cast<double>(y1_ - y0_) / 2.0);
        if (rx_ <= 0 || ry_ <= 0) rx_ = ry_ = 0;
    }

    Coord top() const { return y1_; }
    Coord bottom() const { return y0_; }
    Coord left(Coord y) const { return x0_ + inset(y); }
    Coord right(Coord y) const { return x1_ - inset(y); }

  private:
    // How many pixels row y is cut at each end by the corners.
    Coord inset(Coord y) const {
        if (rx_ == 0) return 0;
        const double from_centre = ry_ - static_cast<double>(std::min(y - y0_, y1_ - y));
        if (from_centre <= 0) return 0;
        const double t = 1.0 - (from_centre / ry_) * (from_centre / ry_);
        const double half = rx_ * std::sqrt(std::max(0.0, t));
        // The pixels whose centres lie within half a pixel of the ellipse or inside it.
        const auto cut = static_cast<Coord>(std::lround(rx_ - half - 1e-9));
        return std::min(cut, (x1_ - x0_) / 2);
    }

    Coord x0_, y0_, x1_, y1_;
    double rx_ = 0, ry_ = 0;
};

// Joins rows whose pixel segments are the same into one rectangle per segment.
class RowMerger {
  public:
    explicit RowMerger(PresentationSpace& space) : space_(space) {}
    ~RowMerger() { flush(); }

    // The inclusive segments [s0, e0] and [s1, e1] (the second may be empty: s1 > e1) of row y;
    // rows come upwards, one after the other.
    void row(Coord y, Coord s0, Coord e0, Coord s1, Coord e1) {
        const std::array<Coord, 4> segments{s0, e0, s1, e1};
        if (open_ && segments == segments_ && y == last_ + 1) {
            last_ = y;
            return;
        }
        flush();
        open_ = true;
        segments_ = segments;
        first_ = last_ = y;
    }

  private:
    void flush() {
        if (!open_) return;
        space_.add_rect(segments_[0], first_, segments_[1] + 1, last_ + 1);
        if (segments_[2] <= segments_[3]) space_.add_rect(segments_[2], first_, segments_[3] + 1, last_ + 1);
        open_ = false;
    }

    PresentationSpace& space_;
    bool open_ = false;
    std::array<Coord, 4> segments_{};
    Coord first_ = 0, last_ = 0;
};

void add_box_fill(PresentationSpace& space, const BoxShape& box, Coord from, Coord to) {
    RowMerger rows(space);
    for (Coord y = from; y <= to; ++y) rows.row(y, box.left(y), box.right(y), 1, 0);
}

// The pixels of the shape that have a neighbour above, below, left or right outside it.
void add_box_outline(PresentationSpace& space, const BoxShape& box, Coord from, Coord to) {
    RowMerger rows(space);
    for (Coord y = from; y <= to; ++y) {
        const Coord a = box.left(y);
        const Coord b = box.right(y);
        if (y == box.bottom() || y == box.top()) {
            rows.row(y, a, b, 1, 0);
            continue;
        }
        const Coord left_end = std::max(a, std::max(box.left(y - 1), box.left(y + 1)) - 1);
        const Coord right_start = std::min(b, std::min(box.right(y - 1), box.right(y + 1)) + 1);
        if (left_end + 1 >= right_start) {
            rows.row(y, a, b, 1, 0);
        } else {
            rows.row(y, a, left_end, right_start, b);
        }
    }
}

}  // namespace

extern "C" LONG GpiLine(HPS hps, PPOINTL pptlEndPoint) {
    LockedSpace space(hps);
    if (!space || pptlEndPoint == nullptr) return GPI_ERROR;
    add_line(*space, space->position, *pptlEndPoint);
    space->fill_path(pm::gfx::rgb_of(space->color));
    space->position = *pptlEndPoint;
    return GPI_OK;
}

extern "C" LONG GpiBox(HPS hps, LONG lControl, PPOINTL pptlPoint, LONG lHRound, LONG lVRound) {
    LockedSpace space(hps);
    if (!space || pptlPoint == nullptr || lHRound < 0 || lVRound < 0) return GPI_ERROR;
    if (lControl != DRO_FILL && lControl != DRO_OUTLINE && lControl != DRO_OUTLINEFILL) return GPI_ERROR;
    const BoxShape box(space->position, *pptlPoint, lHRound, lVRound);
    // Only the rows that can be visible are walked.
    const Coord from = std::max(box.bottom(), Coord{space->visible.yBottom});
    const Coord to = std::min(box.top(), Coord{space->visible.yTop} - 1);
    // There is one colour for lines and areas, so outline and fill together are the fill.
    if (lControl == DRO_OUTLINE) {
        add_box_outline(*space, box, from, to);
    } else {
        add_box_fill(*space, box, from, to);
    }
    space->fill_path(pm::gfx::rgb_of(space->color));
    return GPI_OK;
}
