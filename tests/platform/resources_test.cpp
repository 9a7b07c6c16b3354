// The resource table of module 0 and the loaders of plain resources: which files are taken and
// which hold nothing, DosGetResource / DosQueryResourceSize / DosFreeResource, strings from
// their bundles, and accelerator tables that translate keys.
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/platform_fixture.h"
#include "support/resource_file.h"

namespace {

using test_support::ByteVector;
using test_support::ModuleResources;
using test_support::Resource;
using test_support::resource_file;

// Builds resource files in memory, makes each one module 0 through a ModuleResources object, and
// reads them back through the Dos and Win loaders. The object has to stay in scope while its
// resources are asked for, so tests keep it as a local or a fixture member. Damaged input is made
// on purpose by the builders here, which write counts and lengths that disagree with the bytes
// that follow. Such input must give an error code, a null handle or an empty string. Accelerator
// and menu tests use the platform fixture because they need an anchor block and windows; the
// container and string tests do without.
constexpr unsigned kData = RT_RCDATA;

// Callers must look at rc first: a size of 0 is also the right answer for an empty resource.
ULONG size_of(ULONG type, ULONG id, APIRET* rc) {
    ULONG size = 0;
    *rc = DosQueryResourceSize(NULLHANDLE, type, id, &size);
    return size;
}

// ---- The container ----

TEST(ResourceFileTest, FindsEachResourceOfAWellFormedFileByTypeAndId) {
    // resource_file keeps the order given, and a file is accepted only when sorted by type and
    // then by id, so new entries must go in at their sorted place.
    const ModuleResources module(resource_file({{RT_POINTER, 7, {1}},
                                                {RT_ACCELTABLE, 1, {'f'}},
                                                {kData, 1, {'a', 'b'}},
                                                {kData, 2, {}},
                                                {kData, 0x8000, {'c', 'd', 'e'}}}));
    struct Case {
        ULONG type, id;
        APIRET rc;
        ULONG size;
    };
    for (const Case c :
         {Case{kData, 1, NO_ERROR, 2}, Case{kData, 2, NO_ERROR, 0}, Case{kData, 0x8000, NO_ERROR, 3},
          Case{RT_POINTER, 7, NO_ERROR, 1}, Case{RT_ACCELTABLE, 1, NO_ERROR, 1},
          Case{kData, 3, ERROR_RESOURCE_NOT_FOUND, 0}, Case{RT_BITMAP, 1, ERROR_RESOURCE_NOT_FOUND, 0},
          // Ids and types are 16 bits: a sign-extended 0x8000 is another id.
          Case{kData, 0xFFFF8000, ERROR_RESOURCE_NOT_FOUND, 0},
          Case{kData + 0x10000, 1, ERROR_RESOURCE_NOT_FOUND, 0}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " id " << c.id);
        APIRET rc = 0;
        const ULONG size = size_of(c.type, c.id, &rc);
        EXPECT_EQ(rc, c.rc);
        // The size means something only when the query succeeded.
        if (c.rc == NO_ERROR) {
            EXPECT_EQ(size, c.size);
        }
    }
}

TEST(ResourceFileTest, AFileBreakingAnyRuleHoldsNothing) {
    // Each case below is this file with one thing wrong, so a rejection can be put down to that
    // one rule.
    const ByteVector good = resource_file({{kData, 1, {'x', 'y'}}, {kData, 2, {'z'}}});
    struct Case {
        const char* name;
        ByteVector file;
    };
    // Copies the good file and overwrites bytes from position at; the patch must lie within the
    // file. Numbers are given low byte first, so {9, 0} is 9.
    auto with = [&](std::size_t at, std::vector<unsigned char> bytes) {
        ByteVector file = good;
        for (std::size_t i = 0; i < bytes.size(); ++i) file[at + i] = bytes[i];
        return file;
    };
    // Entries start at 8, each 12 bytes: type, id, offset (4), size (4).
    const std::vector<Case> cases = {
        {"bad magic", with(0, {'N', 'R', 'E', 'Z'})},
        {"bad version", with(4, {2, 0})},
        {"unsorted", resource_file({{kData, 2, {'z'}}, {kData, 1, {'x', 'y'}}})},
        {"unsorted by type", resource_file({{kData + 1, 1, {'z'}}, {kData, 2, {'x', 'y'}}})},
        {"duplicate", resource_file({{kData, 1, {'x', 'y'}}, {kData, 1, {'z'}}})},
        {"offset past the end", with(8 + 12 + 4, {0xFF, 0, 0, 0})},
        {"size past the end", with(8 + 12 + 8, {3, 0, 0, 0})},
        {"size wrapping round", with(8 + 8, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"truncated entry table", ByteVector(good.begin(), good.begin() + 8 + 12 + 6)},
        {"count past the entries", with(6, {9, 0})},
        {"truncated header", ByteVector(good.begin(), good.begin() + 6)},
        {"empty", {}},
    };
    {
        // The good file is tried first: if it were refused too, the cases below would pass without
        // proving anything. The block ends its life before the broken files take its place.
        const ModuleResources module(good);
        APIRET rc = 0;
        EXPECT_EQ(size_of(kData, 2, &rc), 1u);
        ASSERT_EQ(rc, NO_ERROR) << "the unbroken file is taken";
    }
    // The second entry starts at 8 + 12 = 20, with its offset at 24 and its size at 28. The
    // wrapping case sets the first entry's size to 0xFFFFFFFF: added to the offset in 32 bits it
    // gives the offset minus 1, which a plain comparison with the file's length would let through.
    // In "unsorted by type" the ids do rise, so the types alone are out of order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ModuleResources module(c.file);
        // Both ids are asked for, as one bad entry must also hide the sound one.
        for (const ULONG id : {1u, 2u}) {
            APIRET rc = 0;
            size_of(kData, id, &rc);
            EXPECT_EQ(rc, ERROR_RESOURCE_NOT_FOUND) << "id " << id;
        }
    }
}

// ---- DosGetResource, DosQueryResourceSize, DosFreeResource ----

TEST(ResourceFileTest, GetResourceGivesTheBytesAndFreeTakesBackOnlyWhatItGave) {
    const ModuleResources module(resource_file({{kData, 5, {'h', 'e', 'l', 'l', 'o'}}}));
    PVOID first = nullptr;
    PVOID second = nullptr;
    // Two gets of one resource need two frees. The checks hold whether both gets return the same
    // address or different ones: the last free of first is one too many either way.
    ASSERT_EQ(DosGetResource(NULLHANDLE, kData, 5, &first), NO_ERROR);
    ASSERT_EQ(DosGetResource(NULLHANDLE, kData, 5, &second), NO_ERROR);
    EXPECT_EQ(std::memcmp(first, "hello", 5), 0);

    // An address inside the resource is not one that a get returned, so it is refused and uses up
    // neither of the two gets.
    EXPECT_EQ(DosFreeResource(static_cast<char*>(first) + 1), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosFreeResource(nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosFreeResource(first), NO_ERROR);
    EXPECT_EQ(DosFreeResource(second), NO_ERROR) << "each get is freed once";
    EXPECT_EQ(DosFreeResource(first), ERROR_INVALID_PARAMETER);

    // Its own address serves as a value that is not null and that no get would return, so the last
    // check can tell whether a failed call wrote to it.
    PVOID none = &none;
    EXPECT_EQ(DosGetResource(NULLHANDLE, kData, 6, &none), ERROR_RESOURCE_NOT_FOUND);
    // Resource 5 exists in module 0, so the module handle is the only thing wrong here.
    EXPECT_EQ(DosGetResource(1, kData, 5, &none), ERROR_INVALID_MODULE);
    EXPECT_EQ(DosGetResource(NULLHANDLE, kData, 5, nullptr), ERROR_INVALID_PARAMETER);
    ULONG size = 0;
    EXPECT_EQ(DosQueryResourceSize(7, kData, 5, &size), ERROR_INVALID_MODULE);
    EXPECT_EQ(DosQueryResourceSize(NULLHANDLE, kData, 5, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(none, static_cast<PVOID>(&none)) << "a failed get leaves the pointer alone";
}

// ---- Strings ----

class LoadStringTest : public ::testing::Test {
  protected:
    // Bundle 1 holds ids 0 to 15, bundle 2 ids 16 to 31, bundle 627 ids 10016 to 10031.
    LoadStringTest()
        : module_(resource_file({
              {RT_STRING, 1,
               test_support::string_bundle(
                   {"version 1", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "fifteen"})},
              {RT_STRING, 2,
               test_support::string_bundle(
                   {"sixteen", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "thirty-one"})},
              {RT_STRING, 3, malformed_bundle()},
              {RT_STRING, 627,
               test_support::string_bundle({{},
                                            {},
                                            {},
                                            {},
                                            {},
                                            {},
                                            {},
                                            {},
                                            {},
                                            {},
                                            {},
                                            {},
                                            {},
                                            {},
                                            {},
                                            "-1:00000 back to the main window"})},
          })) {}

    // Ids 32 to 47: the first string is fine, the last one's length runs past the bundle's end.
    static ByteVector malformed_bundle() {
        // A bundle is a 16-bit word and then 16 strings, each led by a length byte that counts the
        // closing NUL: "thirty-two" has 10 characters and so the length 11. An empty string is the
        // pair {1, 0}. The loop writes slots 1 to 14, and slot 15 claims 5 bytes where only one
        // follows.
        ByteVector bundle;
        test_support::put16(bundle, 850);
        bundle.push_back(11);
        for (const char c : std::string("thirty-two")) bundle.push_back(static_cast<unsigned char>(c));
        bundle.push_back(0);
        for (int i = 1; i < 15; ++i) bundle.insert(bundle.end(), {1, 0});
        bundle.insert(bundle.end(), {5, 'x'});
        return bundle;
    }

  private:
    // Held as a member so that the bundles stay available for the whole test.
    ModuleResources module_;
};

TEST_F(LoadStringTest, LoadsIdsAtTheBundleBoundaries) {
    struct Case {
        ULONG id;
        const char* text;
    };
    // String id n is in bundle n / 16 + 1 at slot n % 16. So 15 is the last slot of bundle 1 and
    // 16 the first of bundle 2, while 10031 = 626 * 16 + 15 is the last slot of bundle 627.
    for (const Case c : {Case{0, "version 1"}, Case{15, "fifteen"}, Case{16, "sixteen"},
                         Case{31, "thirty-one"}, Case{10031, "-1:00000 back to the main window"}}) {
        SCOPED_TRACE(c.id);
        char buffer[64];
        // Filled with a visible character so that the NUL found by strlen-like comparison must
        // have come from the call.
        std::memset(buffer, '?', sizeof buffer);
        const LONG length = WinLoadString(0, NULLHANDLE, c.id, sizeof buffer, buffer);
        EXPECT_EQ(length, static_cast<LONG>(std::strlen(c.text)));
        EXPECT_STREQ(buffer, c.text);
    }
}

TEST_F(LoadStringTest, CutsTheTextToTheBufferAndAlwaysEndsItWithANul) {
    struct Case {
        LONG cch_max;
        LONG length;
        const char* text;
    };
    // cchMax includes the NUL: 8 just holds the 7 letters of "fifteen", 7 drops the last letter,
    // and 1 leaves room for the NUL alone.
    for (const Case c : {Case{8, 7, "fifteen"}, Case{7, 6, "fiftee"}, Case{2, 1, "f"}, Case{1, 0, ""}}) {
        SCOPED_TRACE(c.cch_max);
        char buffer[16];
        std::memset(buffer, '?', sizeof buffer);
        EXPECT_EQ(WinLoadString(0, NULLHANDLE, 15, c.cch_max, buffer), c.length);
        EXPECT_STREQ(buffer, c.text);
        // The buffer is larger than the largest cchMax used, so this index is always inside it.
        EXPECT_EQ(buffer[c.cch_max], '?') << "nothing written past cchMax";
    }
}

TEST_F(LoadStringTest, MissingIdsAndMalformedBundlesGiveNothing) {
    struct Case {
        const char* name;
        ULONG id;
        HMODULE module;
    };
    // Id 100 would be in bundle 7. 0x10000 + 15 cut to 16 bits would be 15 and load "fifteen", so
    // the id must be checked before it is narrowed. Id 32 is readable by itself, yet its bundle is
    // refused as a whole because of slot 15.
    for (const Case c :
         {Case{"an id of its bundle without text", 1, 0}, Case{"a bundle not there", 100, 0},
          Case{"above 16 bits", 0x10000 + 15, 0}, Case{"another module", 15, 3},
          Case{"a malformed bundle's good entry", 32, 0}, Case{"a malformed bundle's bad entry", 47, 0}}) {
        SCOPED_TRACE(c.name);
        // The old text must be gone afterwards: a failed load with room in the buffer still stores
        // an empty string.
        char buffer[16] = "untouched";
        EXPECT_EQ(WinLoadString(0, c.module, c.id, sizeof buffer, buffer), 0);
        EXPECT_STREQ(buffer, "");
    }
    // With no room even for a NUL the buffer must stay as it was, though id 15 exists.
    char buffer[4] = "abc";
    EXPECT_EQ(WinLoadString(0, NULLHANDLE, 15, 0, buffer), 0);
    EXPECT_EQ(WinLoadString(0, NULLHANDLE, 15, -5, buffer), 0);
    EXPECT_STREQ(buffer, "abc") << "cchMax below 1 writes nothing";
    EXPECT_EQ(WinLoadString(0, NULLHANDLE, 15, 16, nullptr), 0);
}

// ---- Accelerator tables ----

ByteVector accel_table(unsigned count, const std::vector<ACCEL>& entries) {
    // The count is passed apart from the entries so that a test can make the two disagree. Entries
    // are three 16-bit words, 6 bytes, after a header of 4 bytes.
    ByteVector out;
    test_support::put16(out, count);
    test_support::put16(out, 850);
    for (const ACCEL& a : entries) {
        test_support::put16(out, a.fs);
        test_support::put16(out, a.key);
        test_support::put16(out, a.cmd);
    }
    return out;
}

class LoadAccelTableTest : public test_support::PlatformTest {};

TEST_F(LoadAccelTableTest, LoadedTableTranslatesItsKeys) {
    const ModuleResources module(resource_file(
        {{RT_ACCELTABLE, 10004,
          accel_table(2, {{AF_VIRTUALKEY, VK_F3, 10007}, {AF_VIRTUALKEY | AF_SHIFT, VK_F10, 10009}})}}));
    const HACCEL haccel = WinLoadAccelTable(hab, NULLHANDLE, 10004);
    ASSERT_NE(haccel, NULLHANDLE);
    const HWND hwnd = create_window(HWND_DESKTOP, WC_STATIC);
    struct Case {
        USHORT flags;
        USHORT key;
        bool translated;
        USHORT command;
    };
    // The shift state has to match as well: F10 is in the table only with Shift, so the bare key
    // is left alone.
    for (const Case c :
         {Case{KC_VIRTUALKEY, VK_F3, true, 10007}, Case{KC_VIRTUALKEY | KC_SHIFT, VK_F10, true, 10009},
          Case{KC_VIRTUALKEY, VK_F10, false, 0}}) {
        SCOPED_TRACE(c.key);
        // The key message is built by hand and never queued. mp1 holds the flags, a repeat count
        // of 1 and a scan code of 0; mp2 holds no character, and the virtual key in its upper
        // half.
        QMSG qmsg{};
        qmsg.hwnd = hwnd;
        qmsg.msg = WM_CHAR;
        qmsg.mp1 = MPFROMSH2CH(c.flags, 1, 0);
        qmsg.mp2 = MPFROM2SHORT(0, c.key);
        EXPECT_EQ(WinTranslateAccel(hab, hwnd, haccel, &qmsg), c.translated ? TRUE : FALSE);
        // A key that was not translated has no command to compare.
        if (!c.translated) continue;
        // Translation rewrites the message in place: WM_CHAR becomes WM_COMMAND with the entry's
        // command in mp1.
        EXPECT_EQ(qmsg.msg, static_cast<ULONG>(WM_COMMAND));
        EXPECT_EQ(SHORT1FROMMP(qmsg.mp1), c.command);
    }
    EXPECT_TRUE(WinDestroyAccelTable(haccel));
}

TEST_F(LoadAccelTableTest, TablesWhoseCountDoesNotFitGiveNothing) {
    // Table 1 claims three entries, 4 + 3 * 6 = 22 bytes, but holds 16. Table 2 is a single byte,
    // shorter than the count itself. Table 3 is complete with no entries.
    const ModuleResources module(resource_file({
        {RT_ACCELTABLE, 1, accel_table(3, {{AF_VIRTUALKEY, VK_F3, 1}, {AF_VIRTUALKEY, VK_F4, 2}})},
        {RT_ACCELTABLE, 2, {1}},
        {RT_ACCELTABLE, 3, accel_table(0, {})},
    }));
    EXPECT_EQ(WinLoadAccelTable(hab, NULLHANDLE, 1), NULLHANDLE) << "three entries said, two there";
    EXPECT_EQ(WinLoadAccelTable(hab, NULLHANDLE, 2), NULLHANDLE) << "no room for the count";
    EXPECT_EQ(WinLoadAccelTable(hab, NULLHANDLE, 4), NULLHANDLE) << "no such id";
    // Table 3 is a good one, as the load from module 0 below shows, so this call fails on the
    // module alone.
    EXPECT_EQ(WinLoadAccelTable(hab, 1, 3), NULLHANDLE) << "no such module";
    const HACCEL empty = WinLoadAccelTable(hab, NULLHANDLE, 3);
    EXPECT_NE(empty, NULLHANDLE) << "an empty table is a table";
    WinDestroyAccelTable(empty);
}

// ---- Menus ----

ByteVector one_item_menu() {
    // The item takes three words and "~File" with its NUL, 6 + 6 = 12 bytes. The header is four
    // words, and its first one counts the header too: 8 + 12 = 20. The last header word is the
    // number of items.
    ByteVector item;
    test_support::put16(item, MIS_TEXT);
    test_support::put16(item, 0);
    test_support::put16(item, 10006);
    for (const char c : std::string("~File")) item.push_back(static_cast<unsigned char>(c));
    item.push_back(0);
    ByteVector menu;
    test_support::put16(menu, static_cast<unsigned>(8 + item.size()));
    test_support::put16(menu, 0);
    test_support::put16(menu, 850);
    test_support::put16(menu, 1);
    menu.insert(menu.end(), item.begin(), item.end());
    return menu;
}

class LoadMenuTest : public test_support::PlatformTest {};

TEST_F(LoadMenuTest, LoadedMenuIsTheFramesActionBar) {
    // Dropping the last byte leaves 19 bytes under a header that still says 20, so a loader that
    // trusted the header would read past the end.
    ByteVector short_menu = one_item_menu();
    short_menu.pop_back();  // cb now counts a byte past the resource
    const ModuleResources module(
        resource_file({{RT_MENU, 1, short_menu}, {RT_MENU, 10004, one_item_menu()}}));
    // No creation flags are set, so the frame makes no action bar of its own, although its id
    // equals that of the good menu.
    FRAMECDATA data{sizeof(FRAMECDATA), 0, 0, 0};
    const HWND frame = track(WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 200, 100, NULLHANDLE,
                                             HWND_TOP, 10004, &data, nullptr));
    ASSERT_NE(frame, NULLHANDLE);
    EXPECT_EQ(WinLoadMenu(frame, NULLHANDLE, 1), NULLHANDLE) << "a template longer than its resource";
    EXPECT_EQ(WinLoadMenu(frame, NULLHANDLE, 2), NULLHANDLE) << "no such id";
    EXPECT_EQ(WinLoadMenu(frame, 5, 10004), NULLHANDLE) << "no such module";
    // The frame still has no menu after the three failed loads, so the one found below must come
    // from the load that succeeds.
    EXPECT_EQ(WinWindowFromID(frame, FID_MENU), NULLHANDLE);
    const HWND menu = WinLoadMenu(frame, NULLHANDLE, 10004);
    ASSERT_NE(menu, NULLHANDLE);
    EXPECT_EQ(WinWindowFromID(frame, FID_MENU), menu);
    // Shows that the item in the template was read, not just that a menu window was made.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, MPVOID, MPVOID)), 1);
}

}  // namespace
