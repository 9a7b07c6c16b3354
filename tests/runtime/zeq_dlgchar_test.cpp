// Keyboard navigation in a client window: a client of the frame procedure whose handler gives every
// WM_CHAR to `ZeqDlgChar`, with a label, an entry field, a group of push buttons (one of them the
// default, two sharing a mnemonic), a group of radio buttons and a group of check boxes. Keys come
// from the keyboard as a user types them; what `ZeqDlgChar` passes to WinDefWindowProc reaches the
// client's owner, which records it and answers kOwnerAnswer.
#include "window/zeq_dlgchar.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "input/input.h"
#include "support/keys.h"
#include "support/platform_fixture.h"
#include "window/zeq_instance.h"

namespace {

using test_support::kAlt;
using test_support::kShift;

// The value differs from both TRUE and FALSE, so a result equal to it shows that the key went
// through WinDefWindowProc to the owner, while TRUE or FALSE came back without the owner's answer.
constexpr ULONG kOwnerAnswer = 0x5A;

// One WM_CHAR the client's handler gave to `ZeqDlgChar`, with its result.
struct CharCall {
    USHORT fsFlags;
    USHORT usChar;
    USHORT usVirtualKey;
    MRESULT mresult;
};

struct Command {
    USHORT usCmd;
    MPARAM mp2;
};

// The logs are globals because the window procedures that fill them are plain functions without
// access to the fixture. SetUp and Focus empty them, so a test reads only what happened after its
// last Focus or its own clear.
std::vector<CharCall> aCharCalls;
std::vector<Command> aCommands;      // WM_COMMAND the client received
std::vector<USHORT> aOwnerKeyFlags;  // KC_* flags of every WM_CHAR the owner received

// The test windows draw nothing; each paint only validates them.
MRESULT Paint(HWND hwnd) {
    // A window keeps getting WM_PAINT until its update region is validated, so without this pair
    // the loop in Pump would find a new message every time and never end.
    WinEndPaint(WinBeginPaint(hwnd, NULLHANDLE, nullptr));
    return 0;
}

MRESULT ClientMessage(ZeqInstance* pInst) {
    switch (pInst->msg) {
        case WM_PAINT: return Paint(pInst->hwnd);
        case WM_CHAR: {
            // The call comes before the record because the record needs its result. It can
            // re-enter this handler: a WM_COMMAND sent from inside ZeqDlgChar is in aCommands
            // before the key that caused it is in aCharCalls.
            const MRESULT mresult = ZeqDlgChar(pInst->hwnd, pInst->msg, pInst->mp1, pInst->mp2);
            aCharCalls.push_back(
                {SHORT1FROMMP(pInst->mp1), SHORT1FROMMP(pInst->mp2), SHORT2FROMMP(pInst->mp2), mresult});
            return mresult;
        }
        case WM_COMMAND: aCommands.push_back({SHORT1FROMMP(pInst->mp1), pInst->mp2}); return 0;
        case WM_DESTROY: ZeqFreeInstance(pInst->hwnd); return 0;
        default: return WinDefWindowProc(pInst->hwnd, pInst->msg, pInst->mp1, pInst->mp2);
    }
}

// ZeqFrameMessage calls ClientMessage with the message stored in the instance record, which is why
// the handler reads msg, mp1 and mp2 from pInst instead of taking them as parameters.
MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return ZeqFrameMessage(hwnd, msg, mp1, mp2, ClientMessage);
}

MRESULT OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) return Paint(hwnd);
    if (msg != WM_CHAR) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    // Presses and releases are both recorded here, so a test that counts only presses has to
    // filter on KC_KEYUP.
    aOwnerKeyFlags.push_back(SHORT1FROMMP(mp1));
    return MRFROMLONG(kOwnerAnswer);
}

// The ids run on from 100 without a gap, in the same order as kControls. SetUp relies on this when
// it derives a control's position from its id: ID_NAME gives row 0 and ID_BOLD (110) gives row 10.
enum : USHORT {
    ID_NAME = 100,  // label "~Name:"
    ID_ENTRY,
    ID_DIALOG,  // first of the push-button group
    ID_OK,      // the default push button
    ID_SAVE,    // shares its mnemonic with ID_SEND
    ID_SEND,
    ID_RED,  // radio-button group
    ID_GREEN,
    ID_BLUE,
    ID_WRAP,  // check-box group
    ID_BOLD,
};

struct Control {
    USHORT id;
    PCSZ pszClass;
    PCSZ pszText;
    ULONG flStyle;
};

// The order of the rows is the order in which Tab, arrows and mnemonics walk, because SetUp
// creates each control below the previous one. WS_GROUP opens a group that runs to the next
// WS_GROUP, so Dialog to Send form one group and Red to Blue another. Of the radio buttons only
// Red is a tab stop, so Green and Blue are reached by arrows or mnemonics but not by Tab. Moving a
// row or changing a style changes the expected targets in the case tables below.
const Control kControls[] = {
    {ID_NAME, WC_STATIC, "~Name:", SS_TEXT | DT_MNEMONIC | WS_GROUP},
    {ID_ENTRY, WC_ENTRYFIELD, "", WS_TABSTOP},
    {ID_DIALOG, WC_BUTTON, "~Dialog", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {ID_OK, WC_BUTTON, "~OK", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP},
    {ID_SAVE, WC_BUTTON, "~Save", BS_PUSHBUTTON | WS_TABSTOP},
    {ID_SEND, WC_BUTTON, "~Send", BS_PUSHBUTTON | WS_TABSTOP},
    {ID_RED, WC_BUTTON, "~Red", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP},
    {ID_GREEN, WC_BUTTON, "~Green", BS_AUTORADIOBUTTON},
    {ID_BLUE, WC_BUTTON, "~Blue", BS_AUTORADIOBUTTON},
    {ID_WRAP, WC_BUTTON, "~Wrap", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP},
    {ID_BOLD, WC_BUTTON, "Bo~ld", BS_AUTOCHECKBOX | WS_TABSTOP},
};

// The scan codes of the letters the tests type.
UCHAR ScanOf(char ch) {
    switch (ch) {
        case 'd': return 0x20;
        case 'g': return 0x22;
        case 'n': return 0x31;
        case 'o': return 0x18;
        case 's': return 0x1F;
        case 'x': return 0x2D;
        default: return 0x10;
    }
}

// Builds the first parameter of a WM_CHAR for tests that call ZeqDlgChar directly, with a repeat
// count of 1 and a scan code of 0.
MPARAM CharMp1(USHORT fsFlags) { return MPFROMSH2CH(fsFlags, 1, 0); }

class ZeqDlgCharTest : public test_support::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The logs outlive a fixture object, so entries left by the previous test have to go
        // before this one starts.
        aCharCalls.clear();
        aCommands.clear();
        aOwnerKeyFlags.clear();
        // The window words hold one pointer, the place for the client's ZeqInstance. The owner
        // class below reserves none, which makes its windows usable as windows without a record.
        ASSERT_TRUE(WinRegisterClass(hab, "ZeqDlgCharClient", ClientProc, 0, sizeof(ZeqInstance*)));
        ASSERT_TRUE(WinRegisterClass(hab, "ZeqDlgCharOwner", OwnerProc, 0, 0));
        const HWND hwndOwner = WinCreateWindow(HWND_DESKTOP, "ZeqDlgCharOwner", "", 0, 0, 0, 10, 10,
                                               NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
        hwndClient = MakeClient(hwndOwner);
        track(hwndOwner);  // after the client, so the client goes first
        for (const Control& control : kControls) {
            // HWND_BOTTOM keeps the children in table order from top to bottom. The client is
            // parent and owner at once: as the owner it receives the WM_COMMAND of a pressed
            // button. Rows are 20 apart and 18 high, so the controls do not overlap.
            WinCreateWindow(hwndClient, control.pszClass, control.pszText, control.flStyle | WS_VISIBLE, 10,
                            10 + 20 * (control.id - ID_NAME), 80, 18, hwndClient, HWND_BOTTOM, control.id,
                            nullptr, nullptr);
        }
        ZeqInstance* pInst = ZeqQueryInstance(hwndClient);
        ASSERT_NE(pInst, nullptr);
        // This has to run before the emphasis first moves, because ZeqFindDefaultButton reports
        // the button that carries the emphasis now. The stored handle is what the emphasis returns
        // to when the focus is not on a push button.
        pInst->hwndDefault = ZeqFindDefaultButton(hwndClient);  // what WM_INITDLG finds
        ASSERT_EQ(pInst->hwndDefault, Child(ID_OK));
        // Comes last so that the messages caused by creating the windows are pumped and forgotten,
        // and each test starts in the entry field with empty logs and the emphasis on OK.
        Focus(ID_ENTRY);
    }

    // Passing NULLHANDLE makes a client without an owner. Its id 2 lies outside the control ids,
    // so FocusId cannot mistake the client for one of its children.
    HWND MakeClient(HWND hwndOwner) {
        return track(WinCreateWindow(HWND_DESKTOP, "ZeqDlgCharClient", "", WS_VISIBLE, 100, 100, 400, 300,
                                     hwndOwner, HWND_TOP, 2, nullptr, nullptr));
    }

    HWND Child(USHORT id) const { return WinWindowFromID(hwndClient, id); }

    USHORT FocusId() const { return WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID); }

    // Gives the focus to a control as the keyboard would, the emphasis with it; forgets the calls.
    void Focus(USHORT id) {
        ZeqSetDefaultEmphasis(hwndClient, Child(id));
        WinSetFocus(HWND_DESKTOP, Child(id));
        Pump();
        // A failed ASSERT leaves only this helper, not the test that called it; the logs then stay
        // uncleared.
        ASSERT_EQ(FocusId(), id);
        // Cleared after the pump, so that messages caused by the focus change itself are not taken
        // for effects of the key under test.
        aCharCalls.clear();
        aCommands.clear();
        aOwnerKeyFlags.clear();
    }

    // Peeking does not wait, so the loop ends as soon as the queue is empty. Dispatching can queue
    // further messages, such as a posted command, and these are handled in the same call.
    void Pump() {
        QMSG qmsg;
        while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
    }

    // Presses and releases a key, with Shift or Alt held around it.
    void Stroke(USHORT usVirtualKey, UCHAR ucScan, USHORT usChar, const pm::input::Key* pHeld = nullptr) {
        // The held key goes down first and comes up last, and the pump after the main press makes
        // sure that the press is handled before any release is queued. The client may also see the
        // held key's own messages, which is why PressResult picks its entry by key.
        if (pHeld != nullptr) pm::input::key_pressed(pHeld->virtual_key, pHeld->scan_code, pHeld->character);
        pm::input::key_pressed(usVirtualKey, ucScan, usChar);
        Pump();
        pm::input::key_released(usVirtualKey, ucScan, usChar);
        if (pHeld != nullptr) pm::input::key_released(pHeld->virtual_key, pHeld->scan_code, pHeld->character);
        Pump();
    }

    void Letter(char ch, bool fAlt) {
        // The virtual key is 0, so the press is found again with PressResult(0, ch).
        Stroke(0, ScanOf(ch), static_cast<USHORT>(ch), fAlt ? &kAlt : nullptr);
    }

    // The result of the press of the key (not of a shift key) that `ZeqDlgChar` was given.
    MRESULT PressResult(USHORT usVirtualKey, USHORT usChar) const {
        // Returns the first press that matches both the virtual key and the character. Releases
        // are skipped because they carry the same key and character but have a result of their
        // own.
        for (const CharCall& call : aCharCalls) {
            if ((call.fsFlags & KC_KEYUP) == 0 && call.usVirtualKey == usVirtualKey &&
                call.usChar == usChar) {
                return call.mresult;
            }
        }
        ADD_FAILURE() << "ZeqDlgChar did not get the key";
        // ADD_FAILURE does not end the function, so a value is still needed. This one equals none
        // of the results the tests expect, so the caller's comparison fails as well.
        return MRFROMLONG(0xDEAD);
    }

    // The ids of the children that carry the default emphasis.
    std::vector<USHORT> Defaults() const {
        std::vector<USHORT> aid;
        // Visits the direct children from top to bottom and collects every one with the emphasis.
        // Comparing the list with a single id therefore proves two things: that button has the
        // emphasis, and no other child kept it.
        for (HWND hwndChild = WinQueryWindow(hwndClient, QW_TOP); hwndChild != NULLHANDLE;
             hwndChild = WinQueryWindow(hwndChild, QW_NEXT)) {
            if ((ZeqQueryDlgCode(hwndChild) & DLGC_DEFAULT) != 0)
                aid.push_back(WinQueryWindowUShort(hwndChild, QWS_ID));
        }
        return aid;
    }

    std::vector<USHORT> CommandIds() const {
        std::vector<USHORT> aid;
        for (const Command& command : aCommands) aid.push_back(command.usCmd);
        return aid;
    }

    BOOL Checked(USHORT id) const {
        // The comparison with 0 reduces the answer to 0 or 1, which lets the arrow test compare it
        // directly with a bool.
        return SHORT1FROMMR(WinSendMsg(Child(id), BM_QUERYCHECK, MPVOID, MPVOID)) != 0;
    }

    HWND hwndClient = NULLHANDLE;
};

// Mnemonics --------------------------------------------------------------------------------------

struct MnemonicCase {
    const char* pszName;
    USHORT idFrom;
    char ch;
    bool fAlt;
    USHORT idFocus;                  // the focus afterwards
    std::vector<USHORT> aidPressed;  // WM_COMMAND ids the client got
    USHORT idDefault;                // the one child with the emphasis afterwards
    ULONG ulResult;                  // of ZeqDlgChar for the press
};

// GoogleTest finds this overload by argument lookup and prints the case name in a failure message
// instead of the contents of the struct.
void PrintTo(const MnemonicCase& c, std::ostream* pos) { *pos << c.pszName; }

class ZeqDlgCharMnemonic : public ZeqDlgCharTest, public ::testing::WithParamInterface<MnemonicCase> {};

TEST_P(ZeqDlgCharMnemonic, FocusesAndPressesAsTheMatchesSay) {
    const MnemonicCase& c = GetParam();
    Focus(c.idFrom);
    Letter(c.ch, c.fAlt);
    EXPECT_EQ(FocusId(), c.idFocus);
    EXPECT_EQ(CommandIds(), c.aidPressed);
    // FALSE in the second half says that the command did not come from the pointer. When no button
    // was pressed the list is empty and the loop checks nothing; the comparison of the ids has
    // already covered that.
    for (const Command& command : aCommands) EXPECT_EQ(command.mp2, MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    EXPECT_EQ(Defaults(), std::vector<USHORT>{c.idDefault});
    EXPECT_EQ(LONGFROMMR(PressResult(0, static_cast<USHORT>(c.ch))), c.ulResult);
    // Only a key ZeqDlgChar did not use reaches WinDefWindowProc, and so the owner, on its press.
    const bool fOwnerGotPress = c.ulResult == kOwnerAnswer;
    // The mask keeps entries that have KC_CHAR set and KC_KEYUP clear. Without it the release of
    // the letter, which is passed to the owner even when the press was used, would be counted too.
    EXPECT_EQ(std::count_if(aOwnerKeyFlags.begin(), aOwnerKeyFlags.end(),
                            [](USHORT fs) { return (fs & (KC_KEYUP | KC_CHAR)) == KC_CHAR; }),
              fOwnerGotPress ? 1 : 0);
}

// A single match is focused and pressed, while several matches only move the focus. For 's' the
// search goes from the entry field to Save, from Save to Send, and from Send past the last child
// back to Save. The radio case starts on Save, which has the emphasis, and ends with it on OK,
// because Green is not a push button. An empty aidPressed means that no WM_COMMAND may arrive.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZeqDlgCharMnemonic,
    ::testing::Values(
        MnemonicCase{
            "AltDInTheEntryFieldPressesDialog", ID_ENTRY, 'd', true, ID_DIALOG, {ID_DIALOG}, ID_DIALOG, TRUE},
        MnemonicCase{"AltOPressesTheDefaultButton", ID_ENTRY, 'o', true, ID_OK, {ID_OK}, ID_OK, TRUE},
        MnemonicCase{
            "APlainLetterOnAButtonIsAMnemonicToo", ID_DIALOG, 'o', false, ID_OK, {ID_OK}, ID_OK, TRUE},
        MnemonicCase{"OnlyTheFocusMatchesAfterAFullCycle",
                     ID_DIALOG,
                     'd',
                     true,
                     ID_DIALOG,
                     {ID_DIALOG},
                     ID_DIALOG,
                     TRUE},
        MnemonicCase{"ARadioButtonIsFocusedAndPressedTheEmphasisGoesBack",
                     ID_SAVE,
                     'g',
                     true,
                     ID_GREEN,
                     {},
                     ID_OK,
                     TRUE},
        MnemonicCase{"ALabelFocusesTheNextTabItem", ID_DIALOG, 'n', true, ID_ENTRY, {}, ID_OK, TRUE},
        MnemonicCase{"ASharedMnemonicOnlyMovesTheFocus", ID_ENTRY, 's', true, ID_SAVE, {}, ID_SAVE, TRUE},
        MnemonicCase{"ASharedMnemonicGoesToTheNextMatch", ID_SAVE, 's', true, ID_SEND, {}, ID_SEND, TRUE},
        MnemonicCase{"ASharedMnemonicWrapsPastTheLastChild", ID_SEND, 's', true, ID_SAVE, {}, ID_SAVE, TRUE},
        MnemonicCase{
            "NoMatchGoesToWinDefWindowProc", ID_ENTRY, 'x', true, ID_ENTRY, {}, ID_OK, kOwnerAnswer}),
    [](const auto& tpi) { return std::string(tpi.param.pszName); });

// Complements the Green case of the table, which checks focus, commands and emphasis but not the
// check mark. The focus starts in the entry field, where SetUp left it.
TEST_F(ZeqDlgCharTest, ARadioButtonsMnemonicChecksIt) {
    Letter('g', true);
    EXPECT_EQ(FocusId(), ID_GREEN);
    EXPECT_TRUE(Checked(ID_GREEN));
    EXPECT_FALSE(Checked(ID_RED));
}

TEST_F(ZeqDlgCharTest, AMnemonicWhileTheClientHasTheFocusGoesToWinDefWindowProc) {
    // With the focus on the client itself the key is passed on although Dialog would match. This
    // differs from a focus outside the client, where the search does run, as
    // TheMnemonicSearchStartsAfterTheChildThatHoldsTheFocus shows.
    WinSetFocus(HWND_DESKTOP, hwndClient);
    Pump();
    aOwnerKeyFlags.clear();
    Letter('d', true);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), hwndClient);
    EXPECT_TRUE(aCommands.empty());
    EXPECT_EQ(LONGFROMMR(PressResult(0, 'd')), kOwnerAnswer);
}

// The count ignores case ('s' and 'S' both give 2), finds a mnemonic in the middle of a text ('l'
// in "Bo~ld") and gives 0 for the character 0. It matters because one match is pressed while two
// only move the focus.
TEST_F(ZeqDlgCharTest, CountMnemonicMatchesAsksEveryChild) {
    const struct {
        USHORT usChar;
        USHORT cMatches;
    } acases[] = {{'s', 2}, {'S', 2}, {'d', 1}, {'n', 1}, {'l', 1}, {'x', 0}, {0, 0}};
    for (const auto& c : acases)
        EXPECT_EQ(ZeqCountMnemonicMatches(hwndClient, c.usChar), c.cMatches) << c.usChar;
    WinEnableWindow(Child(ID_SEND), FALSE);  // a disabled button has no mnemonic
    EXPECT_EQ(ZeqCountMnemonicMatches(hwndClient, 's'), 1);
}

// A label whose next tab item is a push button gives that button the emphasis, as any other way
// of focusing a push button does.
TEST_F(ZeqDlgCharTest, ALabelsMnemonicGivesAFollowingPushButtonTheEmphasis) {
    // With the entry field hidden, the next tab item after the label is Dialog, a push button. The
    // test therefore has to start from another control, here Save.
    WinShowWindow(Child(ID_ENTRY), FALSE);
    Focus(ID_SAVE);
    Letter('n', true);
    EXPECT_EQ(FocusId(), ID_DIALOG);
    EXPECT_EQ(Defaults(), std::vector<USHORT>{ID_DIALOG});
    EXPECT_TRUE(aCommands.empty());
}

// The search for a match stays among the client's children: a focus window deeper down stands for
// the child that holds it, a focus outside the client for none.
TEST_F(ZeqDlgCharTest, TheMnemonicSearchStartsAfterTheChildThatHoldsTheFocus) {
    // The inner window is a child of Save, so the search starts after Save and reaches Send. If
    // the deeper focus counted as no child at all, the search would start at the top and stop at
    // Save.
    const HWND hwndInner = create_window(Child(ID_SAVE), "ZeqDlgCharOwner");
    WinSetFocus(HWND_DESKTOP, hwndInner);
    const MPARAM mp1 = CharMp1(KC_CHAR | KC_ALT);
    EXPECT_EQ(LONGFROMMR(ZeqDlgChar(hwndClient, WM_CHAR, mp1, MPFROM2SHORT('s', 0))), TRUE);
    EXPECT_EQ(FocusId(), ID_SEND);

    // Now the focus is in a separate top-level window, so there is no child to start after: the
    // search begins at the top and finds Save. The focus also moves from that window back into the
    // client.
    const HWND hwndOther = create_window(HWND_DESKTOP, "ZeqDlgCharOwner");
    WinShowWindow(hwndOther, TRUE);
    WinSetFocus(HWND_DESKTOP, hwndOther);
    EXPECT_EQ(LONGFROMMR(ZeqDlgChar(hwndClient, WM_CHAR, mp1, MPFROM2SHORT('s', 0))), TRUE);
    EXPECT_EQ(FocusId(), ID_SAVE) << "the first match from the top";
    EXPECT_TRUE(WinIsChild(WinQueryFocus(HWND_DESKTOP), hwndClient));
}

// Tab and Backtab ------------------------------------------------------------------------------------

struct TabCase {
    USHORT idFrom;
    bool fBack;
    USHORT idTo;
    USHORT idDefault;
};

class ZeqDlgCharTab : public ZeqDlgCharTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(ZeqDlgCharTab, GoesWhereTheTabWalkLeads) {
    const TabCase& c = GetParam();
    Focus(c.idFrom);
    // Asked before the key is typed, so the focus is compared with two independent answers: the id
    // in the table and the window that the system's own dialog walk gives.
    const HWND hwndWalk =
        WinEnumDlgItem(hwndClient, Child(c.idFrom), c.fBack ? EDI_PREVTABITEM : EDI_NEXTTABITEM);
    if (c.fBack) {
        // Backtab is typed as Shift with the same physical key as Tab (scan code 0x0F), but with
        // its own virtual key and no character. PressResult below has to look for 0 instead of
        // 0x09 for that reason.
        Stroke(VK_BACKTAB, 0x0F, 0, &kShift);
    } else {
        Stroke(VK_TAB, 0x0F, 0x09);  // Tab carries its character
    }
    EXPECT_EQ(FocusId(), c.idTo);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), hwndWalk);
    EXPECT_EQ(Defaults(), std::vector<USHORT>{c.idDefault});
    EXPECT_EQ(LONGFROMMR(PressResult(c.fBack ? VK_BACKTAB : VK_TAB, c.fBack ? 0 : 0x09)), TRUE);
    EXPECT_TRUE(aCommands.empty());
}

// Bold to the entry field wraps past the end and skips the label, which is no tab stop. Green goes
// to Wrap because Blue is none either. From Send to Red the emphasis falls back to OK, and from
// Red back to Send it moves to Send.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZeqDlgCharTab,
    ::testing::Values(TabCase{ID_ENTRY, false, ID_DIALOG, ID_DIALOG}, TabCase{ID_DIALOG, false, ID_OK, ID_OK},
                      TabCase{ID_OK, false, ID_SAVE, ID_SAVE}, TabCase{ID_SEND, false, ID_RED, ID_OK},
                      TabCase{ID_GREEN, false, ID_WRAP, ID_OK}, TabCase{ID_BOLD, false, ID_ENTRY, ID_OK},
                      TabCase{ID_ENTRY, true, ID_BOLD, ID_OK}, TabCase{ID_RED, true, ID_SEND, ID_SEND},
                      TabCase{ID_DIALOG, true, ID_ENTRY, ID_OK}));

// A walk that finds nothing leaves the focus where it is instead of taking it from every window.
TEST_F(ZeqDlgCharTest, TabAndArrowsInAClientWithoutItemsKeepTheFocus) {
    const HWND hwndEmpty = MakeClient(NULLHANDLE);
    WinSetFocus(HWND_DESKTOP, hwndEmpty);
    const struct {
        USHORT usVirtualKey;
        ULONG ulResult;
    } acases[] = {{VK_TAB, TRUE}, {VK_BACKTAB, TRUE}, {VK_DOWN, FALSE}, {VK_UP, FALSE}};
    for (const auto& c : acases) {
        const MRESULT mresult =
            ZeqDlgChar(hwndEmpty, WM_CHAR, CharMp1(KC_VIRTUALKEY), MPFROM2SHORT(0, c.usVirtualKey));
        EXPECT_EQ(LONGFROMMR(mresult), c.ulResult) << c.usVirtualKey;
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), hwndEmpty) << c.usVirtualKey;
    }
}

// Arrow keys -------------------------------------------------------------------------------------------

struct ArrowCase {
    USHORT idFrom;
    USHORT usVirtualKey;
    USHORT idTo;
    ULONG ulResult;  // TRUE when a radio button was clicked
    USHORT idDefault;
};

class ZeqDlgCharArrow : public ZeqDlgCharTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ZeqDlgCharArrow, WalksTheGroupAndSelectsRadioButtons) {
    const ArrowCase& c = GetParam();
    Focus(c.idFrom);
    // All four arrows are typed with the same scan code, so it is the virtual key that decides the
    // direction.
    Stroke(c.usVirtualKey, 0x50, 0);
    EXPECT_EQ(FocusId(), c.idTo);
    EXPECT_EQ(LONGFROMMR(PressResult(c.usVirtualKey, 0)), c.ulResult);
    EXPECT_EQ(Defaults(), std::vector<USHORT>{c.idDefault});
    // For push buttons and check boxes the expected result is FALSE and the target has to be
    // unchecked: Down from Wrap moves to Bold without checking it.
    EXPECT_EQ(Checked(c.idTo), c.ulResult == TRUE) << "only a radio button is selected by the key";
}

// The walk stays in its group and wraps at both ends: Down from Blue gives Red, Up from Red gives
// Blue, and Down from Send gives Dialog. Right acts like Down and Left like Up. The FALSE rows
// still move the focus; FALSE only says that no radio button was clicked.
INSTANTIATE_TEST_SUITE_P(Cases, ZeqDlgCharArrow,
                         ::testing::Values(ArrowCase{ID_RED, VK_DOWN, ID_GREEN, TRUE, ID_OK},
                                           ArrowCase{ID_RED, VK_RIGHT, ID_GREEN, TRUE, ID_OK},
                                           ArrowCase{ID_BLUE, VK_DOWN, ID_RED, TRUE, ID_OK},
                                           ArrowCase{ID_RED, VK_UP, ID_BLUE, TRUE, ID_OK},
                                           ArrowCase{ID_GREEN, VK_LEFT, ID_RED, TRUE, ID_OK},
                                           ArrowCase{ID_DIALOG, VK_RIGHT, ID_OK, FALSE, ID_OK},
                                           ArrowCase{ID_DIALOG, VK_DOWN, ID_OK, FALSE, ID_OK},
                                           ArrowCase{ID_DIALOG, VK_UP, ID_SEND, FALSE, ID_SEND},
                                           ArrowCase{ID_SEND, VK_DOWN, ID_DIALOG, FALSE, ID_DIALOG},
                                           ArrowCase{ID_WRAP, VK_DOWN, ID_BOLD, FALSE, ID_OK}));

// Enter and Esc ----------------------------------------------------------------------------------------

TEST_F(ZeqDlgCharTest, EnterPressesTheButtonThatCarriesTheEmphasis) {
    const struct {
        USHORT usVirtualKey;
        UCHAR ucScan;
    } akeys[] = {{VK_NEWLINE, 0x1C}, {VK_ENTER, 0x1C}};
    for (const auto& key : akeys) {
        // Each round starts again in the entry field, which puts the emphasis back on OK after the
        // previous round left it on Save. Enter then presses OK without moving the focus out of
        // the field.
        Focus(ID_ENTRY);
        Stroke(key.usVirtualKey, key.ucScan, 0x0D);
        EXPECT_EQ(CommandIds(), std::vector<USHORT>{ID_OK}) << key.usVirtualKey;
        EXPECT_EQ(LONGFROMMR(PressResult(key.usVirtualKey, 0x0D)), TRUE);
        EXPECT_EQ(FocusId(), ID_ENTRY);

        Focus(ID_OK);
        Stroke(VK_TAB, 0x0F, 0x09);  // to Save, which takes the emphasis
        aCommands.clear();
        Stroke(key.usVirtualKey, key.ucScan, 0x0D);
        EXPECT_EQ(CommandIds(), std::vector<USHORT>{ID_SAVE}) << key.usVirtualKey;
    }
}

TEST_F(ZeqDlgCharTest, EnterWithoutADefaultButtonIsNotUsed) {
    // Both places have to be emptied: the handle remembered in the record, from which the emphasis
    // could be restored, and the emphasis on the button itself. The result is then FALSE and not
    // kOwnerAnswer, so the key is not handed to the owner either.
    ZeqQueryInstance(hwndClient)->hwndDefault = NULLHANDLE;
    ZeqClearDefaultEmphasis(hwndClient);
    Stroke(VK_NEWLINE, 0x1C, 0x0D);
    EXPECT_EQ(LONGFROMMR(PressResult(VK_NEWLINE, 0x0D)), FALSE);
    EXPECT_TRUE(aCommands.empty());
}

// Esc reaches the client as the keyboard reports it, with its character 0x1B, and without one.
TEST_F(ZeqDlgCharTest, EscSendsTheCancelCommandToTheClient) {
    Stroke(VK_ESC, 0x01, 0x1B);
    ASSERT_EQ(aCommands.size(), 1u);
    EXPECT_EQ(aCommands[0].usCmd, DID_CANCEL);
    EXPECT_EQ(aCommands[0].mp2, MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    EXPECT_EQ(LONGFROMMR(PressResult(VK_ESC, 0x1B)), TRUE);
    EXPECT_EQ(FocusId(), ID_ENTRY);

    // Sent, not posted: the command is there when ZeqDlgChar returns.
    aCommands.clear();
    EXPECT_EQ(LONGFROMMR(ZeqDlgChar(hwndClient, WM_CHAR, CharMp1(KC_VIRTUALKEY), MPFROM2SHORT(0, VK_ESC))),
              TRUE);
    ASSERT_EQ(aCommands.size(), 1u);
    EXPECT_EQ(aCommands[0].usCmd, DID_CANCEL);
    // CMDSRC_PUSHBUTTON is 1 and FALSE is 0, so this is the same value as in the check above,
    // written as one long.
    EXPECT_EQ(aCommands[0].mp2, MPFROMLONG(1));
}

// Keys ZeqDlgChar passes on ----------------------------------------------------------------------------

struct PassCase {
    const char* pszName;
    USHORT fsFlags;
    USHORT usChar;
    USHORT usVirtualKey;
};

class ZeqDlgCharPassOn : public ZeqDlgCharTest, public ::testing::WithParamInterface<PassCase> {};

// Each goes to WinDefWindowProc, which gives it to the client's owner and returns its answer, and
// changes nothing; without an owner WinDefWindowProc's answer is FALSE.
TEST_P(ZeqDlgCharPassOn, GoesToWinDefWindowProc) {
    const PassCase& c = GetParam();
    // Starts on a push button that has both the focus and the emphasis, so an unwanted move of
    // either one would show in the checks below.
    Focus(ID_DIALOG);
    const MPARAM mp1 = CharMp1(c.fsFlags);
    const MPARAM mp2 = MPFROM2SHORT(c.usChar, c.usVirtualKey);
    EXPECT_EQ(LONGFROMMR(ZeqDlgChar(hwndClient, WM_CHAR, mp1, mp2)), kOwnerAnswer);
    // Comparing the whole list proves that the owner got the message exactly once and with its
    // flags unchanged.
    EXPECT_EQ(aOwnerKeyFlags, std::vector<USHORT>{c.fsFlags});
    EXPECT_EQ(FocusId(), ID_DIALOG);
    EXPECT_TRUE(aCommands.empty());
    EXPECT_EQ(Defaults(), std::vector<USHORT>{ID_DIALOG});

    // Repeating the call without an owner shows that the earlier answer came from the owner and
    // was not made up by ZeqDlgChar.
    WinSetOwner(hwndClient, NULLHANDLE);
    EXPECT_EQ(LONGFROMMR(ZeqDlgChar(hwndClient, WM_CHAR, mp1, mp2)), FALSE);
}

// The flags shared by the release cases: the key comes up, was down before, and has a scan code.
constexpr USHORT kUp = KC_KEYUP | KC_PREVDOWN | KC_SCANCODE;

// The releases belong to keys whose press is used elsewhere in these tests, so acting on them
// would handle one stroke twice; the release of 'o', for example, must not press OK again. Space
// and Backspace are presses with both a character and a virtual key, and are passed on as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZeqDlgCharPassOn,
    ::testing::Values(PassCase{"EscRelease", kUp | KC_VIRTUALKEY | KC_CHAR, 0x1B, VK_ESC},
                      PassCase{"EscReleaseWithoutChar", kUp | KC_VIRTUALKEY, 0, VK_ESC},
                      PassCase{"TabRelease", kUp | KC_VIRTUALKEY | KC_CHAR, 0x09, VK_TAB},
                      PassCase{"EnterRelease", kUp | KC_VIRTUALKEY | KC_CHAR, 0x0D, VK_NEWLINE},
                      PassCase{"DownRelease", kUp | KC_VIRTUALKEY, 0, VK_DOWN},
                      PassCase{"AltMnemonicRelease", kUp | KC_ALT | KC_CHAR, 'o', 0},
                      PassCase{"NeitherCharNorVirtualKey", KC_SCANCODE, 0, 0},
                      PassCase{"SpaceWithItsChar", KC_VIRTUALKEY | KC_CHAR, ' ', VK_SPACE},
                      PassCase{"BackspaceWithItsChar", KC_VIRTUALKEY | KC_CHAR, 0x08, VK_BACKSPACE}),
    [](const auto& tpi) { return std::string(tpi.param.pszName); });

TEST_F(ZeqDlgCharTest, AKeyReleaseFromTheKeyboardIsPassedOn) {
    Stroke(VK_ESC, 0x01, 0x1B);
    // One stroke gives two entries, the press at index 0 and the release at index 1. The assertion
    // stops the test before index 1 is read from a shorter list.
    ASSERT_EQ(aCharCalls.size(), 2u);
    EXPECT_NE(aCharCalls[1].fsFlags & KC_KEYUP, 0);
    EXPECT_EQ(LONGFROMMR(aCharCalls[1].mresult), kOwnerAnswer);
    EXPECT_EQ(aCommands.size(), 1u) << "only the press cancels";
}

// A press with only a virtual key takes another path than the cases above: the result is FALSE and
// the owner's log stays empty, although this client has an owner.
TEST_F(ZeqDlgCharTest, AnUnknownVirtualKeyIsNotUsedAndNotPassedOn) {
    EXPECT_EQ(LONGFROMMR(ZeqDlgChar(hwndClient, WM_CHAR, CharMp1(KC_VIRTUALKEY), MPFROM2SHORT(0, VK_F5))),
              FALSE);
    EXPECT_TRUE(aOwnerKeyFlags.empty());
    EXPECT_EQ(FocusId(), ID_ENTRY);
}

// The default emphasis -----------------------------------------------------------------------------------

TEST_F(ZeqDlgCharTest, TheEmphasisMovesToAFocusedPushButtonAndBackToTheDefault) {
    const struct {
        USHORT idTarget;
        USHORT idDefault;
    } asteps[] = {{ID_DIALOG, ID_DIALOG}, {ID_SAVE, ID_SAVE}, {ID_ENTRY, ID_OK}, {ID_SEND, ID_SEND},
                  {ID_OK, ID_OK},         {ID_RED, ID_OK},    {ID_NAME, ID_OK}};
    // The steps build on each other without a reset, so each one also checks that the button of
    // the step before lost the emphasis. ID_SEND after ID_ENTRY, for example, starts with the
    // emphasis on OK and has to take it from there.
    for (const auto& step : asteps) {
        ZeqSetDefaultEmphasis(hwndClient, Child(step.idTarget));
        EXPECT_EQ(Defaults(), std::vector<USHORT>{step.idDefault}) << step.idTarget;
        EXPECT_EQ(ZeqFindDefaultButton(hwndClient), Child(step.idDefault));
    }
}

TEST_F(ZeqDlgCharTest, RestoreGivesTheEmphasisBackOrRemovesIt) {
    ZeqSetDefaultEmphasis(hwndClient, Child(ID_SAVE));
    ZeqRestoreDefaultButton(hwndClient);
    EXPECT_EQ(Defaults(), std::vector<USHORT>{ID_OK});

    // Clearing takes the emphasis from the buttons but leaves the handle in the record, which is
    // why the restore that follows can give it back to OK.
    ZeqClearDefaultEmphasis(hwndClient);
    EXPECT_TRUE(Defaults().empty());
    EXPECT_EQ(ZeqFindDefaultButton(hwndClient), NULLHANDLE);
    ZeqRestoreDefaultButton(hwndClient);
    EXPECT_EQ(Defaults(), std::vector<USHORT>{ID_OK});

    // Without a remembered default the emphasis is removed everywhere.
    ZeqQueryInstance(hwndClient)->hwndDefault = NULLHANDLE;
    ZeqSetDefaultEmphasis(hwndClient, Child(ID_SEND));
    ZeqRestoreDefaultButton(hwndClient);
    EXPECT_TRUE(Defaults().empty());
}

TEST_F(ZeqDlgCharTest, AWindowWithoutARecordLosesTheEmphasisOnRestore) {
    // The owner class keeps no instance record, so there is no remembered default to return to,
    // and the restore removes the emphasis that BS_DEFAULT gave the button.
    const HWND hwndPlain = create_window(HWND_DESKTOP, "ZeqDlgCharOwner");
    const HWND hwndButton =
        WinCreateWindow(hwndPlain, WC_BUTTON, "~Go", BS_PUSHBUTTON | BS_DEFAULT | WS_VISIBLE, 0, 0, 40, 20,
                        hwndPlain, HWND_TOP, 7, nullptr, nullptr);
    ASSERT_EQ(ZeqFindDefaultButton(hwndPlain), hwndButton);
    ZeqRestoreDefaultButton(hwndPlain);
    EXPECT_EQ(ZeqFindDefaultButton(hwndPlain), NULLHANDLE);
}

TEST_F(ZeqDlgCharTest, KeyboardWalkMovesTheEmphasisWithTheFocus) {
    const struct {
        USHORT idFocus;
        USHORT idDefault;
    } aafter[] = {
        {ID_DIALOG, ID_DIALOG}, {ID_OK, ID_OK}, {ID_SAVE, ID_SAVE}, {ID_SEND, ID_SEND}, {ID_RED, ID_OK}};
    for (const auto& after : aafter) {
        // Five Tabs in a row from the entry field, with no call of Focus between them. Focus sets
        // the emphasis itself, so only this unbroken walk shows that the key handling alone
        // carries it along from step to step and returns it to OK at Red.
        Stroke(VK_TAB, 0x0F, 0x09);
        EXPECT_EQ(FocusId(), after.idFocus);
        EXPECT_EQ(Defaults(), std::vector<USHORT>{after.idDefault}) << after.idFocus;
    }
}

}  // namespace
