// Presentation parameters: setting and removing them, inheritance along the owner chain, the
// two-attribute query and its colour-index flags, truncation, WM_PRESPARAMCHANGED, the blocks
// given to WinCreateWindow, and handle checking.
#include "core/pres_params.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "gfx/colors.h"
#include "support/current_tid.h"
#include "support/platform_fixture.h"
#include "support/ui_thread.h"

namespace {

using test_support::current_tid;
using test_support::PlatformTest;
using test_support::UiThread;

// Sets, queries and removes presentation parameters through the Win calls and the core helpers,
// and checks what each window then sees. Tests build owner chains from windows of one recording
// class, store values on some of them and ask from others. The class's window procedure runs on
// the thread of the window concerned and writes what it saw into globals that SetUp empties, so a
// test does its set-up, clears the notices where needed, makes the change and then compares.
// Creation blocks, well formed or broken, come from one builder whose lengths and counts can be
// forced.
constexpr PCSZ kRecording = "PresParamTest.Recording";

// LONG copies of the SYSCLR_ indexes, so that comparisons and the std::optional<LONG> fields below
// use the same type as the values the queries store.
constexpr LONG kSysclrWindow = SYSCLR_WINDOW;
constexpr LONG kSysclrWindowText = SYSCLR_WINDOWTEXT;
constexpr LONG kSysclrDialogBackground = SYSCLR_DIALOGBACKGROUND;

// One WM_PRESPARAMCHANGED as it arrived: the window, the id from mp1 and the thread the window
// procedure ran on. Equality covers all three, so comparing two lists checks order and thread as
// well as the windows.
struct Notice {
    HWND hwnd;
    ULONG id;
    TID tid;
    bool operator==(const Notice&) const = default;
};

// WM_PRESPARAMCHANGED as the recording windows got it, from any thread; the lock also guards
// g_seen_at_create.
std::mutex g_notices_lock;
std::vector<Notice> g_notices;

// What each recording window's WM_CREATE found: its background index and its font.
struct SeenAtCreate {
    // Bytes the query copied. 0 means that no background index was found, which background alone
    // could not tell from a stored 0.
    ULONG background_bytes = 0;
    LONG background = 0;
    std::string font;
};
std::map<HWND, SeenAtCreate> g_seen_at_create;

// Gives out a copy made under the lock, so the comparison in a test does not hold up a window
// procedure on another thread.
std::vector<Notice> notices() {
    std::lock_guard guard(g_notices_lock);
    return g_notices;
}

// Notes what the two messages carry and leaves the rest to WinDefWindowProc. In WM_CREATE both
// queries are made before the lock is taken, so it is held just for the write to the map;
// returning FALSE lets the creation go on.
MRESULT recording_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE: {
            SeenAtCreate seen;
            // With QPF_NOINHERIT an owner's value cannot stand in for the window's own, so a hit
            // here means the parameter was already on the window when WM_CREATE came.
            seen.background_bytes =
                WinQueryPresParam(hwnd, PP_BACKGROUNDCOLORINDEX, 0, nullptr, sizeof seen.background,
                                  &seen.background, QPF_NOINHERIT);
            seen.font = pm::core::font_name_size(hwnd);
            std::lock_guard guard(g_notices_lock);
            g_seen_at_create[hwnd] = seen;
            return MRFROMLONG(FALSE);
        }
        case WM_PRESPARAMCHANGED: {
            std::lock_guard guard(g_notices_lock);
            g_notices.push_back({hwnd, LONGFROMMP(mp1), current_tid()});
            return nullptr;
        }
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

BOOL set_long(HWND hwnd, ULONG id, LONG value) { return WinSetPresParam(hwnd, id, sizeof value, &value); }

// Sends size + 1 bytes so that the terminating zero is stored with the text: "8.Helv" goes in as 7
// bytes. The local copy provides the writable pointer the call takes.
BOOL set_text(HWND hwnd, ULONG id, const std::string& text) {
    std::string value = text;
    return WinSetPresParam(hwnd, id, static_cast<ULONG>(value.size() + 1), value.data());
}

// The result of one query. Read copied first: 0 means nothing was found, and a value of 0 alone
// does not say so.
struct Answer {
    ULONG copied = 0;
    ULONG found_id = 0;
    LONG value = 0;
};

// The buffer is one LONG, so a longer stored value would come back cut to its first four bytes. An
// id of 0 leaves that half of the query out.
Answer query_long(HWND hwnd, ULONG id1, ULONG id2, ULONG fs = 0) {
    Answer answer;
    answer.copied =
        WinQueryPresParam(hwnd, id1, id2, &answer.found_id, sizeof answer.value, &answer.value, fs);
    return answer;
}

// A PRESPARAMS block: the count, then the entries' bytes.
class Block {
  public:
    // The consistent form, where cb is the number of bytes given. An entry with a LONG takes 4
    // bytes of id, 4 of cb and 4 of value, which gives the 12 that the block tests count in.
    Block& add(ULONG id, const std::vector<unsigned char>& value) {
        return add(id, static_cast<ULONG>(value.size()), value);
    }
    // An entry whose cb field says cb, followed by the bytes given (which may be fewer).
    Block& add(ULONG id, ULONG cb, const std::vector<unsigned char>& value) {
        put(id);
        put(cb);
        entries_.insert(entries_.end(), value.begin(), value.end());
        return *this;
    }
    Block& add_long(ULONG id, LONG value) { return add(id, bytes_of(value)); }
    Block& add_text(ULONG id, const std::string& text) {
        return add(id, std::vector<unsigned char>(text.c_str(), text.c_str() + text.size() + 1));
    }
    // Appends bytes without writing a header for them, which is how a block can end in the middle
    // of an entry header.
    Block& raw(std::vector<unsigned char> bytes) {
        entries_.insert(entries_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // The whole block, exactly as long as its count says (unless a count is forced).
    std::vector<unsigned char> bytes(std::optional<ULONG> count = std::nullopt) const {
        // A count forced below the real length cuts the bytes too, while one forced above it
        // leaves them as they are. With a single 12-byte entry, bytes(5) gives a count of 5 and a
        // block of 4 + 5 = 9 bytes.
        const ULONG cb = count.value_or(static_cast<ULONG>(entries_.size()));
        const std::size_t kept = std::min<std::size_t>(cb, entries_.size());
        std::vector<unsigned char> block(sizeof cb + kept);
        std::memcpy(block.data(), &cb, sizeof cb);
        // data() of an empty vector may be null, and memcpy does not allow a null pointer even for
        // a length of 0.
        if (kept != 0) std::memcpy(block.data() + sizeof cb, entries_.data(), kept);
        return block;
    }
    // The bytes as they lie in memory, so an entry made here holds the same bytes that set_long
    // passes for the same value.
    static std::vector<unsigned char> bytes_of(LONG value) {
        std::vector<unsigned char> bytes(sizeof value);
        std::memcpy(bytes.data(), &value, sizeof value);
        return bytes;
    }

  private:
    // The cast to LONG keeps the bit pattern, so 0xFFFFFFFF still goes in as four bytes of 0xFF.
    void put(ULONG value) {
        const auto b = bytes_of(static_cast<LONG>(value));
        entries_.insert(entries_.end(), b.begin(), b.end());
    }
    std::vector<unsigned char> entries_;
};

class PresParamTest : public PlatformTest {
  protected:
    void SetUp() override {
        {
            // The globals outlive a single test, so leftovers are dropped before a window of this
            // test can add to them. The inner scope gives the lock back before the rest of the
            // set-up runs.
            std::lock_guard guard(g_notices_lock);
            g_notices.clear();
            g_seen_at_create.clear();
        }
        // A fatal failure inside the base SetUp returns from that function alone. The macro makes
        // this one return too, so the class is not registered on a platform that did not come up.
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        ASSERT_TRUE(WinRegisterClass(hab, kRecording, recording_proc, 0, 0));
    }

    // A top-level window owned by owner.
    HWND top(HWND owner = NULLHANDLE) {
        // The parent is the desktop whatever the owner is, so a value that reaches the window came
        // along the owner link. Failure is reported with EXPECT because ASSERT needs a function
        // that returns void.
        const HWND hwnd = create_window(HWND_DESKTOP, kRecording, 0, HWND_TOP, owner);
        EXPECT_NE(hwnd, NULLHANDLE);
        return hwnd;
    }

    HWND create_with(const std::vector<unsigned char>& block) {
        // The block travels as a bare pointer without a length, so the count in its first four
        // bytes is what tells the call where the entries end. The cast is there because the
        // parameter is not const.
        return track(WinCreateWindow(HWND_DESKTOP, kRecording, "", 0, 0, 0, 10, 10, NULLHANDLE, HWND_TOP, 0,
                                     nullptr, const_cast<unsigned char*>(block.data())));
    }

    // Call this right before the change under test; the set_long calls that prepare a test cause
    // notices of their own.
    void clear_notices() {
        std::lock_guard guard(g_notices_lock);
        g_notices.clear();
    }
};

// --- Inheritance -------------------------------------------------------------------------------

// Windows of the owner chain c -> b -> a; d is a child of a that nobody owns; e is owned by the
// desktop.
enum Who { A, B, C, D, E, Desktop };

TEST_F(PresParamTest, InheritsAlongTheOwnerChainOnly) {
    struct Case {
        const char* what;
        std::vector<std::pair<Who, LONG>> set;  // PP_FOREGROUNDCOLOR values
        Who asked;
        ULONG fs;
        // Empty when the query must find nothing, which the test reads from a copied count of 0.
        std::optional<LONG> expected;
    };
    const std::vector<Case> cases = {
        {"the owner's owner's value reaches the window", {{A, 10}}, C, 0, 10},
        {"the nearer owner's value wins", {{A, 10}, {B, 20}}, C, 0, 20},
        {"the window's own value wins", {{A, 10}, {B, 20}, {C, 30}}, C, 0, 30},
        {"QPF_NOINHERIT ignores the owners", {{A, 10}, {B, 20}}, C, QPF_NOINHERIT, std::nullopt},
        {"QPF_NOINHERIT still finds the window's own", {{A, 10}, {C, 30}}, C, QPF_NOINHERIT, 30},
        {"an owned window's value does not go up", {{C, 30}}, A, 0, std::nullopt},
        {"a child does not inherit from its parent", {{A, 10}}, D, 0, std::nullopt},
        {"the desktop's value is not inherited", {{Desktop, 40}}, E, 0, std::nullopt},
        {"nothing set anywhere", {}, C, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND a = top();
        const HWND b = top(a);
        const HWND cw = top(b);
        const HWND d = create_window(a, kRecording);
        const HWND e = top(HWND_DESKTOP);
        const std::map<Who, HWND> window{{A, a}, {B, b}, {C, cw}, {D, d}, {E, e}, {Desktop, HWND_DESKTOP}};
        for (const auto& [who, value] : c.set)
            ASSERT_TRUE(set_long(window.at(who), PP_FOREGROUNDCOLOR, value));

        const Answer answer = query_long(window.at(c.asked), PP_FOREGROUNDCOLOR, 0, c.fs);
        if (c.expected) {
            EXPECT_EQ(answer.copied, sizeof(LONG));
            EXPECT_EQ(answer.found_id, static_cast<ULONG>(PP_FOREGROUNDCOLOR));
            EXPECT_EQ(answer.value, *c.expected);
        } else {
            EXPECT_EQ(answer.copied, 0u);
        }

        // The desktop is not destroyed with the case's windows, so a value left on it would still
        // be there for the cases that follow.
        for (const auto& [who, value] : c.set) WinRemovePresParam(window.at(who), PP_FOREGROUNDCOLOR);
        // Owned windows go before their owners. The window d is not in the list because it is a
        // child of a and goes with it.
        for (const HWND hwnd : {cw, b, a, e}) WinDestroyWindow(hwnd);
    }
}

// Removal takes away the window's own entry and nothing else. With 1 on a and 2 on b, b reads 2,
// then 1 when its own is gone, then nothing when a's is gone too. The second removal on b fails
// although b still inherits a value, because an inherited value is not b's to remove.
TEST_F(PresParamTest, RemovingUncoversTheInheritedValue) {
    const HWND a = top();
    const HWND b = top(a);
    ASSERT_TRUE(set_long(a, PP_BORDERCOLOR, 1));
    ASSERT_TRUE(set_long(b, PP_BORDERCOLOR, 2));
    EXPECT_EQ(query_long(b, PP_BORDERCOLOR, 0).value, 2);

    EXPECT_TRUE(WinRemovePresParam(b, PP_BORDERCOLOR));
    EXPECT_EQ(query_long(b, PP_BORDERCOLOR, 0).value, 1);
    EXPECT_FALSE(WinRemovePresParam(b, PP_BORDERCOLOR)) << "removed already";

    EXPECT_TRUE(WinRemovePresParam(a, PP_BORDERCOLOR));
    EXPECT_EQ(query_long(b, PP_BORDERCOLOR, 0).copied, 0u);
}

TEST_F(PresParamTest, AGoneOwnerEndsTheChain) {
    // A child outlives its owner (only top-level windows go with their owner).
    const HWND owner = top();
    const HWND parent = top();
    // Parent and owner are different windows here, so destroying the owner leaves the child alive
    // with an owner link that leads nowhere.
    const HWND child = create_window(parent, kRecording, 0, HWND_TOP, owner);
    ASSERT_TRUE(set_long(owner, PP_BORDERCOLOR, 1));
    EXPECT_EQ(query_long(child, PP_BORDERCOLOR, 0).value, 1);
    ASSERT_TRUE(WinDestroyWindow(owner));
    ASSERT_TRUE(WinIsWindow(hab, child));
    EXPECT_EQ(query_long(child, PP_BORDERCOLOR, 0).copied, 0u);
    // A window that now takes the owner's place in the table is not the owner.
    const HWND newcomer = top();
    // If the owner were found by its place in the table alone, this 2 would show up in the child.
    ASSERT_TRUE(set_long(newcomer, PP_BORDERCOLOR, 2));
    EXPECT_EQ(query_long(child, PP_BORDERCOLOR, 0).copied, 0u);
}

TEST_F(PresParamTest, SettingAgainReplacesTheValue) {
    const HWND w = top();
    ASSERT_TRUE(set_text(w, PP_FONTNAMESIZE, "10.System Proportional"));
    ASSERT_TRUE(set_text(w, PP_FONTNAMESIZE, "8.Helv"));
    char buffer[64] = {};
    // The second text is shorter than the first, so a length left over from the first would show:
    // "8.Helv" is six characters and a zero, which makes 7.
    EXPECT_EQ(WinQueryPresParam(w, PP_FONTNAMESIZE, 0, nullptr, sizeof buffer, buffer, 0), 7u);
    EXPECT_STREQ(buffer, "8.Helv");
}

// --- The two-attribute query -------------------------------------------------------------------

TEST_F(PresParamTest, TwoAttributesId1BeforeId2AndNearerBeforeFarther) {
    constexpr ULONG X = PP_FOREGROUNDCOLOR;
    constexpr ULONG Y = PP_BACKGROUNDCOLOR;
    struct Set {
        Who who;
        ULONG id;
        LONG value;
    };
    // The cases describe a walk that asks one window for id1 and then id2 before it goes on to
    // that window's owner, so nearness counts before the order of the ids. With Y = 2 on b and X =
    // 1 on a, asking c for X then Y stops at b and gives Y = 2, without getting as far as a.
    struct Case {
        const char* what;
        std::vector<Set> set;
        ULONG id1, id2, fs;
        ULONG expected_id;  // 0: neither found
        LONG expected_value;
    };
    const std::vector<Case> cases = {
        {"both on the window: id1", {{C, X, 1}, {C, Y, 2}}, X, Y, 0, X, 1},
        {"both on the window, asked the other way: id1", {{C, X, 1}, {C, Y, 2}}, Y, X, 0, Y, 2},
        {"id2 on the window beats id1 on the owner", {{C, Y, 2}, {B, X, 1}}, X, Y, 0, Y, 2},
        {"id2 on the owner beats id1 on the owner's owner", {{B, Y, 2}, {A, X, 1}}, X, Y, 0, Y, 2},
        {"id1 on the owner beats id2 on the owner's owner", {{B, X, 1}, {A, Y, 2}}, X, Y, 0, X, 1},
        {"only id2 asked", {{C, X, 1}, {C, Y, 2}}, 0, Y, 0, Y, 2},
        {"only id1 asked", {{C, X, 1}, {C, Y, 2}}, X, 0, 0, X, 1},
        {"id2 alone, inherited", {{A, Y, 2}}, X, Y, 0, Y, 2},
        {"neither: 0", {{A, PP_BORDERCOLOR, 3}}, X, Y, 0, 0, 0},
        {"neither on the window itself with QPF_NOINHERIT",
         {{B, X, 1}, {B, Y, 2}},
         X,
         Y,
         QPF_NOINHERIT,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND a = top();
        const HWND b = top(a);
        const HWND cw = top(b);
        const std::map<Who, HWND> window{{A, a}, {B, b}, {C, cw}};
        for (const Set& s : c.set) ASSERT_TRUE(set_long(window.at(s.who), s.id, s.value));

        const Answer answer = query_long(cw, c.id1, c.id2, c.fs);
        if (c.expected_id != 0) {
            EXPECT_EQ(answer.copied, sizeof(LONG));
            EXPECT_EQ(answer.found_id, c.expected_id);
            EXPECT_EQ(answer.value, c.expected_value);
        } else {
            EXPECT_EQ(answer.copied, 0u);
        }
        for (const HWND hwnd : {cw, b, a}) WinDestroyWindow(hwnd);
    }
}

// The colour reading the run-time does: a default, then the RGB attribute with flags 0, then the
// index attribute as id2 with QPF_ID1COLORINDEX; every success overrides, and the value is kept
// as the query gives it.
LONG read_colour(HWND hwnd, LONG default_colour, ULONG rgb_id, ULONG index_id) {
    LONG colour = default_colour;
    LONG value = 0;
    if (WinQueryPresParam(hwnd, rgb_id, 0, nullptr, sizeof value, &value, 0) != 0) colour = value;
    // The flag speaks of id1, which is 0 here, so it converts nothing and the index comes back as
    // stored. Putting the index attribute in id1 with this flag would give an RGB value instead.
    if (WinQueryPresParam(hwnd, 0, index_id, nullptr, sizeof value, &value, QPF_ID1COLORINDEX) != 0)
        colour = value;
    return colour;
}

TEST_F(PresParamTest, RgbThenIndexTheLaterSuccessWins) {
    constexpr LONG kRgb = 0x00C0FFEE;
    struct Case {
        const char* what;
        std::optional<LONG> rgb, index;
        bool on_owner;  // set on the owner rather than on the window
    };
    const std::vector<Case> cases = {
        {"neither: the default", std::nullopt, std::nullopt, false},
        {"RGB only", kRgb, std::nullopt, false},
        {"index only", std::nullopt, kSysclrDialogBackground, false},
        {"both: the index", kRgb, kSysclrDialogBackground, false},
        {"both, inherited: the index", kRgb, kSysclrDialogBackground, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND owner = top();
        const HWND w = top(owner);
        const HWND holder = c.on_owner ? owner : w;
        if (c.rgb) {
            ASSERT_TRUE(set_long(holder, PP_BACKGROUNDCOLOR, *c.rgb));
        }
        if (c.index) {
            ASSERT_TRUE(set_long(holder, PP_BACKGROUNDCOLORINDEX, *c.index));
        }

        // The order is the reverse of the reading order in read_colour: there the index is read
        // last and overrides, so here it is preferred first, then the RGB value, then the default.
        const LONG expected = c.index.value_or(c.rgb.value_or(kSysclrWindow));
        EXPECT_EQ(read_colour(w, kSysclrWindow, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX), expected);
        EXPECT_EQ(read_colour(w, kSysclrWindowText, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX),
                  kSysclrWindowText)
            << "the foreground is not set";
        WinDestroyWindow(w);
        WinDestroyWindow(owner);
    }
}

TEST_F(PresParamTest, ColourIndexFlagsConvertOnlyTheirOwnAttribute) {
    constexpr LONG kIndex = kSysclrDialogBackground;
    // The expected RGB value comes from the library's own conversion, so the cases check when a
    // flag converts and not which colour the index stands for.
    const std::optional<ULONG> rgb = pm::gfx::color_index_to_rgb(kIndex);
    ASSERT_TRUE(rgb.has_value());
    const LONG as_rgb = static_cast<LONG>(*rgb);

    const HWND w = top();
    ASSERT_TRUE(set_long(w, PP_BACKGROUNDCOLORINDEX, kIndex));
    // Storing an index that has no colour succeeds. It matters when a query is asked to convert
    // it: the attribute then counts as not found.
    ASSERT_TRUE(set_long(w, PP_FOREGROUNDCOLORINDEX, 1000));  // no colour has this index
    struct Case {
        const char* what;
        ULONG id1, id2, fs;
        ULONG expected_id;  // 0: none found
        LONG expected_value;
    };
    // Each flag is tried with the index in its own position and in the other one. In "id2
    // instead", id1 holds 1000 and cannot be converted, so the search goes on to id2; that one
    // comes back as the plain index because QPF_ID1COLORINDEX does not cover it.
    const std::vector<Case> cases = {
        {"no flag: the index", PP_BACKGROUNDCOLORINDEX, 0, 0, PP_BACKGROUNDCOLORINDEX, kIndex},
        {"QPF_ID1COLORINDEX on id1: RGB", PP_BACKGROUNDCOLORINDEX, 0, QPF_ID1COLORINDEX,
         PP_BACKGROUNDCOLORINDEX, as_rgb},
        {"QPF_ID1COLORINDEX with the index as id2: the index", 0, PP_BACKGROUNDCOLORINDEX, QPF_ID1COLORINDEX,
         PP_BACKGROUNDCOLORINDEX, kIndex},
        {"QPF_ID2COLORINDEX on id2: RGB", 0, PP_BACKGROUNDCOLORINDEX, QPF_ID2COLORINDEX,
         PP_BACKGROUNDCOLORINDEX, as_rgb},
        {"QPF_ID2COLORINDEX with the index as id1: the index", PP_BACKGROUNDCOLORINDEX, PP_BORDERCOLOR,
         QPF_ID2COLORINDEX, PP_BACKGROUNDCOLORINDEX, kIndex},
        {"an unknown index cannot be converted: id2 instead", PP_FOREGROUNDCOLORINDEX,
         PP_BACKGROUNDCOLORINDEX, QPF_ID1COLORINDEX, PP_BACKGROUNDCOLORINDEX, kIndex},
        {"an unknown index cannot be converted: none", PP_FOREGROUNDCOLORINDEX, 0, QPF_ID1COLORINDEX, 0, 0},
        {"an unknown index without the flag: as stored", PP_FOREGROUNDCOLORINDEX, 0, 0,
         PP_FOREGROUNDCOLORINDEX, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer answer = query_long(w, c.id1, c.id2, c.fs);
        if (c.expected_id != 0) {
            EXPECT_EQ(answer.copied, sizeof(LONG));
            EXPECT_EQ(answer.found_id, c.expected_id);
            EXPECT_EQ(answer.value, c.expected_value);
        } else {
            EXPECT_EQ(answer.copied, 0u);
        }
    }
}

TEST_F(PresParamTest, CopiesAtMostTheBufferAndReportsWhatItCopied) {
    const std::string font = "8.Helv";
    const ULONG stored = static_cast<ULONG>(font.size() + 1);
    const HWND w = top();
    ASSERT_TRUE(set_text(w, PP_FONTNAMESIZE, font));
    for (const ULONG cb_buf : {0u, 1u, 3u, stored - 1, stored, stored + 1, 64u}) {
        SCOPED_TRACE(cb_buf);
        // Longer than the largest cb_buf tried and filled with a mark, so a byte written past the
        // expected end shows up. That includes a terminator: with cb_buf = 3 the buffer holds
        // "8.H" followed by marks, as cut text gets no zero of its own.
        std::vector<char> buffer(80, '#');
        ULONG found = 0;
        const ULONG copied = WinQueryPresParam(w, PP_FONTNAMESIZE, 0, &found, cb_buf, buffer.data(), 0);
        // stored is 7, so the lengths tried include 6, 7 and 8, one on each side of an exact fit.
        const ULONG expected = std::min(cb_buf, stored);
        EXPECT_EQ(copied, expected);
        EXPECT_EQ(std::memcmp(buffer.data(), font.c_str(), expected), 0);
        for (std::size_t i = expected; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '#') << "byte " << i;
    }
    EXPECT_EQ(WinQueryPresParam(w, PP_FONTNAMESIZE, 0, nullptr, 0, nullptr, 0), 0u)
        << "no buffer, nothing copied";
}

TEST_F(PresParamTest, FontNameSizeIsTheEffectiveFont) {
    const HWND a = top();
    const HWND b = top(a);
    const HWND c = top(b);
    // With no font set along the chain the helper gives an empty string, as it does for NULLHANDLE
    // at the end.
    EXPECT_EQ(pm::core::font_name_size(c), "");
    ASSERT_TRUE(set_text(a, PP_FONTNAMESIZE, "10.System Proportional"));
    EXPECT_EQ(pm::core::font_name_size(c), "10.System Proportional");
    ASSERT_TRUE(set_text(b, PP_FONTNAMESIZE, "8.Helv"));
    EXPECT_EQ(pm::core::font_name_size(c), "8.Helv");
    EXPECT_EQ(pm::core::font_name_size(a), "10.System Proportional");
    // Nine bytes with no zero at the end. The text has to be bounded by the stored length here,
    // since looking for a terminator would run past the value.
    const char unterminated[] = {'9', '.', 'C', 'o', 'u', 'r', 'i', 'e', 'r'};
    ASSERT_TRUE(WinSetPresParam(c, PP_FONTNAMESIZE, sizeof unterminated, const_cast<char*>(unterminated)));
    EXPECT_EQ(pm::core::font_name_size(c), "9.Courier");
    EXPECT_EQ(pm::core::font_name_size(NULLHANDLE), "");
}

// --- WM_PRESPARAMCHANGED -----------------------------------------------------------------------

TEST_F(PresParamTest, ChangeNoticeReachesTheWindowAndThoseThatInherit) {
    // d -> c -> b -> a along the owner chain; c has its own value; e is a child of a.
    const HWND a = top();
    const HWND b = top(a);
    const HWND c = top(b);
    const HWND d = top(c);
    const HWND e = create_window(a, kRecording);
    // This value on c is what stops a's background from reaching c and d in the steps below. The
    // notices it causes are dropped when the first step clears the list.
    ASSERT_TRUE(set_long(c, PP_BACKGROUNDCOLOR, 3));
    const TID self = current_tid();

    struct Step {
        const char* what;
        // A plain function pointer, which the two lambdas below convert to because they capture
        // nothing.
        BOOL (*change)(HWND, ULONG);
        HWND target;
        ULONG id;
        BOOL result;
        std::vector<HWND> expected;  // in order: the window first, nearer ones before farther
    };
    const auto set = [](HWND hwnd, ULONG id) { return set_long(hwnd, id, 7); };
    const auto remove = [](HWND hwnd, ULONG id) { return WinRemovePresParam(hwnd, id); };
    // The steps share the windows and depend on their order. "Removing from a" succeeds because
    // the first step set the value there, and the step after it fails because the value is then
    // gone. In that removal c still has its own value, so the notice stops at b once more.
    const std::vector<Step> steps = {
        {"set on a: c has its own, so neither c nor d hears", set, a, PP_BACKGROUNDCOLOR, TRUE, {a, b}},
        {"set on c: d inherits from c", set, c, PP_BACKGROUNDCOLOR, TRUE, {c, d}},
        {"another id on a reaches the whole chain", set, a, PP_BORDERCOLOR, TRUE, {a, b, c, d}},
        {"removing from a", remove, a, PP_BACKGROUNDCOLOR, TRUE, {a, b}},
        {"removing what is not there tells nobody", remove, a, PP_BACKGROUNDCOLOR, FALSE, {}},
        {"set on d: nothing inherits from it", set, d, PP_BACKGROUNDCOLOR, TRUE, {d}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        clear_notices();
        EXPECT_EQ(step.change(step.target, step.id), step.result);
        std::vector<Notice> expected;
        // The windows were made by this thread, so each notice must carry its thread id.
        for (const HWND hwnd : step.expected) expected.push_back({hwnd, step.id, self});
        EXPECT_EQ(notices(), expected);
    }
    // The child e stands in none of the expected lists, so it heard nothing when its parent a
    // changed. That it still exists shows the silence was not due to its being gone.
    EXPECT_TRUE(WinIsWindow(hab, e));
}

TEST_F(PresParamTest, ChangeNoticeRunsOnTheReceiversThread) {
    const HWND a = top();
    // Atomic because the lambda writes it on the other thread while this one reads it.
    std::atomic<HWND> owned_elsewhere{NULLHANDLE};
    UiThread ui(kRecording, HWND_DESKTOP, [&] {
        owned_elsewhere =
            WinCreateWindow(HWND_DESKTOP, kRecording, "", 0, 0, 0, 10, 10, a, HWND_TOP, 0, nullptr, nullptr);
    });
    // The other thread answers a send once it is in its loop, after making its window.
    WinSendMsg(ui.hwnd, WM_NULL, MPVOID, MPVOID);
    ASSERT_NE(owned_elsewhere.load(), NULLHANDLE);
    clear_notices();
    ASSERT_TRUE(set_long(a, PP_FOREGROUNDCOLOR, 5));
    // The list is read straight after set_long returns, with no waiting, so the notice to the
    // other thread's window has to be finished by then and not just posted. Each entry names the
    // thread of its own window, the changed window first.
    const std::vector<Notice> expected = {{a, PP_FOREGROUNDCOLOR, current_tid()},
                                          {owned_elsewhere.load(), PP_FOREGROUNDCOLOR, ui.tid}};
    EXPECT_EQ(notices(), expected);
    ui.stop();
}

// --- Presentation parameters given at creation ---------------------------------------------------

TEST_F(PresParamTest, CreationParametersAreThereAtWmCreate) {
    const auto block = Block{}
                           .add_long(PP_BACKGROUNDCOLORINDEX, kSysclrDialogBackground)
                           .add_text(PP_FONTNAMESIZE, "8.Helv")
                           .bytes();
    const HWND w = create_with(block);
    ASSERT_NE(w, NULLHANDLE);
    // WM_CREATE is handled before WinCreateWindow returns, so the entry is there by now; at()
    // throws if it is not.
    const SeenAtCreate& seen = g_seen_at_create.at(w);
    EXPECT_EQ(seen.background_bytes, sizeof(LONG));
    EXPECT_EQ(seen.background, kSysclrDialogBackground);
    EXPECT_EQ(seen.font, "8.Helv");
    EXPECT_TRUE(notices().empty()) << "no WM_PRESPARAMCHANGED for creation parameters";
    // Asked again after creation, the index is still there, so the parameters stay with the window
    // and do not end with WM_CREATE.
    EXPECT_EQ(read_colour(w, kSysclrWindow, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX),
              kSysclrDialogBackground);
}

// Entries applied from each block: (id, LONG value).
struct BlockCase {
    const char* what;
    std::vector<unsigned char> block;
    // What the window must hold afterwards. The test asks for ids 1 and 3, and one that is missing
    // from this list must not be found.
    std::vector<std::pair<ULONG, LONG>> applied;
};

// The cases follow one rule: an entry counts if its 8-byte header and its cb bytes lie within the
// block's count, and the walk ends at the first that does not fit. In "hides the rest" the count
// is 12 + 12 = 24; after the first header 16 bytes are left, fewer than the 20 claimed, so the
// sound entry for id 3 is not reached. An entry of 0 bytes does fit, so it is passed over and the
// walk goes on.
std::vector<BlockCase> block_cases() {
    // The body of the entries that claim too much: four bytes are there while cb says 8, 20 or
    // 0xFFFFFFFF.
    const auto four = Block::bytes_of(0x11223344);
    // The 0xFFFFFFFF entry is the overflow case. Added to the 8 bytes of its header in 32 bits it
    // wraps to 7, which would seem to fit, so the length has to be compared with the bytes that
    // are left.
    return {
        {"well formed", Block{}.add_long(1, 10).add_long(3, 30).bytes(), {{1, 10}, {3, 30}}},
        {"the second entry runs past the block", Block{}.add_long(1, 10).add(3, 8, four).bytes(), {{1, 10}}},
        {"the first entry runs past the block", Block{}.add(1, 8, four).bytes(), {}},
        {"an entry past the block hides the rest", Block{}.add(1, 20, four).add_long(3, 30).bytes(), {}},
        {"an entry of 0xFFFFFFFF bytes",
         Block{}.add_long(1, 10).add(3, 0xFFFFFFFFu, four).bytes(),
         {{1, 10}}},
        {"half an entry header at the end", Block{}.add_long(1, 10).raw({3, 0, 0, 0}).bytes(), {{1, 10}}},
        {"a count shorter than the first entry header", Block{}.add_long(1, 10).bytes(5), {}},
        {"an empty block", Block{}.bytes(), {}},
        {"an entry without bytes is skipped", Block{}.add(1, {}).add_long(3, 30).bytes(), {{3, 30}}},
        {"the later of two entries with one id", Block{}.add_long(1, 10).add_long(1, 11).bytes(), {{1, 11}}},
    };
}

TEST_F(PresParamTest, CreationBlocksApplyOnlyTheEntriesThatFit) {
    for (const BlockCase& c : block_cases()) {
        SCOPED_TRACE(c.what);
        const HWND w = create_with(c.block);
        // A broken block does not make the creation fail; the window comes up with the entries
        // that could be read.
        ASSERT_NE(w, NULLHANDLE);
        for (const ULONG id : {1u, 3u}) {
            std::optional<LONG> expected;
            for (const auto& [applied_id, value] : c.applied) {
                if (applied_id == id) expected = value;
            }
            const Answer answer = query_long(w, id, 0);
            SCOPED_TRACE(id);
            if (expected) {
                EXPECT_EQ(answer.copied, sizeof(LONG));
                EXPECT_EQ(answer.value, *expected);
            } else {
                EXPECT_EQ(answer.copied, 0u);
            }
        }
        WinDestroyWindow(w);
    }
    // Nothing clears the list between the cases, so this one check covers the creations of the
    // whole loop.
    EXPECT_TRUE(notices().empty());
}

TEST(PresParamBlock, ReadsNothingOutsideTheBytesGiven) {
    // A count that promises more than there is: the walk stops at the bytes given.
    const auto full = Block{}.add_long(1, 10).add_long(3, 30).bytes();
    // The full block is 4 + 12 + 12 = 28 bytes and its count says 24. From size 4 on the cut still
    // carries that count, so it promises more than the span holds until the last size.
    for (std::size_t size = 0; size <= full.size(); ++size) {
        SCOPED_TRACE(size);
        // The cut is copied into a vector of its own, so the bytes after it are not simply the
        // rest of the full block.
        const std::vector<unsigned char> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
        const auto params = pm::core::read_pres_params(std::span<const unsigned char>(cut));
        // Up to 15 bytes no entry is whole, from 16 to 27 one is, and at 28 both are.
        const std::size_t entries = size >= 4 + 2 * 12 ? 2 : size >= 4 + 12 ? 1 : 0;
        // Fatal, because the loop below indexes params up to the expected number.
        ASSERT_EQ(params.size(), entries);
        for (std::size_t i = 0; i < entries; ++i) {
            EXPECT_EQ(params[i].id, i == 0 ? 1u : 3u);
            EXPECT_EQ(params[i].value, Block::bytes_of(i == 0 ? 10 : 30));
        }
    }
    // The overload without a length takes null as a block with no parameters.
    EXPECT_TRUE(pm::core::read_pres_params(static_cast<const void*>(nullptr)).empty());
}

TEST(PresParamBlock, ReadsNothingPastTheCount) {
    // Bytes after the count are not the block's, even when they would make whole entries.
    auto bytes = Block{}.add_long(1, 10).add_long(3, 30).bytes();
    // The counts lie on the entry borders and one byte below them: 11 / 12 gives 0 entries, 12 and
    // 23 give 1, and 24 gives 2.
    for (const ULONG count : {0u, 11u, 12u, 23u, 24u}) {
        SCOPED_TRACE(count);
        // Just the count changes. Both entries stay in the buffer, so an entry read past the count
        // would be a whole one and would show in the size.
        std::memcpy(bytes.data(), &count, sizeof count);
        const auto params = pm::core::read_pres_params(std::span<const unsigned char>(bytes));
        EXPECT_EQ(params.size(), count / 12);
        // This overload gets no length and goes by the count alone, so the counts tried do not
        // exceed the 24 bytes that are there.
        EXPECT_EQ(pm::core::read_pres_params(bytes.data()).size(), count / 12)
            << "the count bounds the block";
    }
}

// --- Handles and arguments -----------------------------------------------------------------------

TEST_F(PresParamTest, BadHandlesAndArgumentsFail) {
    const HWND gone = top();
    ASSERT_TRUE(WinDestroyWindow(gone));
    // Three kinds of bad handle: none at all, one whose window has been destroyed, and a made-up
    // number.
    for (const HWND bad : {HWND{NULLHANDLE}, gone, HWND{0x7654321u}}) {
        SCOPED_TRACE(bad);
        LONG value = 5;
        EXPECT_FALSE(WinSetPresParam(bad, PP_BORDERCOLOR, sizeof value, &value));
        // Like the 5 in value, the 99 is a mark: a query on a bad handle must leave both outputs
        // as they were.
        ULONG found = 99;
        EXPECT_EQ(WinQueryPresParam(bad, PP_BORDERCOLOR, 0, &found, sizeof value, &value, 0), 0u);
        EXPECT_EQ(value, 5);
        EXPECT_EQ(found, 99u);
        EXPECT_FALSE(WinRemovePresParam(bad, PP_BORDERCOLOR));
    }

    const HWND w = top();
    LONG value = 5;
    EXPECT_FALSE(WinSetPresParam(w, PP_BORDERCOLOR, 0, &value)) << "no bytes";
    EXPECT_FALSE(WinSetPresParam(w, PP_BORDERCOLOR, sizeof value, nullptr)) << "no value";
    EXPECT_FALSE(WinSetPresParam(w, 0, sizeof value, &value)) << "id 0";
    // This check and the next come before the first set that succeeds, which would itself store a
    // value and cause a notice.
    EXPECT_EQ(query_long(w, PP_BORDERCOLOR, 0).copied, 0u) << "the refused calls stored nothing";
    EXPECT_TRUE(notices().empty()) << "the refused calls told nobody";

    // From here on the parameter exists, so the queries for it below fail because of their
    // arguments and not because nothing is stored.
    ASSERT_TRUE(set_long(w, PP_BORDERCOLOR, value));
    EXPECT_EQ(WinQueryPresParam(w, PP_BORDERCOLOR, 0, nullptr, sizeof value, nullptr, 0), 0u) << "no buffer";
    // A flag bit the query does not know makes it fail as a whole; it is not ignored, or the
    // stored value would come back.
    EXPECT_EQ(query_long(w, PP_BORDERCOLOR, 0, 0x10).copied, 0u) << "unknown flag";
    EXPECT_EQ(query_long(w, 0, 0).copied, 0u) << "no id";
    EXPECT_FALSE(WinRemovePresParam(w, PP_SHADOW)) << "not set";
    EXPECT_EQ(query_long(w, PP_BORDERCOLOR, 0).value, value) << "still there after the failed calls";
}

}  // namespace
