// The help manager: help tables read and refused, instances made and refused, the HM_ messages'
// results and what the viewer then shows, the help key's routes through the help table and its
// fall-backs to the application, associations, destruction and the dump's help entries.
#include "help/help_manager.h"

#include <gtest/gtest.h>
#include <pm/pm.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "automation/dump.h"
#include "formats/help_writer.h"
#include "help/help_instances.h"
#include "help/help_tables.h"
#include "input/input.h"
#include "json_reader.h"
#include "support/platform_fixture.h"
#include "support/resource_file.h"
#include "support/screen_probe.h"

namespace {

namespace fs = std::filesystem;
using pm::help::Document;
using pm::help::Page;
using pm::help::Panel;
using pm::help::Run;
using pm::help::RunKind;
using test_support::ByteVector;
using test_support::put16;
using test_support::put32;

// ---- Help tables ----

struct Entry {
    unsigned window_id;
    // The value as stored: 0xFFFF in the high word and the subtable's resource id in the low one,
    // so 0xFFFF0007 names subtable 7.
    std::uint32_t subtable;
    unsigned extended_panel;
};

// Eight bytes an entry (id, 32-bit subtable reference, panel), then a 0 word where the next id
// would stand. One entry makes 10 bytes; the cut cases count on that.
ByteVector help_table(const std::vector<Entry>& entries) {
    ByteVector out;
    for (const Entry& e : entries) {
        put16(out, e.window_id);
        put32(out, e.subtable);
        put16(out, e.extended_panel);
    }
    put16(out, 0);
    return out;
}

// Items of id, panel and item_words - 2 more words (999 each).
ByteVector help_subtable(const std::vector<std::pair<unsigned, unsigned>>& items, unsigned item_words = 2) {
    ByteVector out;
    // The first word gives the size of an item in words, so a reader can step over words it does
    // not know. {{11, 21}} becomes 2, 11, 21, 0: 8 bytes.
    put16(out, item_words);
    for (const auto& [id, panel] : items) {
        put16(out, id);
        put16(out, panel);
        for (unsigned i = 2; i < item_words; ++i) put16(out, 999);
    }
    put16(out, 0);
    return out;
}

// Drops bytes from the end. drop must not exceed the size, or the subtraction wraps and asks for a
// huge buffer.
ByteVector cut(ByteVector bytes, std::size_t drop) {
    bytes.resize(bytes.size() - drop);
    return bytes;
}

std::optional<pm::help::HelpTable> read(const ByteVector& table, const std::optional<ByteVector>& subtable) {
    return pm::help::read_help_table(table, [&](std::uint16_t id) -> std::optional<pm::res::Bytes> {
        // The loader knows subtable 7 alone; any other id, or a test that passes no subtable,
        // looks like a missing resource.
        if (id != 7 || !subtable) return std::nullopt;
        return pm::res::Bytes(*subtable);
    });
}

TEST(HelpManagerTables, ReadsEntriesAndTheirSubtables) {
    const ByteVector table = help_table({{100, 0xFFFF0007u, 150}, {200, 0xFFFF0007u, 0}});
    // The same items at 2 and at 4 words each must read alike. At 4 words the first item is 11,
    // 21, 999, 999, so a reader stepping by 2 would take 999 for a topic.
    for (const unsigned item_words : {2u, 4u}) {
        const auto read_table = read(table, help_subtable({{11, 21}, {12, 22}, {11, 23}}, item_words));
        ASSERT_TRUE(read_table.has_value()) << item_words;
        ASSERT_EQ(read_table->entries.size(), 2u);
        const pm::help::HelpTableEntry* entry = read_table->entry(200);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->extended_panel, 0);
        EXPECT_EQ(read_table->entry(100)->extended_panel, 150);
        EXPECT_EQ(read_table->entry(300), nullptr);
        // The first item for a topic holds; the extra words of a wider item are not items.
        EXPECT_EQ(entry->panel_of(11), 21);
        EXPECT_EQ(entry->panel_of(12), 22);
        EXPECT_EQ(entry->panel_of(999), std::nullopt);
    }
    // An empty table is a table.
    EXPECT_TRUE(read(help_table({}), std::nullopt).has_value());
}

TEST(HelpManagerTables, RefusesWhatIsCutShortOrMalformed) {
    const ByteVector table = help_table({{100, 0xFFFF0007u, 150}});
    const ByteVector subtable = help_subtable({{11, 21}});
    // The drops are counted in bytes. From the 10-byte table, 2 removes the ending 0 and 4 also
    // the entry's panel. From the 8-byte subtable, 4 leaves an id without its panel. The 3-word
    // item keeps both id and panel after the cut and lacks just its last word, yet is refused too.
    // An item of 1 word could not hold an id and a panel.
    const struct {
        const char* what;
        ByteVector table;
        std::optional<ByteVector> subtable;
    } cases[] = {
        {"table without its ending 0", cut(table, 2), subtable},
        {"entry cut short", cut(table, 4), subtable},
        {"empty table", {}, subtable},
        {"subtable reference without 0xFFFF", help_table({{100, 0x00000007u, 150}}), subtable},
        {"subtable missing", table, std::nullopt},
        {"subtable without its ending 0", table, cut(subtable, 2)},
        {"subtable item cut short", table, cut(subtable, 4)},
        {"wide item cut short", table, cut(help_subtable({{11, 21}}, 3), 4)},
        {"item size of 1 word", table, help_subtable({}, 1)},
        {"empty subtable", table, ByteVector{}},
    };
    for (const auto& c : cases) EXPECT_FALSE(read(c.table, c.subtable).has_value()) << c.what;
}

// ---- The world the other tests share ----

// Panels of the test library; 7777 is named by the table but not in the library.
constexpr USHORT kKeysPanel = 9999, kGeneralPanel = 10000, kMainPanel = 10004, kControlPanel = 501,
                 kMenuPanel = 600, kLackingPanel = 7777;
// Frame ids: in the table with extended-help panel 10004 / 10000 (the dialog) / one the library
// lacks / none, and one the table does not know.
constexpr USHORT kMainFrame = 10004, kDialogFrame = 10027, kLackingExtFrame = 10040, kNoExtFrame = 10041,
                 kUnknownFrame = 10099;
// Controls: with a subtable item, with an item whose panel the library lacks, without one.
constexpr USHORT kControlWithItem = 501, kControlWithLackingItem = 502, kControlWithoutItem = 777;
// Resource ids, a number space apart from the frame ids: 10004 and 10027 there are windows, while
// these are looked up by resource type and id.
constexpr USHORT kTable = 10000, kSubtable = 10001, kTruncatedTable = 10002, kOtherTable = 10003,
                 kOtherSubtable = 10005;
// A name without a folder, found through the current folder that SetUp changes to.
constexpr PCSZ kLibrary = "HelpManagerTest.Hlp";
constexpr PCSZ kClientClass = "HelpManagerTest.Client";

Panel panel(USHORT id, const std::string& heading) {
    return Panel{id, 1, heading, {Run::marker(RunKind::paragraph), Run::text_run(heading + " text")}};
}

Document library_document() {
    Document document;
    document.title = "Help manager test";
    // Neither sorted by id nor holding kLackingPanel: the tables below name that panel, and this
    // library is where the lookup for it fails.
    document.panels = {panel(kGeneralPanel, "General"), panel(kMainPanel, "Main"), panel(kKeysPanel, "Keys"),
                       panel(kControlPanel, "Control"), panel(kMenuPanel, "Menu item")};
    document.index = {{"Keys", "", kKeysPanel}, {"General", "", kGeneralPanel}};
    return document;
}

ByteVector module_resources() {
    const std::uint32_t sub = 0xFFFF0000u | kSubtable;
    // The main frame and the dialog share a subtable and differ only in their extended-help panel,
    // so the panel shown tells which frame's entry was used. The truncated table loses 3 of its 10
    // bytes, which cuts into the entry itself and not just the ending 0.
    return test_support::resource_file({
        {RT_HELPTABLE, kTable,
         help_table({{kMainFrame, sub, kMainPanel},
                     {kDialogFrame, sub, kGeneralPanel},
                     {kLackingExtFrame, sub, kLackingPanel},
                     {kNoExtFrame, sub, 0}})},
        {RT_HELPTABLE, kTruncatedTable, cut(help_table({{kMainFrame, sub, kMainPanel}}), 3)},
        // For HM_LOAD_HELP_TABLE: the main frame with other panels, the dialog unknown.
        {RT_HELPTABLE, kOtherTable, help_table({{kMainFrame, 0xFFFF0000u | kOtherSubtable, kKeysPanel}})},
        {RT_HELPSUBTABLE, kSubtable,
         help_subtable({{kControlWithItem, kControlPanel},
                        {kControlWithLackingItem, kLackingPanel},
                        {kMenuPanel, kMenuPanel}})},
        {RT_HELPSUBTABLE, kOtherSubtable, help_subtable({{kControlWithoutItem, kMenuPanel}})},
    });
}

void write_file(const fs::path& path, const ByteVector& bytes) {
    // Replaces a file of that name, and the temporary stream closes it before the function
    // returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What the clients heard from the help manager.
struct Heard {
    HWND client;
    ULONG msg;
    ULONG mp1;
    ULONG mp2;
    // Lets whole vectors be compared, so a test checks the messages' order and also that no
    // further one came.
    bool operator==(const Heard&) const = default;
};
// Globals because a window procedure is given no pointer to the test. SetUp resets all three, so
// an answer changed in one test does not reach the next.
std::vector<Heard> g_heard;
// TRUE tells the help manager that the client dealt with the missing item; FALSE sends it on to
// the extended-help panel.
BOOL g_subitem_answer = TRUE;
ULONG g_keys_panel = kKeysPanel;

MRESULT client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT: return test_support::canvas_proc(hwnd, msg, mp1, mp2);
        case HM_ERROR:
        case HM_HELPSUBITEM_NOT_FOUND:
        case HM_QUERY_KEYS_HELP:
        case HM_EXT_HELP_UNDEFINED:
        case WM_HELP:
            // Records the window too, so that a test with two frames can tell which client was
            // asked.
            g_heard.push_back({hwnd, msg, LONGFROMMP(mp1), LONGFROMMP(mp2)});
            if (msg == HM_HELPSUBITEM_NOT_FOUND) return MRFROMLONG(g_subitem_answer);
            if (msg == HM_QUERY_KEYS_HELP) return MRFROMLONG(g_keys_panel);
            // WM_HELP, HM_ERROR and HM_EXT_HELP_UNDEFINED end here and do not go on to the default
            // procedure.
            return nullptr;
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// Each test runs in a folder of its own holding the test library, with the test tables as
// module 0's resources.
class HelpManagerTest : public test_support::PlatformTest {
  protected:
    void SetUp() override {
        // The base comes first: it provides the hab that the class registration below uses.
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        ASSERT_TRUE(WinRegisterClass(hab, kClientClass, client_proc, 0, 0));
        // The process id keeps test processes running at the same time out of each other's folder.
        folder_ = fs::temp_directory_path() / ("pm_help_manager_test_" + std::to_string(getpid()));
        fs::create_directories(folder_);
        // Taken before the change of folder, so that TearDown can go back.
        previous_folder_ = fs::current_path();
        fs::current_path(folder_);
        write_file(kLibrary, pm::help::write_library(library_document()));
        g_heard.clear();
        g_subitem_answer = TRUE;
        g_keys_panel = kKeysPanel;
    }
    void TearDown() override {
        // The platform goes down while its files are still there. Then the process leaves the
        // folder before deleting it.
        PlatformTest::TearDown();
        fs::current_path(previous_folder_);
        fs::remove_all(folder_);
    }

    static HELPINIT init(PCSZ library = kLibrary, ULONG table = kTable) {
        HELPINIT helpinit{};
        helpinit.cb = sizeof(HELPINIT);
        // The pointer field carries a resource reference, not an address: table 10000 becomes
        // 0xFFFF2710.
        helpinit.phtHelpTable =
            reinterpret_cast<PHELPTABLE>(static_cast<std::uintptr_t>(0xFFFF0000u | table));
        helpinit.pszHelpWindowTitle = const_cast<PSZ>("Test help");
        helpinit.pszHelpLibraryName = const_cast<PSZ>(library);
        return helpinit;
    }
    // Takes the record by value because the call writes ulReturnCode into it. A library that
    // cannot be opened still gives an instance, so a handle alone does not prove that there is
    // help to show.
    HWND create(HELPINIT helpinit = init()) {
        const HWND instance = WinCreateHelpInstance(hab, &helpinit);
        EXPECT_NE(instance, NULLHANDLE) << std::hex << helpinit.ulReturnCode;
        return instance;
    }

    // A visible, active frame with a client and three push buttons in it, owned by owner.
    HWND frame(USHORT id, HWND owner = NULLHANDLE) {
        FRAMECDATA data{sizeof(FRAMECDATA), FCF_TITLEBAR, 0, 0};
        const HWND hwnd = track(WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Frame", 0, 0, 0, 0, 0, owner,
                                                HWND_TOP, id, &data, nullptr));
        // The client is both child and owned window of the frame. Its id, FID_CLIENT, is what
        // client_of looks up.
        const HWND client = WinCreateWindow(hwnd, kClientClass, "", WS_VISIBLE, 0, 0, 0, 0, hwnd, HWND_BOTTOM,
                                            FID_CLIENT, nullptr, nullptr);
        // The buttons are children of the client, not of the frame. They lie on top of one
        // another, which does no harm, since the tests move the focus by handle and not with the
        // mouse.
        for (const USHORT control : {kControlWithItem, kControlWithLackingItem, kControlWithoutItem}) {
            WinCreateWindow(client, WC_BUTTON, "Button", WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 60, 20, client,
                            HWND_BOTTOM, control, nullptr, nullptr);
        }
        // Each new frame takes the activation from the one before it, so with several frames the
        // last made is active unless a test says otherwise.
        WinSetWindowPos(hwnd, HWND_TOP, 100, 100, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
        // The focus starts on the client. HelpKeyRoutes relies on this for its Focus::client case,
        // which sets no focus itself.
        WinSetFocus(HWND_DESKTOP, client);
        return hwnd;
    }
    static HWND client_of(HWND frame) { return WinWindowFromID(frame, FID_CLIENT); }
    static HWND control(HWND frame, USHORT id) { return WinWindowFromID(client_of(frame), id); }

    static const pm::help::Viewer* viewer_of(HWND instance) {
        const pm::help::Instance* found = pm::help::find_instance(instance);
        // Null stands for two things: no such instance, or an instance that has not opened a
        // viewer yet. After a dismissal the viewer still exists, only hidden.
        return found != nullptr ? found->viewer() : nullptr;
    }
    // The panel the instance's viewer shows; 0 when it is hidden or shows another page.
    static USHORT shown(HWND instance) {
        const pm::help::Viewer* viewer = viewer_of(instance);
        // 0 cannot be mistaken for a panel, since the library reader refuses an id of zero.
        if (viewer == nullptr || !viewer->visible() || viewer->page() != Page::panel) return 0;
        return viewer->panel_id();
    }
    // For messages whose parameters are numbers. Those that take a string or window handles go
    // through WinSendMsg with their own conversion.
    static ULONG send(HWND instance, ULONG msg, ULONG mp1 = 0, ULONG mp2 = 0) {
        return LONGFROMMR(WinSendMsg(instance, msg, MPFROMLONG(mp1), MPFROMLONG(mp2)));
    }

    fs::path folder_;
    fs::path previous_folder_;
    // A member, so the resources are in place before SetUp runs and stay until after TearDown.
    test_support::ModuleResources resources_{module_resources()};
};

// ---- Creation ----

TEST_F(HelpManagerTest, CreationChecksTheRecordTheTableAndTheLibrary) {
    // Six bytes: the magic and a version, with the rest of the header missing. This tests a read
    // that ends early, apart from the wrong magic below.
    write_file("Truncated.Hlp", ByteVector{'N', 'H', 'L', 'P', 1, 0});
    ByteVector bad_magic = pm::help::write_library(library_document());
    bad_magic[0] = 'X';
    write_file("BadMagic.Hlp", bad_magic);

    const auto with_cb = [](ULONG cb) {
        HELPINIT helpinit = init();
        helpinit.cb = cb;
        return helpinit;
    };
    const auto with_table = [](PHELPTABLE table) {
        HELPINIT helpinit = init();
        helpinit.phtHelpTable = table;
        return helpinit;
    };
    // Two kinds of failure: a library that cannot be used still leaves an instance, with the
    // reason in ulReturnCode, while a bad help table prevents the instance. A bad cb also prevents
    // it but leaves ulReturnCode alone, hence the expected 0x1234.
    const struct {
        const char* what;
        HELPINIT helpinit;
        bool made;
        ULONG return_code;
    } cases[] = {
        {"good", init(), true, 0},
        {"the old record's size", with_cb(HELPINIT_CB_OLD), true, 0},
        {"no help table", with_table(nullptr), true, 0},
        {"a bad cb", with_cb(40), false, 0x1234},
        {"a missing library", init("Missing.Hlp"), true, HMERR_OPEN_LIB_FILE},
        {"no library name", init(nullptr), true, HMERR_OPEN_LIB_FILE},
        {"a library cut short", init("Truncated.Hlp"), true, HMERR_READ_LIB_FILE},
        {"a library with another magic", init("BadMagic.Hlp"), true, HMERR_INVALID_LIB_FILE},
        {"a missing help table", init(kLibrary, 4242), false, HMERR_HELPTABLE_UNDEFINE},
        {"a truncated help table", init(kLibrary, kTruncatedTable), false, HMERR_HELPTABLE_UNDEFINE},
        {"a pointer to a table in memory", with_table(reinterpret_cast<PHELPTABLE>(std::uintptr_t{0x1000})),
         false, HMERR_HELPTABLE_UNDEFINE},
    };
    for (const auto& c : cases) {
        HELPINIT helpinit = c.helpinit;
        // A value that is none of the expected codes, so that success must really write 0 and a
        // refused cb can be seen not to write at all.
        helpinit.ulReturnCode = 0x1234;
        const HWND instance = WinCreateHelpInstance(hab, &helpinit);
        EXPECT_EQ(instance != NULLHANDLE, c.made) << c.what;
        EXPECT_EQ(helpinit.ulReturnCode, c.return_code) << c.what;
        if (instance != NULLHANDLE) {
            EXPECT_NE(pm::help::find_instance(instance), nullptr) << c.what;
            // An instance whose library could not be used has no panel to show.
            const ULONG shown = LONGFROMMR(
                WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMLONG(kGeneralPanel), MPFROMSHORT(HM_RESOURCEID)));
            EXPECT_EQ(shown, c.return_code == 0 ? 0 : HMERR_PANEL_NOT_FOUND) << c.what;
            // The instance is an object window and so stays invisible; what the user sees is the
            // viewer's own frame, which the line above has just opened in the good cases.
            EXPECT_EQ(WinQueryWindow(instance, QW_PARENT), HWND_OBJECT) << c.what;
            EXPECT_FALSE(WinIsWindowVisible(instance)) << c.what;
            EXPECT_TRUE(WinDestroyHelpInstance(instance)) << c.what;
        }
    }
    EXPECT_EQ(WinCreateHelpInstance(hab, nullptr), NULLHANDLE);
}

TEST_F(HelpManagerTest, TheLibraryBesideTheExecutableComesBeforeTheCurrentFolders) {
    // The link leads to the running test program, so this file lands beside it, outside the test's
    // folder; it has to be removed by name below.
    const fs::path beside = fs::read_symlink("/proc/self/exe").parent_path() / "HelpManagerTestBeside.Hlp";
    write_file(beside, pm::help::write_library(library_document()));
    // Same name, unusable contents: if this copy were chosen, the return code would not be 0.
    write_file("HelpManagerTestBeside.Hlp", ByteVector{'j', 'u', 'n', 'k'});
    HELPINIT helpinit = init("HelpManagerTestBeside.Hlp");
    const HWND instance = WinCreateHelpInstance(hab, &helpinit);
    EXPECT_NE(instance, NULLHANDLE);
    EXPECT_EQ(helpinit.ulReturnCode, 0u);
    fs::remove(beside);

    // Without it, the one in the current folder is read, and refused.
    helpinit = init("HelpManagerTestBeside.Hlp");
    const HWND without = WinCreateHelpInstance(hab, &helpinit);
    // Four bytes are too few for a header, so the copy in the current folder counts as cut short,
    // which shows that it was the one found.
    EXPECT_EQ(helpinit.ulReturnCode, HMERR_READ_LIB_FILE);
    EXPECT_TRUE(WinDestroyHelpInstance(without));
}

// ---- Messages to the instance ----

TEST_F(HelpManagerTest, DisplayHelpShowsPanelsAndReportsOnlyInItsResult) {
    const HWND instance = create();
    const HWND main = frame(kMainFrame);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, main));
    // Making and associating an instance opens no window; the viewer comes with the first page
    // that can be shown.
    EXPECT_EQ(viewer_of(instance), nullptr);

    // A panel the library lacks opens no viewer.
    EXPECT_EQ(send(instance, HM_DISPLAY_HELP, kLackingPanel, HM_RESOURCEID), HMERR_PANEL_NOT_FOUND);
    EXPECT_EQ(viewer_of(instance), nullptr);

    EXPECT_EQ(send(instance, HM_DISPLAY_HELP, kMainPanel, HM_RESOURCEID), 0u);
    EXPECT_EQ(shown(instance), kMainPanel);
    EXPECT_TRUE(WinIsWindowVisible(viewer_of(instance)->frame()));

    // Failures leave the page as it was and tell the application nothing.
    const struct {
        // The second pair is 0x12714, whose low 16 bits are kMainPanel: the id must be refused
        // whole, not cut down to a panel that exists. The third asks by name, which is refused
        // although the number would fit a panel.
        ULONG mp1, mp2;
    } failing[] = {
        {kLackingPanel, HM_RESOURCEID}, {0x10000u | kMainPanel, HM_RESOURCEID}, {kMainPanel, HM_PANELNAME}};
    for (const auto& f : failing) {
        EXPECT_EQ(send(instance, HM_DISPLAY_HELP, f.mp1, f.mp2), HMERR_PANEL_NOT_FOUND)
            << f.mp1 << " " << f.mp2;
        EXPECT_EQ(shown(instance), kMainPanel);
    }
    // A failed message answers its sender in the result. HM_ERROR to the client is for the help
    // key, where nobody waits for a result.
    EXPECT_TRUE(g_heard.empty());

    // Panel 0 is help for help.
    EXPECT_EQ(send(instance, HM_DISPLAY_HELP, 0, HM_RESOURCEID), 0u);
    EXPECT_EQ(viewer_of(instance)->page(), Page::help_for_help);
}

TEST_F(HelpManagerTest, IndexContentsDismissAndTitle) {
    const HWND instance = create();
    // No frame is associated in this test: index and contents need just the instance and its
    // library.
    EXPECT_EQ(send(instance, HM_HELP_INDEX), 0u);
    EXPECT_EQ(viewer_of(instance)->page(), Page::index);
    EXPECT_EQ(send(instance, HM_HELP_CONTENTS), 0u);
    EXPECT_EQ(viewer_of(instance)->page(), Page::contents);
    EXPECT_TRUE(viewer_of(instance)->visible());

    EXPECT_EQ(send(instance, HM_DISMISS_WINDOW), 0u);
    // The viewer object is still there after the dismissal, merely hidden, so its frame can be
    // asked for its title below.
    EXPECT_FALSE(viewer_of(instance)->visible());
    EXPECT_FALSE(WinIsWindowVisible(viewer_of(instance)->frame()));

    char title[64] = {};
    WinQueryWindowText(viewer_of(instance)->frame(), sizeof title, title);
    // The title comes from the HELPINIT record, not from the library, whose own title is "Help
    // manager test".
    EXPECT_STREQ(title, "Test help");
    EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_SET_HELP_WINDOW_TITLE, MPFROMP("Other title"), MPVOID)), 0u);
    WinQueryWindowText(viewer_of(instance)->frame(), sizeof title, title);
    EXPECT_STREQ(title, "Other title");

    // A library without index entries, and one without panels.
    Document no_index = library_document();
    // Only the index is removed; the panels stay, so contents must still work for this library.
    no_index.index.clear();
    write_file("NoIndex.Hlp", pm::help::write_library(no_index));
    write_file("Empty.Hlp", pm::help::write_library(Document{"Empty", {}, {}}));
    const HWND without_index = create(init("NoIndex.Hlp"));
    EXPECT_EQ(send(without_index, HM_HELP_INDEX), HMERR_INDEX_NOT_FOUND);
    EXPECT_EQ(send(without_index, HM_HELP_CONTENTS), 0u);
    const HWND empty = create(init("Empty.Hlp"));
    EXPECT_EQ(send(empty, HM_HELP_CONTENTS), HMERR_CONTENT_NOT_FOUND);
    // The refusal comes before a viewer is made, so no empty window appears.
    EXPECT_EQ(viewer_of(empty), nullptr);
}

TEST_F(HelpManagerTest, ExtendedHelpOfTheActiveFrame) {
    const HWND instance = create();
    // No frame of the instance has been active yet.
    EXPECT_EQ(send(instance, HM_EXT_HELP), HMERR_NO_FRAME_WND_IN_CHAIN);

    const struct {
        USHORT frame_id;
        // A frame without an extended-help panel gives 0 although nothing is shown: the request
        // counts as passed on, and the client hears HM_EXT_HELP_UNDEFINED. A panel that is named
        // but lacking is an error in the result, and the client hears nothing.
        ULONG result;
        USHORT panel;    // shown afterwards; 0 none
        bool undefined;  // HM_EXT_HELP_UNDEFINED reached the client
    } cases[] = {
        {kMainFrame, 0, kMainPanel, false},
        {kDialogFrame, 0, kGeneralPanel, false},
        {kLackingExtFrame, HMERR_PANEL_NOT_FOUND, 0, false},
        {kNoExtFrame, 0, 0, true},
        {kUnknownFrame, 0, 0, true},
    };
    for (const auto& c : cases) {
        const HWND hwnd = frame(c.frame_id);
        ASSERT_TRUE(WinAssociateHelpInstance(instance, hwnd));
        // Hides the page of the case before, so that a panel found afterwards was opened by this
        // case.
        send(instance, HM_DISMISS_WINDOW);
        g_heard.clear();
        EXPECT_EQ(send(instance, HM_EXT_HELP), c.result) << c.frame_id;
        EXPECT_EQ(shown(instance), c.panel) << c.frame_id;
        const std::vector<Heard> undefined{{client_of(hwnd), HM_EXT_HELP_UNDEFINED, 0, 0}};
        EXPECT_EQ(g_heard, c.undefined ? undefined : std::vector<Heard>{}) << c.frame_id;
        // Leaves no earlier frame behind that could be taken for the active one in the next case.
        WinDestroyWindow(hwnd);
    }
}

// HM_ERROR posted to an instance (the script's help_error step) reaches the client of the frame
// it serves as the help manager's own report of that error.
TEST_F(HelpManagerTest, AnErrorPostedToTheInstanceIsReportedToTheActiveClient) {
    const HWND instance = create();
    const HWND main = frame(kMainFrame);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, main));
    WinSetActiveWindow(HWND_DESKTOP, main);
    g_heard.clear();
    // Posted and not sent, so it is delivered only when the loop below empties the queue.
    ASSERT_TRUE(WinPostMsg(instance, HM_ERROR, MPFROMLONG(HMERR_NO_MEMORY), MPVOID));
    QMSG qmsg;
    while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
    EXPECT_EQ(g_heard, (std::vector<Heard>{{client_of(main), HM_ERROR, HMERR_NO_MEMORY, 0}}));
}

TEST_F(HelpManagerTest, KeysHelpAsksTheActiveClient) {
    const HWND instance = create();
    const HWND main = frame(kMainFrame);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, main));
    // Three answers: a panel that exists, 0 for no keys help, and an id the library lacks. The
    // last two fail with different codes, and the client is asked once in each case.
    const struct {
        ULONG answer;
        ULONG result;
        USHORT panel;
    } cases[] = {{kKeysPanel, 0, kKeysPanel},
                 {0, HMERR_HELPITEM_NOT_FOUND, 0},
                 {kLackingPanel, HMERR_PANEL_NOT_FOUND, 0}};
    for (const auto& c : cases) {
        send(instance, HM_DISMISS_WINDOW);
        // The panel shown by an earlier case took the activation, so the main frame must get it
        // back before it is asked again.
        WinSetActiveWindow(HWND_DESKTOP, main);
        g_heard.clear();
        g_keys_panel = c.answer;
        EXPECT_EQ(send(instance, HM_KEYS_HELP), c.result) << c.answer;
        EXPECT_EQ(shown(instance), c.panel) << c.answer;
        EXPECT_EQ(g_heard, (std::vector<Heard>{{client_of(main), HM_QUERY_KEYS_HELP, 0, 0}})) << c.answer;
    }
    // With the viewer active, the main frame is still the one asked.
    send(instance, HM_DISPLAY_HELP, kMainPanel, HM_RESOURCEID);
    WinSetActiveWindow(HWND_DESKTOP, viewer_of(instance)->frame());
    // Without this check the last step could pass simply because the main frame was still active.
    ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), viewer_of(instance)->frame());
    g_keys_panel = kKeysPanel;
    EXPECT_EQ(send(instance, HM_KEYS_HELP), 0u);
    EXPECT_EQ(shown(instance), kKeysPanel);
}

// HM_SET_ACTIVE_WINDOW: the frame of the window named serves the help asked from then on, in
// place of the real active window, until NULLHANDLE or its end; mp2 places the viewer.
TEST_F(HelpManagerTest, SetActiveWindowNamesTheFrameHelpServesAndPlacesTheViewer) {
    const HWND instance = create();
    const HWND main = frame(kMainFrame);
    // Made last, so the dialog is the active frame, and its panel, kGeneralPanel, marks help that
    // follows the real active window.
    const HWND dialog = frame(kDialogFrame);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, main));
    ASSERT_TRUE(WinAssociateHelpInstance(instance, dialog));
    ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), dialog);
    const auto set_active = [instance](HWND active, HWND relative) {
        return LONGFROMMR(
            WinSendMsg(instance, HM_SET_ACTIVE_WINDOW, MPFROMHWND(active), MPFROMHWND(relative)));
    };
    // The extended-help panel HM_EXT_HELP shows: the main frame's or the dialog's.
    const auto extended = [instance] {
        // Dismissed first, so a panel left from an earlier request is not read as the answer to
        // this one.
        send(instance, HM_DISMISS_WINDOW);
        EXPECT_EQ(send(instance, HM_EXT_HELP), 0u);
        return shown(instance);
    };

    // A real window that lies directly on the desktop with no frame around it, so there is no
    // frame for it to name.
    const HWND outside_frames = track(WinCreateWindow(HWND_DESKTOP, kClientClass, "", 0, 0, 0, 10, 10,
                                                      NULLHANDLE, HWND_TOP, 0, nullptr, nullptr));
    for (const auto& [active, relative] :
         {std::pair{HWND{0x7654321}, HWND{NULLHANDLE}}, std::pair{outside_frames, HWND{NULLHANDLE}},
          std::pair{main, HWND{0x7654321}}}) {
        EXPECT_EQ(set_active(active, relative), HMERR_INVALID_ASSOC_APP_WND) << active << " " << relative;
        // In the third pair the first window is good and only the second is not. Still the dialog
        // is served, so both are checked before either takes effect.
        EXPECT_EQ(extended(), kGeneralPanel) << "nothing changed";
    }

    // A window inside the main frame names the frame: extended help, keys help and the help key
    // in the dialog all serve it while the dialog stays active.
    ASSERT_EQ(set_active(control(main, kControlWithItem), NULLHANDLE), 0u);
    EXPECT_EQ(extended(), kMainPanel);
    g_heard.clear();
    EXPECT_EQ(send(instance, HM_KEYS_HELP), 0u);
    EXPECT_EQ(g_heard, (std::vector<Heard>{{client_of(main), HM_QUERY_KEYS_HELP, 0, 0}}));
    WinSetActiveWindow(HWND_DESKTOP, dialog);
    // The dialog's control has an item in the shared subtable and would give kControlPanel if the
    // dialog were served. As the main frame is served instead and the focus lies outside it, the
    // question is about that frame: HLPM_FRAME with its id.
    WinSetFocus(HWND_DESKTOP, control(dialog, kControlWithItem));
    send(instance, HM_DISMISS_WINDOW);
    g_heard.clear();
    g_subitem_answer = FALSE;
    EXPECT_TRUE(pm::help::answer_help_key(dialog));
    EXPECT_EQ(g_heard, (std::vector<Heard>{{client_of(main), HM_HELPSUBITEM_NOT_FOUND,
                                            static_cast<USHORT>(HLPM_FRAME), kMainFrame}}));
    EXPECT_EQ(shown(instance), kMainPanel) << "the main frame's extended-help panel";

    // NULLHANDLE, or the frame's end, gives the real active window back.
    ASSERT_EQ(set_active(NULLHANDLE, NULLHANDLE), 0u);
    WinSetActiveWindow(HWND_DESKTOP, dialog);
    EXPECT_EQ(extended(), kGeneralPanel);
    // Has the main frame's id, hence its panel, but is never associated with the instance: naming
    // a frame this way does not require a tie.
    const HWND gone = frame(kMainFrame);
    ASSERT_EQ(set_active(gone, NULLHANDLE), 0u);
    WinSetActiveWindow(HWND_DESKTOP, dialog);
    EXPECT_EQ(extended(), kMainPanel);
    // Destroying the named frame has to end its role by itself; the test sends no further message
    // to reset it.
    WinDestroyWindow(gone);
    WinSetActiveWindow(HWND_DESKTOP, dialog);
    EXPECT_EQ(extended(), kGeneralPanel);

    // The next page shown centres the viewer over mp2's window, kept on the screen; later pages
    // leave it where it is.
    const LONG cx_screen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG cy_screen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    const HWND corner = frame(kMainFrame);
    // The origin is at the bottom left, so y = cy_screen - 100 puts the frame's top edge at the
    // top of the screen.
    WinSetWindowPos(corner, HWND_TOP, cx_screen - 100, cy_screen - 100, 100, 100, SWP_MOVE | SWP_SIZE);
    const auto viewer_pos = [instance] {
        SWP swp{};
        WinQueryWindowPos(viewer_of(instance)->frame(), &swp);
        return swp;
    };
    // For the main frame, 300 by 200 at (100, 100), this gives (250, 200).
    const auto centre = [](const SWP& swp) { return std::pair{swp.x + swp.cx / 2, swp.y + swp.cy / 2}; };
    SWP over{};
    WinQueryWindowPos(main, &over);
    ASSERT_EQ(set_active(NULLHANDLE, main), 0u);
    send(instance, HM_DISPLAY_HELP, kMainPanel, HM_RESOURCEID);
    EXPECT_EQ(centre(viewer_pos()), centre(over));
    // Over a frame in the screen's top right corner it goes as far as the screen lets it.
    ASSERT_EQ(set_active(NULLHANDLE, corner), 0u);
    send(instance, HM_DISPLAY_HELP, kGeneralPanel, HM_RESOURCEID);
    const SWP placed = viewer_pos();
    // Centred over the corner frame the viewer would stick out to the right and at the top, so it
    // is moved back until both edges meet the screen's.
    EXPECT_EQ(std::pair(placed.x + placed.cx, placed.y + placed.cy), std::pair(cx_screen, cy_screen));
    // Moves the window that the placement referred to. If the viewer followed it, or the placement
    // were applied again, the next page would appear elsewhere.
    WinSetWindowPos(corner, NULLHANDLE, 0, 0, 0, 0, SWP_MOVE);
    send(instance, HM_DISPLAY_HELP, kMainPanel, HM_RESOURCEID);
    EXPECT_EQ(centre(viewer_pos()), centre(placed)) << "a later page leaves the viewer where it is";
}

// HM_LOAD_HELP_TABLE replaces the table the help key and extended help read, or keeps the old.
TEST_F(HelpManagerTest, LoadHelpTableReplacesTheTableOrKeepsTheOld) {
    const HWND instance = create();
    const HWND main = frame(kMainFrame);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, main));
    // The panel the help key shows with the focus on control, and what the client heard.
    const auto help_key_on = [&](USHORT control_id) {
        WinSetActiveWindow(HWND_DESKTOP, main);
        WinSetFocus(HWND_DESKTOP, control(main, control_id));
        // After the focus is set, so that the result is a page opened by this key press and not
        // the last one.
        send(instance, HM_DISMISS_WINDOW);
        g_heard.clear();
        EXPECT_TRUE(pm::help::answer_help_key(main));
        return shown(instance);
    };
    const auto load = [instance](ULONG table, ULONG module = 0) {
        return send(instance, HM_LOAD_HELP_TABLE, table, module);
    };

    // The subtable's id exists as a resource, but of another type, and kOtherTable exists but
    // lacks the 0xFFFF in the high word. Both must fail, so neither the id alone nor the bare
    // number is enough.
    const struct {
        const char* what;
        ULONG table, module;
    } failing[] = {
        {"a missing table", 0xFFFF0000u | 4242, 0},
        {"a truncated table", 0xFFFF0000u | kTruncatedTable, 0},
        {"a subtable's id", 0xFFFF0000u | kSubtable, 0},
        {"no resource reference", kOtherTable, 0},
        {"another module", 0xFFFF0000u | kOtherTable, 0x7777},
    };
    for (const auto& f : failing) {
        EXPECT_EQ(load(f.table, f.module), HMERR_HELPTABLE_UNDEFINE) << f.what;
        // Asking the help key, rather than looking at the result alone, proves that the old table
        // still works after the refusal.
        EXPECT_EQ(help_key_on(kControlWithItem), kControlPanel) << f.what << ": the old table is kept";
    }

    ASSERT_EQ(load(0xFFFF0000u | kOtherTable), 0u);
    // The new subtable turns things round: this control, unknown before, now has an item, and
    // kControlWithItem has lost its own.
    EXPECT_EQ(help_key_on(kControlWithoutItem), kMenuPanel);
    g_subitem_answer = FALSE;
    EXPECT_EQ(help_key_on(kControlWithItem), kKeysPanel)
        << "not in the new subtable: its extended-help panel";
    send(instance, HM_DISMISS_WINDOW);
    EXPECT_EQ(send(instance, HM_EXT_HELP), 0u);
    EXPECT_EQ(shown(instance), kKeysPanel);

    // 0 is no table, as at creation: every help key goes to the application.
    ASSERT_EQ(load(0), 0u);
    EXPECT_EQ(help_key_on(kControlWithoutItem), 0);
    // The client still answers FALSE from above, so both steps are seen in order: first the
    // missing item, then the missing extended help.
    EXPECT_EQ(g_heard, (std::vector<Heard>{{client_of(main), HM_HELPSUBITEM_NOT_FOUND,
                                            static_cast<USHORT>(HLPM_WINDOW), kControlWithoutItem},
                                           {client_of(main), HM_EXT_HELP_UNDEFINED, 0, 0}}));
}

// HM_SET_HELP_LIBRARY_NAME replaces the library the panels come from, or keeps the old one.
TEST_F(HelpManagerTest, SetHelpLibraryNameReplacesTheLibraryOrKeepsTheOld) {
    // An id the first library does not have, so finding it or not tells which of the two libraries
    // is in use.
    constexpr USHORT kOtherPanel = 4321;
    write_file("Other.Hlp", pm::help::write_library(Document{"Other", {panel(kOtherPanel, "Other")}, {}}));
    write_file("Truncated.Hlp", ByteVector{'N', 'H', 'L', 'P', 1, 0});
    ByteVector bad_magic = pm::help::write_library(library_document());
    bad_magic[0] = 'X';
    write_file("BadMagic.Hlp", bad_magic);
    const HWND instance = create();
    const HWND main = frame(kMainFrame);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, main));
    const auto set_library = [instance](PCSZ name) {
        return LONGFROMMR(WinSendMsg(instance, HM_SET_HELP_LIBRARY_NAME, MPFROMP(name), MPVOID));
    };
    ASSERT_EQ(send(instance, HM_DISPLAY_HELP, kMainPanel, HM_RESOURCEID), 0u);
    // Kept as a handle, because the viewer it came from will be gone after the change of library.
    const HWND viewer_frame = viewer_of(instance)->frame();

    const struct {
        PCSZ name;
        ULONG result;
    } failing[] = {{"Missing.Hlp", HMERR_OPEN_LIB_FILE},
                   {nullptr, HMERR_OPEN_LIB_FILE},
                   {"Truncated.Hlp", HMERR_READ_LIB_FILE},
                   {"BadMagic.Hlp", HMERR_INVALID_LIB_FILE}};
    for (const auto& f : failing) {
        const char* what = f.name != nullptr ? f.name : "no name";
        EXPECT_EQ(set_library(f.name), f.result) << what;
        EXPECT_EQ(shown(instance), kMainPanel) << what << ": the viewer stays as it was";
        // This request fails in the old library and so also shows that the failed change put no
        // new one in its place.
        EXPECT_EQ(send(instance, HM_DISPLAY_HELP, kOtherPanel, HM_RESOURCEID), HMERR_PANEL_NOT_FOUND) << what;
    }

    ASSERT_EQ(set_library("Other.Hlp"), 0u);
    EXPECT_EQ(viewer_of(instance), nullptr) << "the viewer of the old library closed";
    EXPECT_FALSE(WinIsWindow(hab, viewer_frame));
    EXPECT_EQ(send(instance, HM_DISPLAY_HELP, kMainPanel, HM_RESOURCEID), HMERR_PANEL_NOT_FOUND);
    EXPECT_EQ(send(instance, HM_DISPLAY_HELP, kOtherPanel, HM_RESOURCEID), 0u);
    EXPECT_EQ(shown(instance), kOtherPanel);
    EXPECT_EQ(send(instance, HM_HELP_INDEX), HMERR_INDEX_NOT_FOUND) << "the new library has no index";
    // The help key's panel, from the table, now comes from the new library, which lacks it.
    WinSetActiveWindow(HWND_DESKTOP, main);
    WinSetFocus(HWND_DESKTOP, control(main, kControlWithItem));
    g_heard.clear();
    // The key counts as answered even though no panel could be shown: the error goes to the
    // client, not into this return value.
    EXPECT_TRUE(pm::help::answer_help_key(main));
    EXPECT_EQ(g_heard, (std::vector<Heard>{{client_of(main), HM_ERROR, HMERR_PANEL_NOT_FOUND, 0}}));
}

// ---- The help key ----

enum class Focus { client, frame, control_with_item, control_with_lacking_item, control_without_item };

TEST_F(HelpManagerTest, HelpKeyRoutes) {
    const HWND instance = create();
    // A control is asked about as HLPM_WINDOW with its own id, the client and the frame itself as
    // HLPM_FRAME with the frame's id. TRUE from the client ends the matter; FALSE leads to
    // extended help, which may itself fail or be undefined. An item whose panel is lacking gives
    // HM_ERROR at once, without asking the client or falling back.
    const struct {
        const char* what;
        USHORT frame_id;
        Focus focus;
        BOOL subitem_answer;
        std::vector<std::pair<ULONG, ULONG>> heard;  // (message, mp1) to the client; mp2 below
        ULONG subitem_mp2;                           // HM_HELPSUBITEM_NOT_FOUND's
        USHORT panel;                                // shown afterwards; 0 none
    } cases[] = {
        {"control with an item", kMainFrame, Focus::control_with_item, TRUE, {}, 0, kControlPanel},
        {"control without one, answered",
         kMainFrame,
         Focus::control_without_item,
         TRUE,
         {{HM_HELPSUBITEM_NOT_FOUND, static_cast<USHORT>(HLPM_WINDOW)}},
         kControlWithoutItem,
         0},
        {"control without one, not answered",
         kMainFrame,
         Focus::control_without_item,
         FALSE,
         {{HM_HELPSUBITEM_NOT_FOUND, static_cast<USHORT>(HLPM_WINDOW)}},
         kControlWithoutItem,
         kMainPanel},
        {"the client",
         kMainFrame,
         Focus::client,
         TRUE,
         {{HM_HELPSUBITEM_NOT_FOUND, static_cast<USHORT>(HLPM_FRAME)}},
         kMainFrame,
         0},
        {"the frame",
         kMainFrame,
         Focus::frame,
         FALSE,
         {{HM_HELPSUBITEM_NOT_FOUND, static_cast<USHORT>(HLPM_FRAME)}},
         kMainFrame,
         kMainPanel},
        {"an item whose panel the library lacks",
         kMainFrame,
         Focus::control_with_lacking_item,
         TRUE,
         {{HM_ERROR, HMERR_PANEL_NOT_FOUND}},
         0,
         0},
        {"an extended-help panel the library lacks",
         kLackingExtFrame,
         Focus::control_without_item,
         FALSE,
         {{HM_HELPSUBITEM_NOT_FOUND, static_cast<USHORT>(HLPM_WINDOW)}, {HM_ERROR, HMERR_PANEL_NOT_FOUND}},
         kControlWithoutItem,
         0},
        {"no extended-help panel",
         kNoExtFrame,
         Focus::control_without_item,
         FALSE,
         {{HM_HELPSUBITEM_NOT_FOUND, static_cast<USHORT>(HLPM_WINDOW)}, {HM_EXT_HELP_UNDEFINED, 0}},
         kControlWithoutItem,
         0},
        {"a frame the table does not know",
         kUnknownFrame,
         Focus::control_with_item,
         FALSE,
         {{HM_HELPSUBITEM_NOT_FOUND, static_cast<USHORT>(HLPM_WINDOW)}, {HM_EXT_HELP_UNDEFINED, 0}},
         kControlWithItem,
         0},
    };
    for (const auto& c : cases) {
        const HWND hwnd = frame(c.frame_id);
        ASSERT_TRUE(WinAssociateHelpInstance(instance, hwnd));
        switch (c.focus) {
            // Nothing to do: frame() has left the focus on the client.
            case Focus::client: break;
            case Focus::frame: WinSetFocus(HWND_DESKTOP, hwnd); break;
            case Focus::control_with_item: WinSetFocus(HWND_DESKTOP, control(hwnd, kControlWithItem)); break;
            case Focus::control_with_lacking_item:
                WinSetFocus(HWND_DESKTOP, control(hwnd, kControlWithLackingItem));
                break;
            case Focus::control_without_item:
                WinSetFocus(HWND_DESKTOP, control(hwnd, kControlWithoutItem));
                break;
        }
        send(instance, HM_DISMISS_WINDOW);
        g_heard.clear();
        g_subitem_answer = c.subitem_answer;

        EXPECT_TRUE(pm::help::answer_help_key(hwnd)) << c.what;
        std::vector<Heard> expected;
        for (const auto& [msg, mp1] : c.heard) {
            // The window and the topic are filled in here because the frame is made anew for each
            // case; only the missing-item message carries an mp2.
            expected.push_back(
                {client_of(hwnd), msg, mp1, msg == HM_HELPSUBITEM_NOT_FOUND ? c.subitem_mp2 : 0});
        }
        EXPECT_EQ(g_heard, expected) << c.what;
        EXPECT_EQ(shown(instance), c.panel) << c.what;
        // The next case makes its own frame with its own id, so this one must not remain to be
        // served.
        WinDestroyWindow(hwnd);
    }
}

TEST_F(HelpManagerTest, HelpKeyOnAHighlightedMenuItem) {
    const HWND instance = create();
    const HWND main = frame(kMainFrame);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, main));
    // An action bar: "~File" with a pull-down of the items 600 and 601, then "~Now" (602).
    ByteVector pull_down{0, 0, 0, 0, 0x52, 0x03, 2, 0};
    for (const unsigned id : {600u, 601u}) {
        // An item is three words (style, attribute, id) followed by its text with an ending 0.
        put16(pull_down, MIS_TEXT);
        put16(pull_down, 0);
        put16(pull_down, id);
        pull_down.insert(pull_down.end(), {'~', 'I', 't', 'e', 'm', 0});
    }
    // The first byte takes the total size, known only now: 8 bytes of header and two items of 6 +
    // 6 give 32. It must stay below 256, as a single byte is written.
    pull_down[0] = static_cast<unsigned char>(pull_down.size());
    ByteVector bar{0, 0, 0, 0, 0x52, 0x03, 2, 0};
    put16(bar, MIS_TEXT | MIS_SUBMENU);
    put16(bar, 0);
    put16(bar, 10006);
    bar.insert(bar.end(), {'~', 'F', 'i', 'l', 'e', 0});
    // A submenu's template follows directly after the text of the item that opens it. The finished
    // bar then counts it in its own size: 8 + 12 + 32 + 11 = 63.
    bar.insert(bar.end(), pull_down.begin(), pull_down.end());
    put16(bar, MIS_TEXT);
    put16(bar, 0);
    put16(bar, 602);
    bar.insert(bar.end(), {'~', 'N', 'o', 'w', 0});
    bar[0] = static_cast<unsigned char>(bar.size());
    const HWND menu = WinCreateMenu(main, bar.data());
    ASSERT_NE(menu, NULLHANDLE);

    const struct {
        // 600 is in the frame's subtable, 601 is a neighbour without an item, and 602 sits on the
        // bar itself, so both levels of the menu are asked about.
        USHORT item;
        USHORT panel;
    } cases[] = {{600, kMenuPanel}, {601, 0}, {602, 0}};
    for (const auto& c : cases) {
        // A viewer that opened took the activation, which ended menu mode.
        send(instance, HM_DISMISS_WINDOW);
        WinSetActiveWindow(HWND_DESKTOP, main);
        ASSERT_TRUE(LONGFROMMR(WinSendMsg(menu, MM_STARTMENUMODE, MPFROM2SHORT(TRUE, 0), MPVOID)));
        ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), menu);
        // The second value lets the search go into the pull-downs; 600 and 601 are not on the bar
        // and could not be selected without it.
        ASSERT_TRUE(LONGFROMMR(WinSendMsg(menu, MM_SELECTITEM, MPFROM2SHORT(c.item, TRUE), MPVOID)));
        // Makes sure the highlight is where the case needs it, since the help key works from the
        // highlighted item.
        ASSERT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYSELITEMID, MPFROM2SHORT(0, TRUE), MPVOID)), c.item);
        g_heard.clear();
        // F1 in menu mode: the menu has the focus, and the key reaches the frame as WM_HELP.
        pm::input::key_pressed(VK_F1, 0, 0);
        pm::input::key_released(VK_F1, 0, 0);
        EXPECT_TRUE(test_support::pump_all(hab));
        // The client answers TRUE by default, so for a missing item the request ends here and no
        // extended help opens.
        const std::vector<Heard> not_found{
            {client_of(main), HM_HELPSUBITEM_NOT_FOUND, static_cast<USHORT>(HLPM_MENU), c.item}};
        EXPECT_EQ(g_heard, c.panel != 0 ? std::vector<Heard>{} : not_found) << c.item;
        EXPECT_EQ(shown(instance), c.panel) << c.item;
        WinSendMsg(menu, MM_ENDMENUMODE, MPFROMSHORT(TRUE), MPVOID);
    }
}

TEST_F(HelpManagerTest, AnOwnedDialogIsServedThroughItsOwnerWithItsOwnEntry) {
    const HWND instance = create();
    const HWND main = frame(kMainFrame);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, main));
    // Owned by the main frame's client and not associated itself; the instance can be reached only
    // through the owner.
    const HWND dialog = frame(kDialogFrame, client_of(main));
    WinSetFocus(HWND_DESKTOP, control(dialog, kControlWithoutItem));
    EXPECT_EQ(WinQueryHelpInstance(control(dialog, kControlWithoutItem)), instance);

    g_subitem_answer = FALSE;
    EXPECT_TRUE(pm::help::answer_help_key(dialog));
    // The dialog's own client is asked, not the owner's, although the tie belongs to the owner.
    EXPECT_EQ(g_heard, (std::vector<Heard>{{client_of(dialog), HM_HELPSUBITEM_NOT_FOUND,
                                            static_cast<USHORT>(HLPM_WINDOW), kControlWithoutItem}}));
    EXPECT_EQ(shown(instance), kGeneralPanel);  // the dialog entry's extended-help panel

    // A frame neither associated nor owned by one is not the help manager's.
    const HWND alone = frame(kMainFrame);
    g_heard.clear();
    EXPECT_EQ(WinQueryHelpInstance(alone), NULLHANDLE);
    // False leaves the key to the caller, and the client is told nothing by this call.
    EXPECT_FALSE(pm::help::answer_help_key(alone));
    EXPECT_TRUE(g_heard.empty());
}

TEST_F(HelpManagerTest, TheHelpKeyPressedReachesTheInstanceThroughTheFrame) {
    const HWND instance = create();
    const HWND main = frame(kMainFrame);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, main));
    const auto press_f1 = [this] {
        pm::input::key_pressed(VK_F1, 0, 0);
        pm::input::key_released(VK_F1, 0, 0);
        EXPECT_TRUE(test_support::pump_all(hab));
    };

    WinSetFocus(HWND_DESKTOP, control(main, kControlWithItem));
    press_f1();
    EXPECT_EQ(shown(instance), kControlPanel);
    // A key that found its panel must not also reach the client as WM_HELP.
    EXPECT_TRUE(g_heard.empty());

    // Untied, the frame hands WM_HELP to its client.
    send(instance, HM_DISMISS_WINDOW);
    ASSERT_TRUE(WinAssociateHelpInstance(NULLHANDLE, main));
    // The viewer had the activation before it was dismissed. F1 goes to the window with the focus,
    // so the main frame needs both back.
    WinSetActiveWindow(HWND_DESKTOP, main);
    WinSetFocus(HWND_DESKTOP, control(main, kControlWithItem));
    press_f1();
    EXPECT_EQ(shown(instance), 0);
    EXPECT_EQ(g_heard, (std::vector<Heard>{{client_of(main), WM_HELP, 0, CMDSRC_ACCELERATOR}}));
}

// ---- Associations and destruction ----

TEST_F(HelpManagerTest, AssociationsTieFramesOnly) {
    const HWND instance = create();
    const HWND main = frame(kMainFrame);
    const HWND button = control(main, kControlWithItem);
    EXPECT_FALSE(WinAssociateHelpInstance(instance, button));
    EXPECT_FALSE(WinAssociateHelpInstance(instance, client_of(main)));
    EXPECT_FALSE(WinAssociateHelpInstance(main, main));  // not an instance
    EXPECT_FALSE(WinAssociateHelpInstance(instance, NULLHANDLE));
    // None of the refused calls may leave a tie behind.
    EXPECT_EQ(WinQueryHelpInstance(main), NULLHANDLE);

    ASSERT_TRUE(WinAssociateHelpInstance(instance, main));
    // A tie to the frame covers the client and the button too: the lookup climbs from the window
    // asked about to its frame.
    for (const HWND window : {main, client_of(main), button})
        EXPECT_EQ(WinQueryHelpInstance(window), instance);

    // A second instance takes the frame over; NULLHANDLE unties it.
    const HWND other = create();
    ASSERT_TRUE(WinAssociateHelpInstance(other, main));
    // The frame holds one tie at a time, so the new association replaces the old without untying
    // it first.
    EXPECT_EQ(WinQueryHelpInstance(button), other);
    ASSERT_TRUE(WinAssociateHelpInstance(NULLHANDLE, main));
    EXPECT_EQ(WinQueryHelpInstance(button), NULLHANDLE);
    EXPECT_FALSE(pm::help::answer_help_key(main));
}

TEST_F(HelpManagerTest, DestroyEndsTheViewerAndTheTies) {
    const HWND instance = create();
    const HWND main = frame(kMainFrame);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, main));
    ASSERT_EQ(send(instance, HM_DISPLAY_HELP, kMainPanel, HM_RESOURCEID), 0u);
    // Kept as a number so that it can still be tested after the instance and its viewer are gone.
    const HWND viewer_frame = viewer_of(instance)->frame();
    ASSERT_TRUE(WinIsWindow(hab, viewer_frame));

    // A valid window that is no instance, then a handle that is no window: both are refused and
    // leave the real instance untouched.
    EXPECT_FALSE(WinDestroyHelpInstance(main));
    EXPECT_FALSE(WinDestroyHelpInstance(0x7654321));
    EXPECT_TRUE(WinDestroyHelpInstance(instance));
    EXPECT_FALSE(WinIsWindow(hab, instance));
    EXPECT_FALSE(WinIsWindow(hab, viewer_frame));
    EXPECT_EQ(pm::help::find_instance(instance), nullptr);
    EXPECT_EQ(WinQueryHelpInstance(main), NULLHANDLE);
    EXPECT_FALSE(pm::help::answer_help_key(main));
    // The old handle is no longer an instance, so destroying it again or associating it fails and
    // does not bring anything back.
    EXPECT_FALSE(WinDestroyHelpInstance(instance));
    EXPECT_FALSE(WinAssociateHelpInstance(instance, main));
}

// ---- The dump ----

TEST_F(HelpManagerTest, TheDumpListsEachInstanceWithThePageItsViewerShows) {
    const HWND instance = create();
    ASSERT_TRUE(WinAssociateHelpInstance(instance, frame(kMainFrame)));
    // Takes a new dump at each call, so it shows the state of that moment. The entry is returned
    // as a copy, because the parsed dump ends with the call.
    const auto help_entry = [instance]() -> std::optional<nelk_json::JsonValue> {
        const auto dumped = nelk_json::JsonReader::parse(pm::automation::dump_json());
        if (!dumped) return std::nullopt;
        for (const nelk_json::JsonValue& entry : dumped->find("help")->array) {
            if (entry.find("instance")->integer() == static_cast<std::int64_t>(instance)) return entry;
        }
        return std::nullopt;
    };
    // The page's name, "" for null; the panel, -1 for null.
    const auto shown = [&]() -> std::pair<std::string, std::int64_t> {
        // value() throws if the instance is not in the dump. The copy has to live as long as the
        // two pointers taken from it below.
        const nelk_json::JsonValue entry = help_entry().value();
        const nelk_json::JsonValue* page = entry.find("page");
        const nelk_json::JsonValue* panel = entry.find("panel");
        return {page->kind == nelk_json::JsonValue::Kind::null ? "" : page->string,
                panel->kind == nelk_json::JsonValue::Kind::null ? -1 : panel->integer()};
    };
    using Shown = std::pair<std::string, std::int64_t>;

    ASSERT_TRUE(help_entry().has_value());
    // The comparison covers the order of the keys as well as their names.
    EXPECT_EQ(help_entry()->keys(), (std::vector<std::string>{"instance", "page", "panel"}));
    EXPECT_EQ(shown(), Shown("", -1));  // no viewer yet
    send(instance, HM_DISPLAY_HELP, kMainPanel, HM_RESOURCEID);
    EXPECT_EQ(shown(), Shown("panel", kMainPanel));
    send(instance, HM_HELP_INDEX);
    // The viewer was showing kMainPanel just before; a page that is no panel must report null and
    // not that earlier id.
    EXPECT_EQ(shown(), Shown("index", -1));
    send(instance, HM_HELP_CONTENTS);
    EXPECT_EQ(shown(), Shown("contents", -1));
    send(instance, HM_DISPLAY_HELP, 0, HM_RESOURCEID);
    EXPECT_EQ(shown(), Shown("help for help", -1));
    send(instance, HM_DISPLAY_HELP, kControlPanel, HM_RESOURCEID);
    send(instance, HM_DISMISS_WINDOW);
    // A dismissed viewer still exists and had a panel open, but the dump reports what can be seen,
    // so it reads the same as no viewer at all.
    EXPECT_EQ(shown(), Shown("", -1));

    WinDestroyHelpInstance(instance);
    EXPECT_FALSE(help_entry().has_value());
}

}  // namespace
