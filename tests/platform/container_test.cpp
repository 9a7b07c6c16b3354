// The container control: allocating, inserting, walking, removing and freeing records, records
// that are not the container's, emphasis and CN_EMPHASIS, the CNRINFO settings, where each view
// draws its records, the mouse and the keyboard, the tree's expand boxes and scrolling.
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "controls/controls.h"
#include "core/clock.h"
#include "core/compositor.h"
#include "core/pointer.h"
#include "gfx/colors.h"
#include "input/input.h"
#include "recording_owner.h"
#include "support/keys.h"
#include "support/platform_fixture.h"
#include "support/screen_probe.h"

namespace {

using pm::core::Clock;
using test_support::Box;
using test_support::kCtrl;
using test_support::PlatformTest;

// The owner's listener in SetUp lets through only WM_CONTROL messages that carry this id. A second
// container made by a test needs another id, as 99 in the test of foreign records, or its notices
// would mix with those of the container under test.
constexpr USHORT kId = 7;
constexpr LONG kCnrX = 20, kCnrY = 20;
// The selection colour the tests' containers draw with, to tell the selection from lines and
// edges drawn in the default highlight colour's grey.
constexpr ULONG kHilite = 0x00A040;
// A query has three kinds of answer: a record, null for "no such neighbour", and this value for
// "the record asked about is not in the container". Loops over records have to stop at both null
// and this value, since dereferencing it would crash.
const PRECORDCORE kNotInContainer = reinterpret_cast<PRECORDCORE>(static_cast<std::intptr_t>(-1));

// Some messages take either a record or a CMA_ code in the same pointer field. The code is widened
// to pointer size first so that the cast is well defined on 64-bit builds.
PRECORDCORE order_code(ULONG code) {
    return reinterpret_cast<PRECORDCORE>(static_cast<std::uintptr_t>(code));
}

// Fields are copied out of the message's structure, so a test can look at them after the call. For
// codes other than CN_EMPHASIS and CN_ENTER the record is null and the detail 0.
struct Notice {
    USHORT code;
    PRECORDCORE record;
    ULONG detail;  // CN_EMPHASIS: the mask; CN_ENTER: fKey
};

// String literals live for the whole run, so records can point at them without owning the text.
// There are 24, and the index wraps: the 25th record a test allocates is Alpha again.
const char* const kNames[] = {"Alpha", "Beta",  "Gamma",  "Delta",   "Epsilon", "Zeta", "Eta",     "Theta",
                              "Iota",  "Kappa", "Lambda", "Mu",      "Nu",      "Xi",   "Omicron", "Pi",
                              "Rho",   "Sigma", "Tau",    "Upsilon", "Phi",     "Chi",  "Psi",     "Omega"};

ULONG rgb(LONG color) { return pm::gfx::rgb_of(color); }

// Fixture around one container at a time, held in cnr, inside a recording owner window. Helpers
// wrap the CM_ messages, and the drawing checks read the composed screen for the selection colour
// instead of asking the container where its records are.
class Container : public PlatformTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        // The tests tell single from double clicks by moving the clock themselves, which only
        // works in virtual time. The assertion stops the test early instead of letting it depend
        // on real speed.
        ASSERT_EQ(Clock::mode(), pm::core::ClockMode::virtual_time) << "run with PM_DISPLAY=headless";
        pm::controls::register_container(hab);
        Clock::advance(std::chrono::seconds(10));  // no double click with an earlier test's click
        owner = track(recording.create(hab, 400, 320, test_support::kCanvasRgb));
        ASSERT_NE(owner, NULLHANDLE);
        // The records of CN_EMPHASIS and CN_ENTER last only while the owner hears of them.
        recording.answer = [this](HWND, ULONG msg, MPARAM mp1, MPARAM mp2) -> std::optional<MRESULT> {
            // WM_CONTROL carries the sender's id in the low word of mp1 and the notice code in the
            // high word. Every path returns nullopt, so the listener only takes notes and never
            // supplies an answer of its own.
            if (msg != WM_CONTROL || SHORT1FROMMP(mp1) != kId) return std::nullopt;
            const USHORT code = SHORT2FROMMP(mp1);
            if (code == CN_EMPHASIS) {
                const auto* notice = static_cast<const NOTIFYRECORDEMPHASIS*>(mp2);
                owner_notices.push_back({code, notice->pRecord, notice->fEmphasisMask});
            } else if (code == CN_ENTER) {
                const auto* notice = static_cast<const NOTIFYRECORDENTER*>(mp2);
                owner_notices.push_back({code, notice->pRecord, notice->fKey});
            } else {
                owner_notices.push_back({code, nullptr, 0});
            }
            return std::nullopt;
        };
        test_support::park_pointer();
    }
    void TearDown() override {
        PlatformTest::TearDown();
        // Flushed after the base class is done, so that whatever its teardown changes on the
        // screen is composed before the next test looks at pixels.
        pm::core::Compositor::instance().flush();
    }

    // Each call replaces cnr, and all helpers work on cnr. A test that makes containers in a loop
    // destroys the current one before the next round, because both would stand at the same place
    // with the same id. Pass own_hilite as false only to test the system colours; the hilite
    // member follows the choice, so that hilite_box looks for the colour really drawn.
    HWND make(ULONG style = 0, LONG cx = 300, LONG cy = 200, bool own_hilite = true) {
        cnr = track(WinCreateWindow(owner, WC_CONTAINER, "", WS_VISIBLE | style, kCnrX, kCnrY, cx, cy, owner,
                                    HWND_TOP, kId, nullptr, nullptr));
        EXPECT_NE(cnr, NULLHANDLE);
        if (own_hilite)
            WinSetPresParam(cnr, PP_HILITEBACKGROUNDCOLOR, sizeof kHilite, const_cast<ULONG*>(&kHilite));
        hilite = own_hilite ? kHilite : rgb(SYSCLR_HILITEBACKGROUND);
        return cnr;
    }
    MRESULT send(ULONG msg, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID) const {
        return WinSendMsg(cnr, msg, mp1, mp2);
    }
    LONG send_long(ULONG msg, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID) const {
        return static_cast<LONG>(LONGFROMMR(send(msg, mp1, mp2)));
    }

    // `count` records from one CM_ALLOCRECORD, named from kNames in order, as a list.
    std::vector<PRECORDCORE> alloc(ULONG count, ULONG extra = 0) {
        // The records stay linked through preccNextRecord in the order returned, so
        // insert(records.front(), count) can put the whole list in with one message. The size
        // check in the loop keeps a chain that does not end from running on.
        std::vector<PRECORDCORE> out;
        auto* r = static_cast<PRECORDCORE>(send(CM_ALLOCRECORD, MPFROMLONG(extra), MPFROMSHORT(count)));
        for (; r != nullptr && out.size() < count; r = r->preccNextRecord) {
            // named_ counts across calls, so records of one test have different names: alloc(3)
            // gives Alpha, Beta and Gamma, and a following alloc(2) gives Delta and Epsilon.
            PSZ name = const_cast<PSZ>(kNames[named_++ % std::size(kNames)]);
            // Each view takes its text from its own field. Setting all four lets a test switch
            // views without touching the records.
            r->pszIcon = r->pszName = r->pszText = r->pszTree = name;
            r->hptrIcon = WinQuerySysPointer(HWND_DESKTOP, SPTR_APPICON, FALSE);
            out.push_back(r);
        }
        return out;
    }
    LONG insert(PRECORDCORE first, ULONG count, PRECORDCORE order = order_code(CMA_END),
                PRECORDCORE parent = nullptr) {
        // The count decides how much of the chain is taken, whatever links follow. The answer is
        // the number of records the container then holds, children included, or 0 when the
        // insertion is refused. TRUE asks for the new records to be drawn at once, without a
        // separate CM_INVALIDATERECORD.
        RECORDINSERT ri{sizeof(RECORDINSERT), order, parent, TRUE, CMA_TOP, count};
        return send_long(CM_INSERTRECORD, MPFROMP(first), MPFROMP(&ri));
    }
    // Allocates and inserts `count` records at the end of the top level.
    std::vector<PRECORDCORE> add(ULONG count, PRECORDCORE parent = nullptr) {
        std::vector<PRECORDCORE> records = alloc(count);
        // Compared with 0 and not with count, because the answer covers all records in the
        // container: add(3) followed by add(2, parent) gets 5 from the second insertion.
        EXPECT_GT(insert(records.front(), count, order_code(CMA_END), parent), 0);
        return records;
    }
    // Only the commands that start from the container itself, CMA_FIRST and CMA_LAST, are used
    // here with a null record; the others need one that is inserted.
    PRECORDCORE query(PRECORDCORE from, USHORT command) const {
        return static_cast<PRECORDCORE>(
            send(CM_QUERYRECORD, MPFROMP(from), MPFROM2SHORT(command, CMA_ITEMORDER)));
    }
    // The records in item order from CMA_FIRST, or the children of parent.
    std::vector<PRECORDCORE> walk(PRECORDCORE parent = nullptr) const {
        std::vector<PRECORDCORE> out;
        // CMA_NEXT stays among siblings, so a walk from CMA_FIRST gives the top level without any
        // children, and a walk from CMA_FIRSTCHILD gives one parent's children only. The limit of
        // 100 ends the loop if the links ever form a ring.
        PRECORDCORE r = parent != nullptr ? query(parent, CMA_FIRSTCHILD) : query(nullptr, CMA_FIRST);
        for (; r != nullptr && r != kNotInContainer && out.size() < 100; r = query(r, CMA_NEXT))
            out.push_back(r);
        return out;
    }
    std::vector<PRECORDCORE> with_emphasis(ULONG emphasis) const {
        std::vector<PRECORDCORE> out;
        // The first request passes the code CMA_FIRST where a record would stand. Each later one
        // passes the record just found, and the search goes on behind it until null comes back.
        PRECORDCORE r = order_code(CMA_FIRST);
        while ((r = static_cast<PRECORDCORE>(
                    send(CM_QUERYRECORDEMPHASIS, MPFROMP(r), MPFROMLONG(emphasis)))) != nullptr &&
               r != kNotInContainer && out.size() < 100) {
            out.push_back(r);
        }
        return out;
    }
    BOOL emphasize(PRECORDCORE record, bool on, ULONG emphasis = CRA_SELECTED) const {
        return send_long(CM_SETRECORDEMPHASIS, MPFROMP(record), MPFROM2SHORT(on ? TRUE : FALSE, emphasis));
    }
    CNRINFO info() const {
        CNRINFO out{};
        send(CM_QUERYCNRINFO, MPFROMP(&out), MPFROMLONG(sizeof out));
        return out;
    }
    void set_view(ULONG attr) const {
        CNRINFO ci = info();
        // attr replaces the whole flag word, not just the view bits: set_view(CV_TEXT) after
        // CV_TEXT with CV_FLOW also turns the flow off. The other fields keep their values because
        // only CMA_FLWINDOWATTR is named.
        ci.flWindowAttr = attr;
        send(CM_SETCNRINFO, MPFROMP(&ci), MPFROMLONG(CMA_FLWINDOWATTR));
    }

    void show() const {
        // Messages are pumped before the flush, since painting happens while they are handled. In
        // the other order the pixels read afterwards would show the state before the last change.
        ASSERT_TRUE(test_support::pump_all(hab));
        pm::core::Compositor::instance().flush();
    }
    // Where the record's text is drawn on the desktop: the box of the highlight colour while it
    // alone is selected (emphasis and notices put back as they were).
    Box drawn_at(PRECORDCORE record) {
        // The record's whole flag word is saved, as selecting and deselecting it changes bits in
        // it. The other selected records are deselected first, or their colour would stretch the
        // box over several lines. A record that is scrolled out or under a collapsed parent leaves
        // no coloured pixel, so its box is empty; the tests use that to ask whether a record is
        // visible.
        const ULONG before = record->flRecordAttr;
        const std::vector<PRECORDCORE> selected = with_emphasis(CRA_SELECTED);
        for (PRECORDCORE r : selected) emphasize(r, false);
        emphasize(record, true);
        show();
        const Box box = hilite_box();
        emphasize(record, false);
        for (PRECORDCORE r : selected) emphasize(r, true);
        // Written straight into the record after the selection is restored, because a message
        // would change the emphasis by the selection rules and send another notice.
        record->flRecordAttr = before;
        // All notices gathered so far are dropped, including those from before the call. Read
        // owner_notices before calling drawn_at, and take positions before the action whose
        // notices matter.
        owner_notices.clear();
        show();
        return box;
    }
    // The box of the selection colour inside the container's border, left of its scroll bar.
    Box hilite_box() const {
        RECTL inside = test_support::desktop_rect(cnr);
        const LONG bar = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
        // Two pixels come off each side for the sunken border, and the scroll bar's width off the
        // right. A container 300 wide is thus searched over 296 pixels less the bar, so edge and
        // bar colours cannot be taken for a selection.
        inside = RECTL{inside.xLeft + 2, inside.yBottom + 2, inside.xRight - 2 - bar, inside.yTop - 2};
        return test_support::pixels_box(inside, [this](std::uint32_t pixel) { return pixel == hilite; });
    }
    static POINTL middle(const Box& box) { return POINTL{box.mid_x2() / 2, box.mid_y2() / 2}; }

    void click(POINTL at, bool ctrl = false) const {
        // The pointer moves first, as the button events carry no position. Ctrl goes down before
        // the press and up after the release, so it is held for the whole click. No time passes in
        // here: two calls in a row at one spot make a double click, and tests that want two single
        // clicks advance the clock between them.
        pm::input::pointer_moved(at);
        if (ctrl) pm::input::key_pressed(kCtrl.virtual_key, kCtrl.scan_code, 0);
        pm::input::button_pressed(1);
        pm::input::button_released(1);
        if (ctrl) pm::input::key_released(kCtrl.virtual_key, kCtrl.scan_code, 0);
        ASSERT_TRUE(test_support::pump_all(hab));
    }
    void key(USHORT virtual_key) const {
        // The key goes to the window with the focus, so a test gives the container the focus
        // first, by WinSetFocus or a click.
        pm::input::key_pressed(virtual_key, 0, 0);
        pm::input::key_released(virtual_key, 0, 0);
        ASSERT_TRUE(test_support::pump_all(hab));
    }
    std::vector<USHORT> codes() const {
        std::vector<USHORT> out;
        for (const Notice& n : owner_notices) out.push_back(n.code);
        return out;
    }

    test_support::RecordingOwner recording;
    std::vector<Notice> owner_notices;  // the container's WM_CONTROL to the owner, in order
    HWND owner = NULLHANDLE;
    HWND cnr = NULLHANDLE;
    ULONG hilite = kHilite;

  private:
    std::size_t named_ = 0;
};

// ---- Records ----

TEST_F(Container, AllocatedRecordsAreZeroedChainedAndSized) {
    make();
    auto* first = static_cast<PRECORDCORE>(send(CM_ALLOCRECORD, MPFROMLONG(24), MPFROMSHORT(3)));
    ASSERT_NE(first, nullptr);
    int count = 0;
    for (PRECORDCORE r = first; r != nullptr && count < 10; r = r->preccNextRecord, ++count) {
        EXPECT_EQ(r->cb, sizeof(RECORDCORE));
        EXPECT_EQ(r->flRecordAttr, 0u);
        EXPECT_EQ(r->pszIcon, nullptr);
        // The extra bytes asked for lie directly behind each RECORDCORE, where r + 1 points. They
        // have to be zero as well, in every record of the chain and not just the first.
        const auto* extra = reinterpret_cast<const unsigned char*>(r + 1);
        EXPECT_EQ(std::vector<unsigned char>(extra, extra + 24), std::vector<unsigned char>(24, 0));
    }
    EXPECT_EQ(count, 3);
    EXPECT_EQ(send(CM_ALLOCRECORD, MPFROMLONG(0), MPFROMSHORT(0)), nullptr);
}

struct InsertStep {
    int record;  // index into the allocated records
    int order;   // -1: CMA_END, -2: CMA_FIRST, else the index of the record it follows
    int parent;  // -1: the top level
};
struct InsertCase {
    const char* name;
    std::vector<InsertStep> steps;
    std::vector<int> top;       // the top level in item order
    std::vector<int> children;  // the children of record 0
};

TEST_F(Container, InsertsInOrderAndWalksTheTree) {
    // In the last case record 1 goes under record 0, record 2 goes first and makes 2, 1, and
    // record 3 follows 2 and makes 2, 3, 1. Record 4 then goes to the end of the top level, which
    // gives 0, 4.
    const std::vector<InsertCase> cases = {
        {"at the end", {{0, -1, -1}, {1, -1, -1}, {2, -1, -1}}, {0, 1, 2}, {}},
        {"first", {{0, -1, -1}, {1, -2, -1}, {2, -2, -1}}, {2, 1, 0}, {}},
        {"after a record", {{0, -1, -1}, {1, -1, -1}, {2, 0, -1}, {3, 1, -1}}, {0, 2, 1, 3}, {}},
        {"children", {{0, -1, -1}, {1, -1, 0}, {2, -2, 0}, {3, 2, 0}, {4, -1, -1}}, {0, 4}, {2, 3, 1}},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        make();
        const std::vector<PRECORDCORE> records = alloc(5);
        const auto at = [&](int i) { return records[static_cast<std::size_t>(i)]; };
        LONG expected_count = 0;
        for (const InsertStep& step : c.steps) {
            const PRECORDCORE order = step.order == -1   ? order_code(CMA_END)
                                      : step.order == -2 ? order_code(CMA_FIRST)
                                                         : at(step.order);
            // A count of 1 takes just the named record, although the five are still chained from
            // their allocation. The answer rises by one with every step, whether the record went
            // to the top level or under a parent.
            EXPECT_EQ(insert(at(step.record), 1, order, step.parent >= 0 ? at(step.parent) : nullptr),
                      ++expected_count);
        }
        std::vector<PRECORDCORE> top, children;
        for (int i : c.top) top.push_back(at(i));
        for (int i : c.children) children.push_back(at(i));
        EXPECT_EQ(walk(), top);
        EXPECT_EQ(walk(at(0)), children);
        EXPECT_EQ(query(nullptr, CMA_LAST), top.back());
        EXPECT_EQ(query(top.back(), CMA_PREV), top.size() > 1 ? top[top.size() - 2] : nullptr);
        EXPECT_EQ(query(at(0), CMA_LASTCHILD), children.empty() ? nullptr : children.back());
        for (PRECORDCORE child : children) EXPECT_EQ(query(child, CMA_PARENT), at(0));
        EXPECT_EQ(query(at(0), CMA_PARENT), nullptr);
        EXPECT_EQ(info().cRecords, static_cast<ULONG>(expected_count));
        WinDestroyWindow(cnr);
    }
}

TEST_F(Container, InsertsAWholeChain) {
    make();
    const std::vector<PRECORDCORE> records = alloc(4);
    EXPECT_EQ(insert(records[0], 3), 3);  // the fourth stays out
    EXPECT_EQ(walk(), (std::vector<PRECORDCORE>{records[0], records[1], records[2]}));
    // The record is allocated and still linked behind the third, but neither makes it part of the
    // container.
    EXPECT_EQ(query(records[3], CMA_NEXT), kNotInContainer);
}

TEST_F(Container, RecordsThatAreNotTheContainersAreRefused) {
    make();
    const std::vector<PRECORDCORE> in = add(2);
    const std::vector<PRECORDCORE> out = alloc(1);  // allocated, never inserted
    const std::vector<PRECORDCORE> spare = alloc(1);
    RECORDCORE stranger{};
    // A correct size makes the stranger look like a real record, so that its refusal comes from
    // the container not having allocated it.
    stranger.cb = sizeof stranger;
    HWND other = track(
        WinCreateWindow(owner, WC_CONTAINER, "", 0, 0, 0, 50, 50, owner, HWND_TOP, 99, nullptr, nullptr));
    auto* others = static_cast<PRECORDCORE>(WinSendMsg(other, CM_ALLOCRECORD, MPFROMLONG(0), MPFROMSHORT(1)));
    ASSERT_NE(others, nullptr);
    for (PRECORDCORE bad : {&stranger, out[0], others}) {
        SCOPED_TRACE(bad == &stranger ? "a stranger"
                     : bad == out[0]  ? "not inserted"
                                      : "another container's");
        for (ULONG command : {CMA_NEXT, CMA_PREV, CMA_FIRSTCHILD, CMA_LASTCHILD, CMA_PARENT}) {
            EXPECT_EQ(query(bad, static_cast<USHORT>(command)), kNotInContainer) << command;
        }
        EXPECT_EQ(emphasize(bad, true), FALSE);
        EXPECT_EQ(send(CM_QUERYRECORDEMPHASIS, MPFROMP(bad), MPFROMLONG(CRA_SELECTED)), kNotInContainer);
        // A good record stands before the bad one on purpose. The call has to refuse the list as a
        // whole: in[0] must be neither removed nor freed, which the walk at the end of the test
        // confirms. The failure is -1, because 0 is a valid count of records left.
        PRECORDCORE list[] = {in[0], bad};
        EXPECT_EQ(send_long(CM_REMOVERECORD, MPFROMP(list), MPFROM2SHORT(2, CMA_FREE)), -1);
        EXPECT_EQ(send_long(CM_INVALIDATERECORD, MPFROMP(list), MPFROM2SHORT(2, 0)), FALSE);
        EXPECT_EQ(insert(spare[0], 1, bad), 0) << "after a record that is not in the container";
        EXPECT_EQ(insert(spare[0], 1, order_code(CMA_END), bad), 0) << "under a parent not in the container";
    }
    // Both records are in the container, but in[0] stands at the top level and not under in[1], so
    // position and parent contradict each other.
    EXPECT_EQ(insert(spare[0], 1, in[0], in[1]), 0) << "after a record that is not the parent's child";
    EXPECT_EQ(insert(&stranger, 1), 0);
    EXPECT_EQ(insert(in[0], 1), 0) << "inserted already";
    // An inserted record has to be removed before it can be freed; otherwise the container would
    // keep links to freed memory.
    PRECORDCORE inserted[] = {in[1]};
    EXPECT_EQ(send_long(CM_FREERECORD, MPFROMP(inserted), MPFROMSHORT(1)), FALSE);
    EXPECT_EQ(walk(), in);
    EXPECT_EQ(emphasize(in[0], true, 0x0100), FALSE) << "no emphasis bit";
}

TEST_F(Container, ChainsThatLoopAreRefused) {
    make();
    const std::vector<PRECORDCORE> records = alloc(2);
    // The chain now runs 0, 1, 0. A count of 3 comes back to record 0 and is refused before
    // anything goes in, so the walk is empty. A count of 2 stops before the link back and
    // succeeds: only links within the count matter.
    records[1]->preccNextRecord = records[0];
    EXPECT_EQ(insert(records[0], 3), 0);
    EXPECT_EQ(walk(), std::vector<PRECORDCORE>{});
    EXPECT_EQ(insert(records[0], 2), 2);
}

TEST_F(Container, RemovingTakesTheChildrenAndFreesWithCmaFree) {
    make();
    const std::vector<PRECORDCORE> top = add(3);
    const std::vector<PRECORDCORE> children = add(2, top[1]);
    PRECORDCORE parent[] = {top[1]};
    // Five records less the parent and its two children leave 2. The answer is the number left,
    // not the number removed.
    EXPECT_EQ(send_long(CM_REMOVERECORD, MPFROMP(parent), MPFROM2SHORT(1, CMA_INVALIDATE)), 2);
    EXPECT_EQ(walk(), (std::vector<PRECORDCORE>{top[0], top[2]}));
    EXPECT_EQ(query(children[0], CMA_PARENT), kNotInContainer);
    // Removed without CMA_FREE the records are still the container's: they can go back in.
    EXPECT_EQ(insert(top[1], 1, top[0]), 3);
    EXPECT_EQ(walk(top[1]), std::vector<PRECORDCORE>{}) << "the children stay out";
    PRECORDCORE loose[] = {children[0], children[1]};
    EXPECT_EQ(send_long(CM_FREERECORD, MPFROMP(loose), MPFROMSHORT(2)), TRUE);
    // Freed records are passed on by address only, and the test never reads them again.
    EXPECT_EQ(insert(children[0], 1), 0) << "freed";

    PRECORDCORE first[] = {top[0]};
    // Three records were in, top[1] having gone back without its children, so 2 remain. CMA_FREE
    // frees the record in the same step, and the CM_FREERECORD that follows finds nothing to free.
    EXPECT_EQ(send_long(CM_REMOVERECORD, MPFROMP(first), MPFROM2SHORT(1, CMA_FREE)), 2);
    EXPECT_EQ(insert(top[0], 1), 0) << "freed with CMA_FREE";
    EXPECT_EQ(send_long(CM_FREERECORD, MPFROMP(first), MPFROMSHORT(1)), FALSE);

    EXPECT_EQ(send_long(CM_REMOVERECORD, MPVOID, MPFROM2SHORT(0, CMA_FREE)), 0) << "a count of 0 removes all";
    EXPECT_EQ(query(nullptr, CMA_FIRST), nullptr);
}

// ---- Emphasis ----

struct SelectionCase {
    const char* name;
    ULONG style;
    // Whether selecting a second record deselects the first. With no selection style given, the
    // container behaves as with CCS_SINGLESEL.
    bool keeps_one;
};

TEST_F(Container, SelectingNotifiesAndSingleSelectionKeepsOne) {
    const std::vector<SelectionCase> cases = {
        {"no selection style", 0, true},
        {"CCS_SINGLESEL", CCS_SINGLESEL, true},
        {"CCS_MULTIPLESEL", CCS_MULTIPLESEL, false},
        {"CCS_EXTENDSEL", CCS_EXTENDSEL, false},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.style);
        const std::vector<PRECORDCORE> r = add(3);
        // Only notices from the selecting itself are compared below, so earlier ones go.
        owner_notices.clear();
        EXPECT_EQ(emphasize(r[0], true), TRUE);
        EXPECT_EQ(emphasize(r[2], true), TRUE);
        const std::vector<PRECORDCORE> selected =
            c.keeps_one ? std::vector<PRECORDCORE>{r[2]} : std::vector<PRECORDCORE>{r[0], r[2]};
        EXPECT_EQ(with_emphasis(CRA_SELECTED), selected);
        std::vector<std::pair<PRECORDCORE, ULONG>> notices;
        for (const Notice& n : owner_notices) {
            EXPECT_EQ(n.code, CN_EMPHASIS);
            notices.emplace_back(n.record, n.detail);
        }
        // The order counts. With single selection the list is r[0] selected, r[0] deselected, r[2]
        // selected; with the other styles it is r[0], r[2]. The mask says which bit changed, not
        // its new state, so selecting and deselecting give equal entries.
        std::vector<std::pair<PRECORDCORE, ULONG>> expected = {{r[0], CRA_SELECTED}};
        if (c.keeps_one) expected.emplace_back(r[0], CRA_SELECTED);  // deselected by the second
        expected.emplace_back(r[2], CRA_SELECTED);
        EXPECT_EQ(notices, expected);
        owner_notices.clear();
        EXPECT_EQ(emphasize(r[2], true), TRUE);
        EXPECT_TRUE(owner_notices.empty()) << "no change, no notice";
        WinDestroyWindow(cnr);
    }
}

TEST_F(Container, OneRecordAtMostIsCursored) {
    make(CCS_MULTIPLESEL);
    const std::vector<PRECORDCORE> r = add(3);
    emphasize(r[0], true, CRA_CURSORED);
    // Two bits are set in one call. The cursor leaves r[0] even with multiple selection, as that
    // style frees the selection but not the cursor.
    emphasize(r[1], true, CRA_CURSORED | CRA_SELECTED);
    EXPECT_EQ(with_emphasis(CRA_CURSORED), std::vector<PRECORDCORE>{r[1]});
    EXPECT_EQ(with_emphasis(CRA_CURSORED | CRA_SELECTED), std::vector<PRECORDCORE>{r[1]});
    EXPECT_EQ(r[0]->flRecordAttr & CRA_CURSORED, 0u);
}

// ---- Settings ----

TEST_F(Container, CnrInfoCopiesAsManyBytesAsAskedAndSetsTheNamedFields) {
    make();
    add(2);
    CNRINFO part;
    // The fill pattern shows how far the container writes: the byte right behind the first ULONG
    // must still hold it. cb gives the full structure size even when only that field is copied.
    std::memset(&part, 0xAB, sizeof part);
    EXPECT_EQ(send_long(CM_QUERYCNRINFO, MPFROMP(&part), MPFROMLONG(sizeof(ULONG))),
              static_cast<LONG>(sizeof(ULONG)));
    EXPECT_EQ(part.cb, sizeof(CNRINFO));
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&part)[sizeof(ULONG)], 0xAB)
        << "nothing past the asked bytes";
    CNRINFO whole{};
    // More bytes are asked for than the structure has; the answer is cut to its size, so nothing
    // is written past whole.
    EXPECT_EQ(send_long(CM_QUERYCNRINFO, MPFROMP(&whole), MPFROMLONG(4096)),
              static_cast<LONG>(sizeof(CNRINFO)));
    EXPECT_EQ(whole.cRecords, 2u);
    EXPECT_EQ(whole.flWindowAttr & (CV_ICON | CV_NAME | CV_TEXT | CV_TREE), CV_ICON);

    char title[] = "Records";
    // Five fields are changed but the first call names only three. The indent and the line width
    // must keep their old values until the second call names them.
    CNRINFO wanted = whole;
    wanted.flWindowAttr = CV_TREE | CA_TREELINE | CA_CONTAINERTITLE;
    wanted.pszCnrTitle = title;
    wanted.cyLineSpacing = 9;
    wanted.cxTreeIndent = 30;
    wanted.cxTreeLine = 3;
    EXPECT_EQ(send_long(CM_SETCNRINFO, MPFROMP(&wanted),
                        MPFROMLONG(CMA_FLWINDOWATTR | CMA_CNRTITLE | CMA_LINESPACING)),
              TRUE);
    CNRINFO now = info();
    EXPECT_EQ(now.flWindowAttr, wanted.flWindowAttr);
    // Pointers are compared here, not text: the container hands back the very pointer it was
    // given.
    EXPECT_EQ(now.pszCnrTitle, title);
    EXPECT_EQ(now.cyLineSpacing, 9);
    EXPECT_EQ(now.cxTreeIndent, whole.cxTreeIndent) << "not named";
    EXPECT_EQ(now.cxTreeLine, whole.cxTreeLine) << "not named";
    send(CM_SETCNRINFO, MPFROMP(&wanted), MPFROMLONG(CMA_CXTREEINDENT | CMA_CXTREELINE));
    now = info();
    EXPECT_EQ(now.cxTreeIndent, 30);
    EXPECT_EQ(now.cxTreeLine, 3);
    EXPECT_EQ(send_long(CM_SETCNRINFO, MPVOID, MPFROMLONG(CMA_FLWINDOWATTR)), FALSE);
    EXPECT_EQ(send_long(CM_QUERYCNRINFO, MPVOID, MPFROMLONG(sizeof whole)), 0);
}

// ---- Views ----

TEST_F(Container, EachViewPlacesTheRecordsItsOwnWay) {
    make(0, 300, 200);
    const std::vector<PRECORDCORE> r = add(3);
    show();
    const Box icon_a = drawn_at(r[0]), icon_b = drawn_at(r[1]);
    ASSERT_FALSE(icon_a.empty());
    EXPECT_EQ(icon_a.y0, icon_b.y0) << "the icon view puts them in a row";
    EXPECT_GT(icon_b.x0, icon_a.x1);

    set_view(CV_TEXT);
    const Box text_a = drawn_at(r[0]), text_b = drawn_at(r[1]);
    EXPECT_EQ(text_a.x0, text_b.x0) << "the text view puts them in a column";
    // Desktop coordinates grow upwards, so a record lower on the screen has the smaller y. The top
    // edge of b below the bottom edge of a means that the two lines do not overlap.
    EXPECT_LT(text_b.y1, text_a.y0);
    EXPECT_GT(text_a.y0, icon_a.y0) << "no icon above the text";

    set_view(CV_NAME);
    const Box name_a = drawn_at(r[0]);
    // 16 is the width of a mini icon; the text has to start further right than that, compared with
    // the text view.
    EXPECT_GT(name_a.x0, text_a.x0 + 16) << "the mini icon comes first";
    EXPECT_EQ(name_a.x0, drawn_at(r[1]).x0);

    set_view(CV_DETAIL);
    EXPECT_EQ(drawn_at(r[0]).x0, text_a.x0) << "the details view shows as the text view";
}

TEST_F(Container, IconRowsWrapAndFlowedColumnsFlow) {
    make(0, 140, 120);
    const std::vector<PRECORDCORE> r = add(8);
    show();
    const Box first = drawn_at(r[0]);
    // Index 3 lies in the second row whether two or three icons fit: the rows start at 0, 2, 4 or
    // at 0, 3, 6.
    const Box second_row = drawn_at(r[3]);  // two or three icons fit in a row
    ASSERT_FALSE(second_row.empty());
    EXPECT_LT(second_row.y1, first.y0) << "a narrow container wraps its icon rows";

    set_view(CV_TEXT);
    EXPECT_TRUE(drawn_at(r[7]).empty()) << "without CV_FLOW one column, past the bottom";
    set_view(CV_TEXT | CV_FLOW);
    const Box flowed = drawn_at(r[7]);
    ASSERT_FALSE(flowed.empty());
    EXPECT_GT(flowed.x0, drawn_at(r[0]).x1) << "flowed into a second column";
}

TEST_F(Container, MiniIconsAreHalfTheSize) {
    pm::core::PointerImage image;
    image.cx = image.cy = 32;
    // Every pixel is solid red, so the box of red on the screen is exactly the size at which the
    // icon is drawn.
    image.pixels.assign(32 * 32, pm::core::PointerPixel::kColour);
    image.colours.assign(32 * 32, 0xFF0000);
    const HPOINTER red = pm::core::create_pointer(image);
    ASSERT_NE(red, NULLHANDLE);
    make();
    const std::vector<PRECORDCORE> r = add(1);
    r[0]->hptrIcon = red;
    const auto red_box = [&] {
        show();
        return test_support::pixels_box(test_support::desktop_rect(cnr),
                                        [](std::uint32_t pixel) { return pixel == 0xFF0000u; });
    };
    const Box large = red_box();
    EXPECT_EQ(large.x1 - large.x0, 32);
    EXPECT_EQ(large.y1 - large.y0, 32);
    for (ULONG view : {CV_NAME, CV_ICON | CV_MINI, CV_TREE}) {
        SCOPED_TRACE(view);
        set_view(view);
        const Box mini = red_box();
        EXPECT_EQ(mini.x1 - mini.x0, 16);
        EXPECT_EQ(mini.y1 - mini.y0, 16);
    }
    // The record still refers to the pointer, so the container goes first and the pointer after
    // it.
    WinDestroyWindow(cnr);
    WinDestroyPointer(red);
}

TEST_F(Container, SelectedRecordsAreHighlightedAndTheCursorFramedWithTheFocus) {
    make(0, 300, 200, false);
    const std::vector<PRECORDCORE> r = add(2);
    set_view(CV_TEXT);
    show();
    EXPECT_TRUE(hilite_box().empty());
    const RECTL area = test_support::desktop_rect(cnr);
    EXPECT_EQ(test_support::screen_pixel(area.xLeft + 40, area.yTop - 60), rgb(SYSCLR_ENTRYFIELD))
        << "white field";
    EXPECT_EQ(test_support::screen_pixel(area.xLeft, area.yTop - 60), rgb(SYSCLR_BUTTONDARK))
        << "sunken border";
    emphasize(r[1], true);
    show();
    const Box box = hilite_box();
    ASSERT_FALSE(box.empty());
    // The text is drawn in the highlight foreground on the highlight background.
    const ULONG text = rgb(SYSCLR_HILITEFOREGROUND);
    EXPECT_FALSE(test_support::pixels_box(RECTL{box.x0, box.y0, box.x1, box.y1}, [text](std::uint32_t pixel) {
                     return pixel == text;
                 }).empty());

    // The cursored record gets a dotted frame, drawn only while the container has the focus.
    emphasize(r[0], true, CRA_CURSORED);
    // drawn_at leaves r[0] cursored but not selected, so the frame is then looked for on the plain
    // field and not on the highlight.
    const Box below_a = drawn_at(r[0]);
    const auto frame_pixels = [&] {  // along the left edge of the text's box, where no text is
        show();
        const ULONG black = rgb(SYSCLR_WINDOWTEXT);
        // A strip one pixel wide is enough to find dots of the frame and keeps the record's own
        // black letters out of the search.
        return test_support::pixels_box(RECTL{below_a.x0, below_a.y0, below_a.x0 + 1, below_a.y1},
                                        [black](std::uint32_t pixel) { return pixel == black; });
    };
    EXPECT_TRUE(frame_pixels().empty());
    WinSetFocus(HWND_DESKTOP, cnr);
    EXPECT_FALSE(frame_pixels().empty());
}

TEST_F(Container, TitleStandsAboveTheRecords) {
    make();
    const std::vector<PRECORDCORE> r = add(1);
    set_view(CV_TEXT);
    const Box plain = drawn_at(r[0]);
    char title[] = "Title";
    CNRINFO ci = info();
    ci.pszCnrTitle = title;
    ci.flWindowAttr = CV_TEXT | CA_CONTAINERTITLE | CA_TITLESEPARATOR;
    send(CM_SETCNRINFO, MPFROMP(&ci), MPFROMLONG(CMA_CNRTITLE | CMA_FLWINDOWATTR));
    const Box titled = drawn_at(r[0]);
    EXPECT_LT(titled.y1, plain.y1);
    const RECTL area = test_support::desktop_rect(cnr);
    const ULONG line = rgb(SYSCLR_BUTTONDARK);
    // One column of pixels from the top of the record's text up to the inside of the border. It
    // crosses the separator once, so the height of the box found is the line's thickness.
    const Box separator =
        test_support::pixels_box(RECTL{area.xLeft + 40, titled.y1, area.xLeft + 41, area.yTop - 2},
                                 [line](std::uint32_t pixel) { return pixel == line; });
    EXPECT_EQ(separator.y1 - separator.y0, 1) << "one separator line between the title and the records";
}

// ---- The tree ----

TEST_F(Container, ExpandBoxShowsAndHidesTheChildren) {
    make();
    const std::vector<PRECORDCORE> top = add(2);
    const std::vector<PRECORDCORE> children = add(2, top[0]);
    set_view(CV_TREE | CA_TREELINE);
    EXPECT_TRUE(drawn_at(children[0]).empty()) << "collapsed at first";
    const Box parent = drawn_at(top[0]);
    const Box second = drawn_at(top[1]);
    // The expand box lies left of the parent's text, at its height.
    click(POINTL{parent.x0 - 16 - 3 - 8, middle(parent).y});
    EXPECT_NE(top[0]->flRecordAttr & CRA_EXPANDED, 0u);
    EXPECT_EQ(top[0]->flRecordAttr & CRA_COLLAPSED, 0u);
    const Box child = drawn_at(children[0]);
    ASSERT_FALSE(child.empty());
    EXPECT_GT(child.x0, parent.x0) << "indented";
    EXPECT_LT(child.y1, parent.y0);
    // The children take up lines between the two top-level records, so the second now lies
    // entirely below where it was.
    EXPECT_LT(drawn_at(top[1]).y1, second.y0) << "the next top-level record moved down";
    EXPECT_TRUE(with_emphasis(CRA_SELECTED).empty()) << "the expand box does not select";
    // The parent has not moved, so the same spot hits the box again: 27 pixels left of the text,
    // 16 of them for the mini icon. The clock has not been advanced, so a quick second click must
    // still collapse the record.
    click(POINTL{parent.x0 - 16 - 3 - 8, middle(parent).y});
    EXPECT_NE(top[0]->flRecordAttr & CRA_COLLAPSED, 0u);
    EXPECT_TRUE(drawn_at(children[0]).empty());
}

// ---- Mouse and keyboard ----

TEST_F(Container, ClicksSelectCursorAndOpen) {
    make();
    const std::vector<PRECORDCORE> r = add(3);
    set_view(CV_TEXT);
    const Box a = drawn_at(r[0]), b = drawn_at(r[1]);
    click(middle(a));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), cnr) << "a click takes the focus";
    EXPECT_EQ(with_emphasis(CRA_SELECTED), std::vector<PRECORDCORE>{r[0]});
    EXPECT_EQ(with_emphasis(CRA_CURSORED), std::vector<PRECORDCORE>{r[0]});
    // The drawn_at calls above emptied the list, so its first entry comes from this click: the
    // focus arrives before the emphasis changes.
    EXPECT_EQ(codes().front(), CN_SETFOCUS);
    EXPECT_EQ(codes().back(), CN_EMPHASIS);
    Clock::advance(std::chrono::seconds(2));
    click(middle(b));
    EXPECT_EQ(with_emphasis(CRA_SELECTED), std::vector<PRECORDCORE>{r[1]});
    owner_notices.clear();
    click(middle(b));  // the second click of a double click
    ASSERT_FALSE(owner_notices.empty());
    EXPECT_EQ(owner_notices.back().code, CN_ENTER);
    EXPECT_EQ(owner_notices.back().record, r[1]);
    // FALSE means that the mouse opened the record; the Enter key reports TRUE.
    EXPECT_EQ(owner_notices.back().detail, static_cast<ULONG>(FALSE));
    Clock::advance(std::chrono::seconds(2));
    const RECTL area = test_support::desktop_rect(cnr);
    // A point near the bottom of the field, below the three lines of text.
    click(POINTL{area.xLeft + 150, area.yBottom + 20});
    EXPECT_TRUE(with_emphasis(CRA_SELECTED).empty()) << "empty space deselects";
}

TEST_F(Container, CtrlClickTogglesWhereSelectionIsNotSingle) {
    for (ULONG style : {CCS_MULTIPLESEL, CCS_EXTENDSEL}) {
        SCOPED_TRACE(style);
        make(style);
        const std::vector<PRECORDCORE> r = add(3);
        set_view(CV_TEXT);
        const Box a = drawn_at(r[0]), c = drawn_at(r[2]);
        click(middle(a));
        Clock::advance(std::chrono::seconds(2));
        click(middle(c), true);
        EXPECT_EQ(with_emphasis(CRA_SELECTED), (std::vector<PRECORDCORE>{r[0], r[2]}));
        Clock::advance(std::chrono::seconds(2));
        click(middle(a), true);
        EXPECT_EQ(with_emphasis(CRA_SELECTED), std::vector<PRECORDCORE>{r[2]});
        // The next round's first click lands at about the same spot, and without the pause it
        // could count as a double click.
        Clock::advance(std::chrono::seconds(2));
        WinDestroyWindow(cnr);
    }
}

TEST_F(Container, KeysMoveTheCursorThroughTheView) {
    make(0, 200, 200);
    const std::vector<PRECORDCORE> r = add(6);
    set_view(CV_TEXT);
    WinSetFocus(HWND_DESKTOP, cnr);
    EXPECT_EQ(with_emphasis(CRA_CURSORED), std::vector<PRECORDCORE>{r[0]}) << "the focus cursors the first";
    struct Step {
        USHORT key;
        int cursor;
    };
    // The repeated keys test the ends: Down on record 5, the last, and Up on record 0 leave the
    // cursor where it is instead of wrapping round.
    for (const Step& step : std::vector<Step>{
             {VK_DOWN, 1}, {VK_DOWN, 2}, {VK_UP, 1}, {VK_END, 5}, {VK_DOWN, 5}, {VK_HOME, 0}, {VK_UP, 0}}) {
        SCOPED_TRACE(step.key);
        key(step.key);
        const std::vector<PRECORDCORE> cursored{r[static_cast<std::size_t>(step.cursor)]};
        EXPECT_EQ(with_emphasis(CRA_CURSORED), cursored);
        EXPECT_EQ(with_emphasis(CRA_SELECTED), cursored) << "single selection follows the cursor";
    }
    owner_notices.clear();
    key(VK_ENTER);
    // The whole list is compared, so Enter must send exactly one notice and leave the emphasis
    // alone.
    ASSERT_EQ(codes(), std::vector<USHORT>{CN_ENTER});
    EXPECT_EQ(owner_notices[0].record, r[0]);
    EXPECT_EQ(owner_notices[0].detail, static_cast<ULONG>(TRUE));

    // In the icon view's rows, up and down go to the row above and below.
    set_view(CV_ICON);
    key(VK_RIGHT);
    EXPECT_EQ(with_emphasis(CRA_CURSORED), std::vector<PRECORDCORE>{r[1]});
    const Box here = drawn_at(r[1]);
    key(VK_DOWN);
    const std::vector<PRECORDCORE> below = with_emphasis(CRA_CURSORED);
    ASSERT_EQ(below.size(), 1u);
    EXPECT_NE(below[0], r[2]) << "not simply the next record";
    EXPECT_LT(drawn_at(below[0]).y1, here.y0);
}

TEST_F(Container, SpaceTogglesTheCursoredRecordInMultipleSelection) {
    make(CCS_MULTIPLESEL);
    const std::vector<PRECORDCORE> r = add(3);
    set_view(CV_NAME);
    WinSetFocus(HWND_DESKTOP, cnr);
    // The focus has put the cursor on r[0], so one Down brings it to r[1]. With multiple selection
    // the keys move only the cursor, and Space changes only the record under it.
    key(VK_DOWN);
    EXPECT_TRUE(with_emphasis(CRA_SELECTED).empty()) << "the cursor moves alone";
    key(VK_SPACE);
    EXPECT_EQ(with_emphasis(CRA_SELECTED), std::vector<PRECORDCORE>{r[1]});
    key(VK_DOWN);
    key(VK_SPACE);
    EXPECT_EQ(with_emphasis(CRA_SELECTED), (std::vector<PRECORDCORE>{r[1], r[2]}));
    key(VK_SPACE);
    EXPECT_EQ(with_emphasis(CRA_SELECTED), std::vector<PRECORDCORE>{r[1]});
}

TEST_F(Container, ScrollsToShowTheCursor) {
    make(0, 200, 100);
    const std::vector<PRECORDCORE> r = add(20);
    set_view(CV_TEXT);
    show();
    const HWND bar = WinWindowFromID(cnr, FID_VERTSCROLL);
    ASSERT_NE(bar, NULLHANDLE);
    // The high word of the range is the last scroll position; above 0 it means there is something
    // to scroll to.
    EXPECT_GT(SHORT2FROMMR(WinSendMsg(bar, SBM_QUERYRANGE, MPVOID, MPVOID)), 0) << "records past the bottom";
    EXPECT_TRUE(drawn_at(r[19]).empty());
    WinSetFocus(HWND_DESKTOP, cnr);
    key(VK_END);
    show();
    // End has also selected the last record, as single selection follows the cursor. Its highlight
    // can therefore be measured directly, and a box that is not empty shows that it was scrolled
    // into view.
    const Box last = hilite_box();
    ASSERT_FALSE(last.empty());
    const RECTL area = test_support::desktop_rect(cnr);
    EXPECT_GE(last.y0, area.yBottom + 2);
    EXPECT_GT(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, MPVOID, MPVOID)), 0);
    key(VK_HOME);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, MPVOID, MPVOID)), 0);
}

}  // namespace
