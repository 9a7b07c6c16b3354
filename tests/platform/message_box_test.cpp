// WinMessageBox: the buttons of each set, the results of Enter, Esc, mnemonics and closing, the
// focus moved by Tab and the arrows, the text and icon statics (as windows and in the dump), the
// message-filter hook of its loop, modality (owner disabled, system-modal window put back), a
// WM_QUIT taken inside it, and bad calls. The box runs its own loop inside WinMessageBox, so the
// tests act from the HK_MSGFILTER hook: on its first call it runs the case's action.
#include <cairo.h>
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "automation/dump.h"
#include "core/compositor.h"
#include "gfx/colors.h"
#include "input/input.h"
#include "json_reader.h"
#include "recording_owner.h"
#include "support/keys.h"
#include "support/platform_fixture.h"

namespace {

constexpr ULONG kNudge = WM_USER + 7;  // a window-less message that starts the box's loop

// What the hook and the running test share. A hook is a plain function without a context argument,
// so this has to be a global, and SetUp and TearDown reset it.
struct Probe {
    std::function<void()> action;  // run once, at the first call with MSGF_MESSAGEBOX
    // Asked about each message of the box's loop, the first one included, after the action has
    // run. TRUE keeps the message from the box; left empty, it lets them all through.
    std::function<BOOL(const QMSG&)> discard;
    bool acted = false;
    int box_calls = 0;
    // Calls made for a loop other than the message box's. They count but run neither the action
    // nor the discard function.
    int other_calls = 0;
    int nudges_seen = 0;
};
Probe g_probe;

BOOL probe_hook(HAB, PQMSG pqmsg, ULONG msgf) {
    if (msgf != MSGF_MESSAGEBOX) {
        ++g_probe.other_calls;
        return FALSE;
    }
    ++g_probe.box_calls;
    if (pqmsg->msg == kNudge) ++g_probe.nudges_seen;
    if (!g_probe.acted) {
        // Set before the action runs, so that a hook call made from inside the action cannot start
        // it a second time.
        g_probe.acted = true;
        if (g_probe.action) g_probe.action();
    }
    return g_probe.discard ? g_probe.discard(*pqmsg) : FALSE;
}

// The step through void (*)() is the usual way to convert between unlike function types without a
// compiler warning about the cast.
PFN as_pfn(BOOL (*f)(HAB, PQMSG, ULONG)) { return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(f)); }

using test_support::Key;

constexpr Key kEnter{VK_ENTER, 0x1C, '\r'};
constexpr Key kEsc{VK_ESC, 0x01, 0x1B};
constexpr Key kSpace{VK_SPACE, 0x39, ' '};
constexpr Key kTab{VK_TAB, 0x0F, '\t'};
constexpr Key kBackTab{VK_BACKTAB, 0x0F, 0};  // Tab with Shift held
constexpr Key kLeft{VK_LEFT, 0x63, 0}, kRight{VK_RIGHT, 0x64, 0}, kUp{VK_UP, 0x61, 0},
    kDown{VK_DOWN, 0x66, 0};
// Letters share one scan code and have no virtual key, so the character is what tells them apart,
// and mnemonics have to be matched by it.
constexpr Key letter(char c) { return Key{0, 0x20, static_cast<USHORT>(c)}; }

// A key typed on the keyboard: pressed and released, Shift held around it when shifted.
struct Stroke {
    // Implicit, so that a plain Key stands for itself, typed without Shift.
    constexpr Stroke(Key k, bool s = false) : key(k), shifted(s) {}
    Key key;
    bool shifted;
};
constexpr Stroke shifted(Key key) { return Stroke{key, true}; }

// Puts the keys into the input and returns. Called from the hook, it runs inside the box's loop,
// so the box handles them after the hook has returned.
void type(const std::vector<Stroke>& strokes) {
    using test_support::kShift;
    for (const auto& [key, shifted] : strokes) {
        if (shifted) pm::input::key_pressed(kShift.virtual_key, kShift.scan_code, 0);
        pm::input::key_pressed(key.virtual_key, key.scan_code, key.character);
        pm::input::key_released(key.virtual_key, key.scan_code, key.character);
        // Shift is released last, after the key itself. Typist::last_key relies on this order to
        // know which release ends a stroke.
        if (shifted) pm::input::key_released(kShift.virtual_key, kShift.scan_code, 0);
    }
}

// The box's windows, found from the focus (the default button) while the box runs.
HWND box_client() { return WinQueryWindow(WinQueryFocus(HWND_DESKTOP), QW_PARENT); }
// Like box_client, this depends on the focus being on one of the box's buttons, so it has to be
// called from the hook and not after the box has ended.
HWND box_frame() { return WinQueryWindow(box_client(), QW_PARENT); }

// One push button as the user sees it, compared as a whole with a case's expected row.
struct Shown {
    ULONG id;
    std::string text;
    bool is_default;
};
bool operator==(const Shown& a, const Shown& b) {
    return a.id == b.id && a.text == b.text && a.is_default == b.is_default;
}
// GoogleTest finds this by its name and argument type and prints the fields in a failure instead
// of raw bytes.
void PrintTo(const Shown& s, std::ostream* os) {
    *os << "{" << s.id << ", " << s.text << ", " << s.is_default << "}";
}

// The push buttons of the running box, left to right.
std::vector<Shown> shown_buttons() {
    const HWND client = box_client();
    // The x position is kept beside each button because the order of the ids is not the order on
    // the screen: for MB_YESNOCANCEL the ids are met as Cancel, Yes, No, and sorting by x gives
    // Yes, No, Cancel.
    std::vector<std::pair<LONG, Shown>> found;
    for (ULONG id = MBID_OK; id <= MBID_ENTER; ++id) {
        const HWND button = WinWindowFromID(client, id);
        // Ids that the box's set does not use have no window and are skipped, so the result holds
        // just the buttons present.
        if (button == NULLHANDLE) continue;
        SWP swp{};
        WinQueryWindowPos(button, &swp);
        char text[32] = {};
        WinQueryWindowText(button, sizeof text, text);
        const bool is_default = (WinQueryWindowULong(button, QWL_STYLE) & BS_DEFAULT) != 0;
        found.push_back({swp.x, Shown{id, text, is_default}});
    }
    // Compares the positions alone, since Shown has no order of its own.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Shown> buttons;
    for (const auto& [x, shown] : found) buttons.push_back(shown);
    return buttons;
}

// Installs the probe as message filter for each test. A test passes run an action, which the hook
// calls from inside the box's loop; what the action reads is checked after run returns, when the
// box is gone.
class MessageBox : public test_support::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Starts from zero counts, which the tests of the loop and of bad calls depend on, as the
        // probe would otherwise carry over from the test before.
        g_probe = Probe{};
        ASSERT_TRUE(WinSetHook(hab, hmq, HK_MSGFILTER, as_pfn(&probe_hook), NULLHANDLE));
    }
    void TearDown() override {
        // The hook goes first, then the functions. The tests' lambdas refer to local variables
        // that no longer exist here, so they must not be called again.
        WinReleaseHook(hab, hmq, HK_MSGFILTER, as_pfn(&probe_hook), NULLHANDLE);
        g_probe = Probe{};
        PlatformTest::TearDown();
    }
    // Opens a box and gives its result, with the action run once inside it. It may be called
    // repeatedly in a test: the action is armed anew, but the counts go on and a discard function
    // stays until it is replaced.
    ULONG run(ULONG style, std::function<void()> action, HWND owner = HWND_DESKTOP, PCSZ text = "Some text",
              PCSZ caption = "Caption") {
        g_probe.action = std::move(action);
        g_probe.acted = false;
        // Posted before the box opens, so that its loop finds a message at once and calls the
        // hook. Without it the loop could wait with nothing to start the action.
        EXPECT_TRUE(WinPostQueueMsg(hmq, kNudge, MPVOID, MPVOID));
        return WinMessageBox(HWND_DESKTOP, owner, text, caption, 1, style);
    }
    // A visible top-level frame with a client, as an owner.
    HWND make_owner(HWND& client) {
        // The child handed back in client is a button that can take the focus. As owner of a box
        // it differs from the frame around it, so a test can tell which of the two was disabled.
        FRAMECDATA data{};
        data.cb = sizeof data;
        data.flCreateFlags = FCF_TITLEBAR | FCF_SIZEBORDER;
        const HWND frame = track(WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Owner", WS_VISIBLE, 100, 100, 500,
                                                 400, NULLHANDLE, HWND_TOP, 77, &data, nullptr));
        client = WinCreateWindow(frame, WC_BUTTON, "inner", WS_VISIBLE, 10, 10, 60, 30, frame, HWND_TOP, 5,
                                 nullptr, nullptr);
        return frame;
    }
};

// A set's style with the buttons expected from left to right, one of them marked as the default.
struct SetCase {
    ULONG style;
    std::vector<Shown> buttons;
};

TEST_F(MessageBox, EachSetShowsItsButtonsInOrderAndEnterGivesTheDefault) {
    const std::vector<SetCase> cases{
        {MB_OK, {{MBID_OK, "~OK", true}}},
        {MB_OKCANCEL, {{MBID_OK, "~OK", true}, {MBID_CANCEL, "~Cancel", false}}},
        {MB_RETRYCANCEL | MB_DEFBUTTON2, {{MBID_RETRY, "~Retry", false}, {MBID_CANCEL, "~Cancel", true}}},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3,
         {{MBID_ABORT, "~Abort", false}, {MBID_RETRY, "~Retry", false}, {MBID_IGNORE, "~Ignore", true}}},
        {MB_YESNO, {{MBID_YES, "~Yes", true}, {MBID_NO, "~No", false}}},
        {MB_YESNOCANCEL | MB_DEFBUTTON2,
         {{MBID_YES, "~Yes", false}, {MBID_NO, "~No", true}, {MBID_CANCEL, "~Cancel", false}}},
        {MB_CANCEL, {{MBID_CANCEL, "~Cancel", true}}},
        {MB_ENTER, {{MBID_ENTER, "~Enter", true}}},
        {MB_ENTERCANCEL, {{MBID_ENTER, "~Enter", true}, {MBID_CANCEL, "~Cancel", false}}},
        {MB_OKCANCEL | MB_HELP,
         {{MBID_OK, "~OK", true}, {MBID_CANCEL, "~Cancel", false}, {MBID_HELP, "~Help", false}}},
        // A default button past the set's last one falls back to the last.
        {MB_OK | MB_DEFBUTTON3, {{MBID_OK, "~OK", true}}},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style);
        std::vector<Shown> seen;
        USHORT focus_id = 0;
        // The buttons and the focus are read before Enter is typed, and thus show the box as it
        // opened.
        const ULONG result = run(c.style, [&] {
            seen = shown_buttons();
            focus_id = WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID);
            type({kEnter});
        });
        EXPECT_EQ(seen, c.buttons);
        const auto def =
            std::find_if(c.buttons.begin(), c.buttons.end(), [](const Shown& s) { return s.is_default; });
        // Keeps the lines below from reading past the end, should a row be written without a
        // default button.
        ASSERT_NE(def, c.buttons.end());
        EXPECT_EQ(focus_id, def->id) << "the default button has the focus";
        EXPECT_EQ(result, def->id);
    }
}

// Keys typed into a box of this style and the result they must give. The text matters only where
// it contains a "~" of its own.
struct KeyCase {
    ULONG style;
    std::vector<Stroke> keys;
    ULONG result;
    PCSZ text = "Some text";
};

TEST_F(MessageBox, KeysEndTheBoxWithTheirButton) {
    // Where a first key should do nothing, the last one mostly picks a button other than the
    // default. In MB_YESNO with Esc and 'n', a box ended by Esc with its default would give Yes,
    // not No.
    const std::vector<KeyCase> cases{
        {MB_OKCANCEL, {kEsc}, MBID_CANCEL},
        {MB_YESNOCANCEL, {kEsc}, MBID_CANCEL},
        {MB_CANCEL, {kEsc}, MBID_CANCEL},
        // Without a Cancel button Esc does nothing; the next key decides.
        {MB_YESNO, {kEsc, letter('n')}, MBID_NO},
        {MB_OK, {kEsc, kEnter}, MBID_OK},
        // Mnemonics, either case.
        {MB_YESNO, {letter('n')}, MBID_NO},
        {MB_YESNO | MB_DEFBUTTON2, {letter('Y')}, MBID_YES},
        {MB_ABORTRETRYIGNORE, {letter('i')}, MBID_IGNORE},
        {MB_ABORTRETRYIGNORE, {letter('r')}, MBID_RETRY},
        {MB_RETRYCANCEL, {letter('c')}, MBID_CANCEL},
        {MB_ENTERCANCEL | MB_DEFBUTTON2, {letter('e')}, MBID_ENTER},
        // A letter that is no button's mnemonic does nothing.
        {MB_OKCANCEL, {letter('x'), letter('c')}, MBID_CANCEL},
        // Space presses the focused (default) button.
        {MB_YESNO | MB_DEFBUTTON2, {kSpace}, MBID_NO},
        // The text's "~" is no mnemonic: its letter is the button's.
        {MB_OKCANCEL | MB_ICONQUESTION, {letter('c')}, MBID_CANCEL, "~Cancel the copy?"},
        {MB_YESNO, {letter('x'), letter('n')}, MBID_NO, "Press ~x"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style << std::dec << ", "
                                        << c.keys.size() << " keys, first " << c.keys.front().key.character);
        // The keys are typed in one go, which is fine here because none of them moves the focus.
        // Tests that check focus moves one by one use Typist.
        EXPECT_EQ(run(
                      c.style, [&] { type(c.keys); }, HWND_DESKTOP, c.text),
                  c.result);
    }
}

// Tells whether the message is the press or the release of this virtual key. The flags are in the
// low half of mp1 and the virtual key in the high half of mp2, which counts only when
// KC_VIRTUALKEY is set.
bool is_key(const QMSG& qmsg, USHORT vk, bool up) {
    const USHORT flags = SHORT1FROMMP(qmsg.mp1);
    return qmsg.msg == WM_CHAR && (flags & KC_VIRTUALKEY) != 0 && ((flags & KC_KEYUP) != 0) == up &&
           SHORT2FROMMP(qmsg.mp2) == vk;
}

// Types strokes one at a time, each once the box's loop has taken the release of the one before:
// a key goes to the window that has the focus when it is typed, and these keys move the focus.
class Typist {
  public:
    explicit Typist(std::vector<Stroke> strokes) : strokes_(std::move(strokes)) {}
    void start() { type_next(); }
    void saw(const QMSG& qmsg) {
        // The release comes after the press in the queue, so by now the loop has handled the press
        // and the focus has moved. Before start next_ is 0, and the first test keeps the index
        // from going below zero.
        if (next_ > 0 && next_ < strokes_.size() && is_key(qmsg, last_key(strokes_[next_ - 1]), true))
            type_next();
    }

  private:
    static USHORT last_key(const Stroke& stroke) {
        // For a shifted stroke the key's own release comes while Shift is still down. Waiting for
        // Shift's release keeps the next stroke from being typed before this one is over.
        return stroke.shifted ? test_support::kShift.virtual_key : stroke.key.virtual_key;
    }
    // Moves next_ on as part of the typing, so it has to be called with a stroke left; saw checks
    // that first.
    void type_next() { type({strokes_[next_++]}); }

    std::vector<Stroke> strokes_;
    std::size_t next_ = 0;
};

struct FocusCase {
    ULONG style;
    std::vector<Stroke> moves;
    Key press;  // Enter or Space, once the focus has moved
    ULONG focused;
};

TEST_F(MessageBox, TabAndArrowsMoveTheFocusAndTheDefaultEmphasisAndEnterOrSpacePressesIt) {
    // In the last row the focus starts on Yes. Two steps back go to No and Yes, three forward to
    // No, Yes and No, so Enter gives MBID_NO; a stop on the icon or the text would shift this.
    const std::vector<FocusCase> cases{
        {MB_YESNOCANCEL, {kTab}, kEnter, MBID_NO},
        {MB_YESNOCANCEL, {kTab, kTab}, kEnter, MBID_CANCEL},
        {MB_YESNOCANCEL, {kTab, kTab, kTab}, kEnter, MBID_YES},  // past the last, back to the first
        {MB_YESNOCANCEL, {shifted(kBackTab)}, kEnter, MBID_CANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {shifted(kBackTab), shifted(kBackTab)}, kEnter, MBID_YES},
        {MB_YESNOCANCEL, {kRight}, kEnter, MBID_NO},
        {MB_YESNOCANCEL, {kDown, kDown}, kEnter, MBID_CANCEL},
        {MB_YESNOCANCEL, {kLeft}, kEnter, MBID_CANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, {kUp}, kEnter, MBID_YES},
        {MB_ABORTRETRYIGNORE, {kTab, kRight, shifted(kBackTab)}, kEnter, MBID_RETRY},
        {MB_OK, {kTab, kLeft}, kEnter, MBID_OK},  // one button: the focus stays
        {MB_YESNOCANCEL, {kTab, kTab}, kSpace, MBID_CANCEL},
        {MB_RETRYCANCEL | MB_DEFBUTTON2, {kRight}, kSpace, MBID_RETRY},
        // The icon and the text above the buttons are never walked to.
        {MB_YESNOCANCEL | MB_ICONHAND, {kLeft, kLeft}, kEnter, MBID_NO},
        {MB_OKCANCEL | MB_ICONQUESTION, {kUp}, kEnter, MBID_CANCEL},
        {MB_YESNO | MB_ICONASTERISK,
         {shifted(kBackTab), shifted(kBackTab), kTab, kTab, kTab},
         kEnter,
         MBID_NO},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style << std::dec << ", "
                                        << c.moves.size() << " moves, then vk " << c.press.virtual_key);
        // What the box shows when the pressing key arrives, the moves behind it.
        std::vector<Shown> at_press;
        USHORT focus_at_press = 0;
        std::vector<Stroke> keys = c.moves;
        keys.push_back(c.press);
        // The pressing key is the last stroke, so it too is typed only after the last move has
        // been taken.
        Typist typist(keys);
        // Set anew in each round, as run leaves it alone and it refers to this round's typist and
        // variables.
        g_probe.discard = [&](const QMSG& qmsg) {
            // The hook sees the press before the box does, so the buttons still exist and show
            // what the moves have left.
            if (is_key(qmsg, c.press.virtual_key, false)) {
                at_press = shown_buttons();
                focus_at_press = WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID);
            }
            typist.saw(qmsg);
            return FALSE;
        };
        EXPECT_EQ(run(c.style, [&] { typist.start(); }), c.focused);
        EXPECT_EQ(focus_at_press, c.focused);
        ASSERT_FALSE(at_press.empty());
        // The default emphasis has to travel with the focus: the focused button has it and the
        // others have lost it, the one that was the default at the start included.
        for (const Shown& button : at_press)
            EXPECT_EQ(button.is_default, button.id == c.focused) << "button " << button.id;
    }
}

std::string text_of(HWND hwnd) {
    // One byte more than the text for the NUL that WinQueryWindowText writes. The resize then
    // drops it, and an empty text comes out as an empty string.
    std::string text(static_cast<std::size_t>(WinQueryWindowTextLength(hwnd)) + 1, '\0');
    text.resize(
        static_cast<std::size_t>(WinQueryWindowText(hwnd, static_cast<LONG>(text.size()), text.data())));
    return text;
}

// The dump's entries of the client's children: class, id and text of each, top down.
std::vector<std::tuple<std::string, std::int64_t, std::string>> dumped_children(HWND client) {
    std::vector<std::tuple<std::string, std::int64_t, std::string>> children;
    const auto dumped = nelk_json::JsonReader::parse(pm::automation::dump_json());
    // A dump that cannot be parsed, or one without windows, gives an empty list, which the
    // comparison in the test then reports.
    const nelk_json::JsonValue* windows = dumped ? dumped->find("windows") : nullptr;
    if (windows == nullptr) return children;
    for (const nelk_json::JsonValue& entry : windows->array) {
        // The dump lists windows of the whole desktop in one array. Those whose parent is the
        // client are picked out, in the dump's order.
        if (entry.find("parent")->integer() != static_cast<std::int64_t>(client)) continue;
        children.emplace_back(entry.find("class")->string, entry.find("id")->integer(),
                              entry.find("text")->string);
    }
    return children;
}

// The text is an SS_TEXT static holding the whole text, the icon an SS_ICON static exactly when
// the style asks for one; both are items of the box above its buttons, in a group of their own.
TEST_F(MessageBox, TheTextAndTheIconAreStaticWindowsOfTheBox) {
    // Has a "~" and a line break in front and then 200 characters of words, so a text that was
    // cut, or stripped of either, would not compare equal.
    std::string long_text = "~Line one\n";
    for (int i = 0; i < 40; ++i) long_text += "word ";
    const std::vector<std::pair<ULONG, std::string>> cases{{MB_OK, long_text},
                                                           {MB_YESNO | MB_ICONQUESTION, "Replace it?"},
                                                           {MB_OKCANCEL | MB_ICONEXCLAMATION, long_text},
                                                           {MB_ICONASTERISK, "Done."},
                                                           {MB_RETRYCANCEL | MB_ICONHAND, ""}};
    for (const auto& [style, text] : cases) {
        SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << style);
        // These bits of the style choose the icon; the button set is outside them, so MB_YESNO
        // alone gives no icon.
        const bool has_icon = (style & 0x00F0u) != 0;
        // Filled while the box runs and checked after it has ended, when its windows can no longer
        // be asked.
        HWND text_static = NULLHANDLE, icon_static = NULLHANDLE, first_button = NULLHANDLE;
        ULONG text_style = 0, icon_style = 0;
        std::string shown;
        HWND statics_first = NULLHANDLE, statics_last = NULLHANDLE, buttons_first = NULLHANDLE;
        std::vector<std::tuple<std::string, std::int64_t, std::string>> dumped, expected;
        run(
            style,
            [&] {
                const HWND client = box_client();
                text_static = WinWindowFromID(client, MBID_TEXT);
                icon_static = WinWindowFromID(client, MBID_ICON);
                first_button = WinWindowFromID(client, shown_buttons().front().id);
                text_style = WinQueryWindowULong(text_static, QWL_STYLE);
                icon_style = WinQueryWindowULong(icon_static, QWL_STYLE);
                shown = text_of(text_static);
                // Asked from the text static, the group's first and last items show where the
                // statics' group begins and ends. The same question from the focused button gives
                // the start of the buttons' group.
                statics_first = WinEnumDlgItem(client, text_static, EDI_FIRSTGROUPITEM);
                statics_last = WinEnumDlgItem(client, text_static, EDI_LASTGROUPITEM);
                buttons_first = WinEnumDlgItem(client, WinQueryFocus(HWND_DESKTOP), EDI_FIRSTGROUPITEM);
                dumped = dumped_children(client);
                // Built in the order the dump must have: the icon if there is one, the text, then
                // the buttons from left to right.
                if (has_icon) expected.emplace_back("#5", MBID_ICON, "");
                expected.emplace_back("#5", MBID_TEXT, text);
                for (const Shown& button : shown_buttons())
                    expected.emplace_back("#3", button.id, button.text);
                // Ends a box of either kind: with a Cancel button Esc does it, without one Esc
                // does nothing and Enter presses the default.
                type({kEsc, kEnter});
            },
            HWND_DESKTOP, text.c_str());
        ASSERT_NE(text_static, NULLHANDLE);
        // The text-layout bits the static might have. Masking with all of them checks that the
        // others are absent as well as that word wrapping is on.
        constexpr ULONG kTextBits =
            DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_MNEMONIC | DT_WORDBREAK;
        EXPECT_EQ(text_style & (SS_KINDMASK | kTextBits), SS_TEXT | DT_WORDBREAK)
            << "left, top, its \"~\" shown";
        // Without these bits the text is neither a stop for Tab nor the start of a group.
        EXPECT_EQ(text_style & (WS_TABSTOP | WS_GROUP), 0u);
        EXPECT_EQ(shown, text);
        EXPECT_EQ(icon_static != NULLHANDLE, has_icon);
        if (has_icon) EXPECT_EQ(icon_style & (SS_KINDMASK | WS_TABSTOP | WS_GROUP), SS_ICON);
        EXPECT_EQ(statics_first, has_icon ? icon_static : text_static);
        EXPECT_EQ(statics_last, text_static);
        EXPECT_EQ(buttons_first, first_button) << "the buttons' group starts at the first button";
        EXPECT_EQ(dumped, expected) << "the dump lists the statics (class #5) above the buttons";
    }
}

// Enter presses the focused button as a click would: on Help the owner is asked for help and
// the box stays.
TEST_F(MessageBox, EnterOnTheFocusedHelpButtonAsksForHelpAndTheBoxStays) {
    test_support::RecordingOwner recording;
    const HWND owner = recording.create(hab, 200, 100, SYSCLR_DIALOGBACKGROUND);
    ASSERT_NE(owner, NULLHANDLE);
    // From OK two Tabs lead past Cancel to Help. Enter there must leave the box open for Esc to
    // end it with Cancel; had Enter ended it, the result would be another one.
    const ULONG result = run(
        MB_OKCANCEL | MB_HELP,
        [] {
            type({kTab, kTab, kEnter, kEsc});
        },
        owner);
    WinDestroyWindow(owner);  // while the recording it keeps its messages in lasts
    EXPECT_EQ(recording.received(WM_HELP).size(), 1u);
    EXPECT_EQ(result, ULONG{MBID_CANCEL});
}

TEST_F(MessageBox, ClosingTheFrameIsLikeCancelOrElseTheDefault) {
    // The rows without a Cancel button show the second rule: MB_YESNO with its second button as
    // default must give No and not the first button.
    const std::vector<std::pair<ULONG, ULONG>> cases{{MB_OKCANCEL, MBID_CANCEL},
                                                     {MB_YESNOCANCEL | MB_DEFBUTTON2, MBID_CANCEL},
                                                     {MB_OK, MBID_OK},
                                                     {MB_YESNO | MB_DEFBUTTON2, MBID_NO}};
    for (const auto& [style, expected] : cases) {
        SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << style);
        const ULONG result = run(style, [] {
            // Posted and not sent, so that the hook returns first and the box's own loop takes the
            // close command like one from the system menu.
            WinPostMsg(box_frame(), WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        });
        EXPECT_EQ(result, expected);
    }
}

TEST_F(MessageBox, TheLoopRunsEveryMessageThroughTheFilterHookAndTrueDiscardsIt) {
    constexpr int kNudges = 5;
    // Counts from 1 because run posts one nudge itself: four here and one there make five.
    for (int i = 1; i < kNudges; ++i) ASSERT_TRUE(WinPostQueueMsg(hmq, kNudge, MPVOID, MPVOID));
    bool first_char = true;
    // Discards just the first WM_CHAR, the press of Enter. Had it reached the box, the default
    // would have ended it with Yes; the No below shows that 'n' decided.
    g_probe.discard = [&](const QMSG& qmsg) {
        if (qmsg.msg != WM_CHAR || !first_char) return FALSE;
        first_char = false;
        return TRUE;  // the first key (Enter) never reaches the box
    };
    const ULONG result = run(MB_YESNO, [] { type({kEnter, letter('n')}); });
    EXPECT_EQ(result, ULONG{MBID_NO});
    EXPECT_FALSE(first_char);
    EXPECT_EQ(g_probe.nudges_seen, kNudges);
    // At least 5 + 3 = 8 calls. The exact number is left open because the loop may get other
    // messages too.
    EXPECT_GE(g_probe.box_calls, kNudges + 3);  // the nudges, Enter's press and release, 'n'
    EXPECT_EQ(g_probe.other_calls, 0);

    // Outside a box the hook is not called.
    const int calls = g_probe.box_calls;
    // A nudge taken by WinGetMsg in the test itself, with the hook still installed, must leave the
    // count as it was.
    ASSERT_TRUE(WinPostQueueMsg(hmq, kNudge, MPVOID, MPVOID));
    QMSG qmsg{};
    ASSERT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
    EXPECT_EQ(g_probe.box_calls, calls);
}

TEST_F(MessageBox, SystemModalWhileItRunsAndThePreviousOnePutBack) {
    HWND inner = NULLHANDLE;
    const HWND other = make_owner(inner);
    // One round with no system-modal window and one with a frame in that place, since putting back
    // has to work for either.
    for (const HWND before : {HWND{NULLHANDLE}, other}) {
        SCOPED_TRACE(testing::Message() << "system-modal before: " << before);
        ASSERT_TRUE(WinSetSysModalWindow(HWND_DESKTOP, before));
        HWND during = NULLHANDLE, frame = NULLHANDLE;
        const ULONG result = run(MB_OKCANCEL | MB_SYSTEMMODAL, [&] {
            during = WinQuerySysModalWindow(HWND_DESKTOP);
            frame = box_frame();
            type({kEsc});
        });
        EXPECT_EQ(result, ULONG{MBID_CANCEL});
        EXPECT_NE(frame, NULLHANDLE);
        // It is the box's frame that becomes system-modal, not its client or the focused button.
        EXPECT_EQ(during, frame);
        EXPECT_EQ(WinQuerySysModalWindow(HWND_DESKTOP), before);
        EXPECT_FALSE(WinIsWindow(hab, frame)) << "the box is gone";
    }
    // The second round leaves the other frame system-modal, so this is undone before the test
    // ends.
    WinSetSysModalWindow(HWND_DESKTOP, NULLHANDLE);
}

TEST_F(MessageBox, ApplicationModalDisablesTheOwnersFrameAndGivesTheFocusBack) {
    HWND inner = NULLHANDLE;
    const HWND owner_frame = make_owner(inner);
    // The focus is put on the inner button first, so that the check at the end can see it come
    // back there.
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, inner));
    // Starts as true, so the false expected below can come only from the action having seen the
    // frame disabled.
    bool enabled_during = true;
    HWND frame = NULLHANDLE, box_owner = NULLHANDLE, sysmodal = NULLHANDLE;
    SWP box{}, owner{};
    // The owner given is the button inside the frame. The box keeps that button as its owner but
    // disables the frame around it.
    const ULONG result = run(
        MB_YESNO | MB_ICONQUESTION,
        [&] {
            enabled_during = WinIsWindowEnabled(owner_frame) != FALSE;
            frame = box_frame();
            box_owner = WinQueryWindow(frame, QW_OWNER);
            sysmodal = WinQuerySysModalWindow(HWND_DESKTOP);
            WinQueryWindowPos(frame, &box);
            WinQueryWindowPos(owner_frame, &owner);
            type({letter('y')});
        },
        inner);
    EXPECT_EQ(result, ULONG{MBID_YES});
    EXPECT_FALSE(enabled_during);
    EXPECT_EQ(box_owner, inner);
    EXPECT_EQ(sysmodal, NULLHANDLE);
    // Halving odd sizes can lose one unit. The owner's centre is 100 + 500 / 2 = 350; a box 301
    // wide put at 199 has its centre at 199 + 150 = 349.
    EXPECT_NEAR(box.x + box.cx / 2, owner.x + owner.cx / 2, 1) << "centred over the owner";
    EXPECT_NEAR(box.y + box.cy / 2, owner.y + owner.cy / 2, 1);
    EXPECT_TRUE(WinIsWindowEnabled(owner_frame));
    EXPECT_FALSE(WinIsWindow(hab, frame));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), inner);
}

TEST_F(MessageBox, AQuitInsideEndsTheBoxAndIsPostedAgain) {
    const std::vector<std::pair<ULONG, ULONG>> cases{
        {MB_OKCANCEL, MBID_CANCEL}, {MB_YESNO | MB_DEFBUTTON2, MBID_NO}, {MB_OK, MBID_OK}};
    for (const auto& [style, expected] : cases) {
        SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << style);
        HWND frame = NULLHANDLE;
        const ULONG result = run(style, [&] {
            frame = box_frame();
            // The parameter 42 is there to be recognised: the message found after the box must
            // carry it too.
            WinPostQueueMsg(hmq, WM_QUIT, MPFROMLONG(42), MPVOID);
        });
        EXPECT_EQ(result, expected);
        EXPECT_FALSE(WinIsWindow(hab, frame));
        QMSG qmsg{};
        // Taken with WinPeekMsg because WinGetMsg answers FALSE for WM_QUIT. Removing it also
        // keeps it from ending the next round's box at once.
        ASSERT_TRUE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
        EXPECT_EQ(qmsg.msg, ULONG{WM_QUIT});
        EXPECT_EQ(LONGFROMMP(qmsg.mp1), 42) << "with its parameters";
        EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) << "posted once";
    }
}

TEST_F(MessageBox, OnlyAMoveableBoxMoves) {
    for (const bool moveable : {true, false}) {
        SCOPED_TRACE(moveable ? "MB_MOVEABLE" : "fixed");
        SWP before{}, after{};
        run(MB_OK | (moveable ? MB_MOVEABLE : 0u), [&] {
            const HWND frame = box_frame();
            WinQueryWindowPos(frame, &before);
            // A move by keyboard: the command starts it, the right arrow shifts the frame and
            // Enter ends it. The messages are sent, so the new position can be read right after
            // them.
            WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_MOVE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
            WinSendMsg(frame, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_RIGHT));
            WinSendMsg(frame, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_ENTER));
            WinQueryWindowPos(frame, &after);
            // Ends the box with the command a click on OK would give. It is posted, so that the
            // loop takes it once the hook has returned.
            WinPostMsg(box_client(), WM_COMMAND, MPFROMSHORT(MBID_OK),
                       MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
        });
        if (moveable) {
            EXPECT_GT(after.x, before.x);
        } else {
            EXPECT_EQ(after.x, before.x);
        }
        // The arrow pointed right, so y must stay the same in both rounds.
        EXPECT_EQ(after.y, before.y);
    }
}

TEST_F(MessageBox, LongTextIsWrappedAndTheBoxSizedToIt) {
    const std::string word_text = "word";
    std::string long_text;
    // Sixty words of five characters, 300 in all, which is too long for one line of a box kept to
    // less than half the screen.
    for (int i = 0; i < 60; ++i) long_text += "word ";
    SWP short_box{}, long_box{};
    run(
        MB_OK,
        [&] {
            WinQueryWindowPos(box_frame(), &short_box);
            type({kEnter});
        },
        HWND_DESKTOP, word_text.c_str());
    run(
        MB_OK,
        [&] {
            WinQueryWindowPos(box_frame(), &long_box);
            type({kEnter});
        },
        HWND_DESKTOP, long_text.c_str());
    // The two boxes differ in their text alone, so the extra height comes from the wrapped lines.
    EXPECT_GT(long_box.cy, short_box.cy + 40) << "several lines";
    EXPECT_LT(long_box.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) / 2) << "wrapped, not one long line";
    EXPECT_GE(long_box.cx, short_box.cx);
}

TEST_F(MessageBox, TheBoxIsWideEnoughForItsCaption) {
    const PCSZ caption = "A caption much longer than the text of the box";
    RECTL extent{0, 0, 2000, 100};
    const HPS hps = WinGetPS(HWND_DESKTOP);
    // DT_QUERYEXTENT draws nothing and puts the size of the text into the rectangle. That starts
    // 2000 wide to leave ample room for the caption on one line.
    WinDrawText(hps, -1, caption, &extent, SYSCLR_TITLETEXT, SYSCLR_ACTIVETITLE, DT_QUERYEXTENT);
    WinReleasePS(hps);
    SWP title{};
    run(
        MB_OK,
        [&] {
            WinQueryWindowPos(WinWindowFromID(box_frame(), FID_TITLEBAR), &title);
            type({kEnter});
        },
        HWND_DESKTOP, "Hi", caption);
    // The text "Hi" needs very little room, so the width has to come from the caption.
    EXPECT_GT(title.cx, extent.xRight - extent.xLeft) << "the title bar shows the whole caption";
}

TEST_F(MessageBox, BadCallsGiveError) {
    // Called directly and not through run, as no box should open and no action is needed.
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, nullptr, "Caption", 1, MB_OK), ULONG{MBID_ERROR});
    EXPECT_EQ(g_probe.box_calls, 0) << "no loop ran";
    ULONG from_thread = 0;
    std::thread no_queue(
        [&] { from_thread = WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "text", "c", 1, MB_OK); });
    // The join comes before the result is read, so the thread has finished writing it. The thread
    // creates no message queue of its own, which is the condition tested.
    no_queue.join();
    EXPECT_EQ(from_thread, ULONG{MBID_ERROR}) << "a thread without a message queue";
}

// The composed screen's pixel at a point of the desktop, 0xRRGGBB.
ULONG screen_pixel(LONG x, LONG y) {
    auto& compositor = pm::core::Compositor::instance();
    // Pending changes are composed first, and cairo is told to finish its own drawing before the
    // pixels are read directly from memory.
    compositor.flush();
    cairo_surface_t* screen = compositor.screen();
    cairo_surface_flush(screen);
    // Desktop rows count from the bottom and the image's from the top: on a screen 480 high, y = 0
    // is row 479.
    const int row = static_cast<int>(compositor.height() - 1 - y);
    const unsigned char* data =
        cairo_image_surface_get_data(screen) + row * cairo_image_surface_get_stride(screen);
    // Pixels are 32 bits wide, so x indexes them directly. The mask drops the top byte, which is
    // not part of the colour.
    return reinterpret_cast<const std::uint32_t*>(data)[x] & 0xFFFFFFu;
}

// How many pixels of a colour the client's left part (left of its text) shows.
int pixels_of_color_left(HWND client, LONG cx, ULONG rgb) {
    SWP swp{};
    WinQueryWindowPos(client, &swp);
    // The client's lower left corner in desktop coordinates, which screen_pixel needs; the strip
    // is cx wide and as high as the client.
    POINTL origin{0, 0};
    WinMapWindowPoints(client, HWND_DESKTOP, &origin, 1);
    int count = 0;
    for (LONG y = 0; y < swp.cy; ++y)
        for (LONG x = 0; x < cx; ++x) count += screen_pixel(origin.x + x, origin.y + y) == rgb ? 1 : 0;
    return count;
}

// With MSGBOX_PNG set, writes the screen with a box on it there (to look at).
TEST_F(MessageBox, IconKindsShowAndCanBeShot) {
    const char* path = std::getenv("MSGBOX_PNG");
    // Each icon's ground colour, and a colour it must not show (another icon's ground).
    const std::vector<std::tuple<ULONG, LONG, LONG>> cases{{MB_ICONQUESTION, CLR_DARKBLUE, CLR_YELLOW},
                                                           {MB_ICONEXCLAMATION, CLR_YELLOW, CLR_RED},
                                                           {MB_ICONASTERISK, CLR_BLUE, CLR_DARKBLUE},
                                                           {MB_ICONHAND, CLR_RED, CLR_YELLOW}};
    for (const auto& [icon, ground, other] : cases) {
        SCOPED_TRACE(testing::Message() << "icon 0x" << std::hex << icon);
        int ground_pixels = 0, other_pixels = 0;
        ULONG in_icon_static = 0;
        const ULONG result = run(
            icon | MB_YESNOCANCEL | MB_MOVEABLE,
            [&] {
                const HWND client = box_client();
                // Has the box painted now, as the pixels are read inside this same action, before
                // the loop could get to a paint message.
                WinUpdateWindow(box_frame());
                ground_pixels = pixels_of_color_left(client, 48, pm::gfx::rgb_of(ground));
                other_pixels = pixels_of_color_left(client, 48, pm::gfx::rgb_of(other));
                // Near the bottom of the icon, in the middle: its ground in every kind.
                POINTL point{16, 2};
                // The point is relative to the icon static's lower left corner and becomes a
                // desktop point here. It shows that the static itself draws the icon, not just
                // that the colour appears in the strip.
                WinMapWindowPoints(WinWindowFromID(client, MBID_ICON), HWND_DESKTOP, &point, 1);
                in_icon_static = screen_pixel(point.x, point.y);
                // One round is enough for a picture, so only the exclamation box is written, and
                // nothing at all without the variable.
                if (path != nullptr && icon == MB_ICONEXCLAMATION) {
                    EXPECT_TRUE(pm::core::Compositor::instance().write_png(path));
                }
                type({letter('n')});
            },
            HWND_DESKTOP,
            "The document has changed. Do you want to save the changes before the window is closed?");
        EXPECT_EQ(result, ULONG{MBID_NO});
        EXPECT_GT(ground_pixels, 200) << "a filled icon";
        EXPECT_EQ(other_pixels, 0);
        EXPECT_EQ(in_icon_static, pm::gfx::rgb_of(ground)) << "drawn in the icon static";
    }
    // Without an icon the text starts at the margin: no icon colour at the left.
    int icon_pixels = 0;
    // Looks at the same 48-wide strip for the four ground colours at once. A sum of 0 means that
    // none of them appears, so no icon was drawn.
    run(MB_OK, [&] {
        WinUpdateWindow(box_frame());
        for (const LONG color : {CLR_DARKBLUE, CLR_YELLOW, CLR_BLUE, CLR_RED})
            icon_pixels += pixels_of_color_left(box_client(), 48, pm::gfx::rgb_of(color));
        type({kEnter});
    });
    EXPECT_EQ(icon_pixels, 0);
}

}  // namespace
