/*
 * Checks the atom table calls: adding, finding, querying and deleting names, both in the shared
 * system table and in private tables. Most tests build a private table, add names and then ask
 * about the returned values, so a table's content starts empty and goes away with the test. String
 * atoms get values from 0xC000 to 0xFFFF and carry a use count; integer atoms from 1 to 0xBFFF
 * stand for themselves and are never stored. Tests that touch the system table must delete as
 * often as they add, because that table outlives them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "pm/win.h"

namespace {

// A private table that is destroyed at the end of the test.
class PrivateTable {
  public:
    PrivateTable() : handle_(WinCreateAtomTable(0, 0)) {}
    // Runs also when an assertion ends the test early. The check skips the call when creation gave
    // no table.
    ~PrivateTable() {
        if (handle_ != NULLHANDLE) WinDestroyAtomTable(handle_);
    }
    // A copy would hold the same handle, and the table would then be destroyed twice.
    PrivateTable(const PrivateTable&) = delete;
    PrivateTable& operator=(const PrivateTable&) = delete;

    HATOMTBL get() const { return handle_; }

  private:
    HATOMTBL handle_;
};

// Builds a name that is no text at all: the upper 16 bits are 0xFFFF and the lower 16 bits hold
// the number, so 0x1234 becomes 0xFFFF1234. The number must fit in 16 bits, since higher bits
// vanish in the OR. The result must not be dereferenced.
PCSZ integer_atom_name(ULONG n) {
    return reinterpret_cast<PCSZ>(static_cast<std::uintptr_t>(0xFFFF0000u | n));
}

// Takes the length from the returned count and not from the terminator, so a failed query gives an
// empty string. The buffer has room for the longest name, 255 characters, and its terminator.
std::string query_name(HATOMTBL table, ATOM atom) {
    char buffer[300] = {};
    const ULONG copied = WinQueryAtomName(table, atom, buffer, sizeof buffer);
    return std::string(buffer, copied);
}

TEST(AtomStrings, SameNameGivesSameValueInAnyCase) {
    const HATOMTBL system = WinQuerySystemAtomTable();
    ASSERT_NE(system, NULLHANDLE);
    EXPECT_EQ(WinQuerySystemAtomTable(), system);

    const ATOM atom = WinAddAtom(system, "AtomsTest.Mixed_Case-1");
    ASSERT_NE(atom, 0u);
    EXPECT_EQ(WinAddAtom(system, "AtomsTest.Mixed_Case-1"), atom);
    EXPECT_EQ(WinAddAtom(system, "ATOMSTEST.MIXED_CASE-1"), atom);
    EXPECT_EQ(WinFindAtom(system, "atomstest.mixed_case-1"), atom);
    // The name keeps the spelling it was first added with.
    EXPECT_EQ(query_name(system, atom), "AtomsTest.Mixed_Case-1");

    // Three adds succeeded above, so three deletes are needed; the find added no use. After them
    // the system table no longer holds the name for a later test.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(WinDeleteAtom(system, atom), 0u);
    EXPECT_EQ(WinFindAtom(system, "AtomsTest.Mixed_Case-1"), 0u);
}

TEST(AtomStrings, CaseFoldingCoversAsciiLettersOnly) {
    struct Case {
        const char* first;
        const char* second;
        bool same;
    };
    // The third pair differs by 0x20 in each character, '[' being 0x5B and '{' 0x7B, so folding by
    // that bit alone would wrongly join them. The last two pairs show that neither a trailing
    // space nor a prefix counts as equal.
    const Case cases[] = {
        {"abcxyz", "ABCXYZ", true}, {"a1_b-2", "A1_B-2", true},
        {"[@]^", "{`}~", false},    // differ by 0x20 like letters, but are not letters
        {"\xC4x", "\xE4x", false},  // Latin-1 letters are not folded
        {"name", "name ", false},   {"name", "nam", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        // A new table for each pair keeps names of earlier pairs from being found.
        PrivateTable table;
        const ATOM first = WinAddAtom(table.get(), c.first);
        ASSERT_NE(first, 0u);
        // The find has to come before the add of the second spelling, because that add would put
        // the name in the table itself.
        EXPECT_EQ(WinFindAtom(table.get(), c.second) == first, c.same);
        EXPECT_EQ(WinAddAtom(table.get(), c.second) == first, c.same);
    }
}

TEST(AtomStrings, ValuesLieInStringAtomRange) {
    PrivateTable table;
    std::set<ATOM> seen;
    for (int i = 0; i < 200; ++i) {
        const ATOM atom = WinAddAtom(table.get(), ("value" + std::to_string(i)).c_str());
        EXPECT_GE(atom, 0xC000u);
        EXPECT_LE(atom, 0xFFFFu);
        // The set refuses a value it already holds, and second is then false.
        EXPECT_TRUE(seen.insert(atom).second) << "value handed out twice: " << atom;
    }
}

TEST(AtomStrings, UseCountFollowsAddAndDeleteUntilAtomDisappears) {
    PrivateTable table;
    const ATOM atom = WinAddAtom(table.get(), "Counted");
    ASSERT_NE(atom, 0u);
    EXPECT_EQ(WinAddAtom(table.get(), "counted"), atom);
    EXPECT_EQ(WinAddAtom(table.get(), "COUNTED"), atom);
    EXPECT_EQ(WinQueryAtomUsage(table.get(), atom), 3u);
    EXPECT_EQ(WinFindAtom(table.get(), "Counted"), atom);
    EXPECT_EQ(WinQueryAtomUsage(table.get(), atom), 3u) << "finding must not count as a use";

    // Three uses go down to 2 and then 1, with the name still found after both deletes. The third
    // delete, after the loop, takes the last use and removes the name.
    for (ULONG remaining = 2; remaining > 0; --remaining) {
        EXPECT_EQ(WinDeleteAtom(table.get(), atom), 0u);
        EXPECT_EQ(WinQueryAtomUsage(table.get(), atom), remaining);
        EXPECT_EQ(WinFindAtom(table.get(), "Counted"), atom);
    }
    EXPECT_EQ(WinDeleteAtom(table.get(), atom), 0u);

    EXPECT_EQ(WinFindAtom(table.get(), "Counted"), 0u);
    EXPECT_EQ(WinQueryAtomUsage(table.get(), atom), 0u);
    EXPECT_EQ(WinQueryAtomLength(table.get(), atom), 0u);
    EXPECT_EQ(query_name(table.get(), atom), "");
    // A delete answers 0 for success and the atom itself for failure.
    EXPECT_EQ(WinDeleteAtom(table.get(), atom), atom) << "deleting a gone atom fails with the atom";
}

TEST(AtomStrings, BadNamesAndAtomsFail) {
    PrivateTable table;
    // 255 characters is the longest name accepted; one more and the add gives 0.
    const std::string longest(255, 'n');
    const std::string too_long(256, 'n');
    EXPECT_NE(WinAddAtom(table.get(), longest.c_str()), 0u);
    EXPECT_EQ(WinQueryAtomLength(table.get(), WinFindAtom(table.get(), longest.c_str())), 255u);

    for (PCSZ name : {static_cast<PCSZ>(nullptr), "", too_long.c_str()}) {
        EXPECT_EQ(WinAddAtom(table.get(), name), 0u);
        EXPECT_EQ(WinFindAtom(table.get(), name), 0u);
    }
    // 0xC123 lies in the string range but was not handed out. 0xFFFFC000 has the low word 0xC000,
    // the value the one stored name received, so a lookup that cut the atom to 16 bits would find
    // it. For atom 0 the delete answers 0, which looks the same as success.
    for (ATOM atom : {0u, 0xC123u, 0x10000u, 0xFFFFC000u}) {
        SCOPED_TRACE(atom);
        EXPECT_EQ(WinQueryAtomUsage(table.get(), atom), 0u);
        EXPECT_EQ(WinQueryAtomLength(table.get(), atom), 0u);
        EXPECT_EQ(query_name(table.get(), atom), "");
        EXPECT_EQ(WinDeleteAtom(table.get(), atom), atom);
    }
}

TEST(AtomValues, FreedValuesComeBackOnlyAfterFreshOnes) {
    PrivateTable table;
    const ATOM first = WinAddAtom(table.get(), "first");
    const ATOM second = WinAddAtom(table.get(), "second");
    ASSERT_EQ(WinDeleteAtom(table.get(), first), 0u);
    // The fresh value 0xC002 is still available, so the freed 0xC000 has to wait.
    const ATOM third = WinAddAtom(table.get(), "third");
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
}

TEST(AtomValues, FullTableReusesOldestFreedValueFirst) {
    PrivateTable table;
    std::vector<ATOM> atoms;
    // 0x4000 names use up the whole range, from 0xC000 for "a0" to 0xFFFF for "a16383".
    for (ULONG i = 0; i < 0x4000; ++i) {
        std::string name = "a";
        name += std::to_string(i);
        const ATOM atom = WinAddAtom(table.get(), name.c_str());
        ASSERT_EQ(atom, 0xC000u + i) << "never-used values go out lowest first";
        atoms.push_back(atom);
    }
    EXPECT_EQ(WinAddAtom(table.get(), "one too many"), 0u);
    // "A1" folds to the stored "a1", so this add needs no new value and works even in a full
    // table.
    EXPECT_EQ(WinAddAtom(table.get(), "A1"), 0xC001u) << "a full table still counts uses of its names";
    EXPECT_EQ(WinFindAtom(table.get(), "a0"), 0xC000u) << "a failed add must not disturb the table";

    // The higher value is freed first on purpose: reuse follows the order of deletion, not the
    // numeric order. Two freed values serve two adds, and the third finds the table full again.
    ASSERT_EQ(WinDeleteAtom(table.get(), atoms[100]), 0u);
    ASSERT_EQ(WinDeleteAtom(table.get(), atoms[7]), 0u);
    EXPECT_EQ(WinAddAtom(table.get(), "reuse 1"), atoms[100]);
    EXPECT_EQ(WinAddAtom(table.get(), "reuse 2"), atoms[7]);
    EXPECT_EQ(WinAddAtom(table.get(), "reuse 3"), 0u);
    EXPECT_EQ(query_name(table.get(), atoms[7]), "reuse 2");
    EXPECT_EQ(WinFindAtom(table.get(), "a7"), 0u);
}

TEST(AtomIntegers, NamesOfIntegerAtoms) {
    struct Case {
        const char* name;
        ATOM expected;
    };
    // Decimal digits after '#' name an integer atom from 1 to 49151, and leading zeros do not
    // matter. 49152 is 0xC000, where string atoms begin. Signs and spaces are refused, although
    // strtoul would accept some of them, and the last number is too large even for 64 bits, so a
    // wrapped result must not pass.
    const Case cases[] = {
        {"#1", 1},     {"#123", 123}, {"#0049151", 0xBFFF}, {"#49151", 0xBFFF},
        {"#", 0},      {"#0", 0},     {"#000", 0},          {"#49152", 0},
        {"#65535", 0}, {"#abc", 0},   {"#12a", 0},          {"#-1", 0},
        {"#+1", 0},    {"# 1", 0},    {"#1 ", 0},           {"#99999999999999999999999", 0},
    };
    PrivateTable table;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WinAddAtom(table.get(), c.name), c.expected);
        EXPECT_EQ(WinFindAtom(table.get(), c.name), c.expected);
    }
}

TEST(AtomIntegers, IntegerAtomsByPointerValue) {
    struct Case {
        ULONG n;
        ATOM expected;
    };
    // The limits are those of the '#' form: 0xBFFF is the last number accepted, and 0 and 0xC000
    // upward give 0.
    const Case cases[] = {{1, 1}, {0x1234, 0x1234}, {0xBFFF, 0xBFFF}, {0, 0}, {0xC000, 0}, {0xFFFF, 0}};
    PrivateTable table;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(WinAddAtom(table.get(), integer_atom_name(c.n)), c.expected);
        EXPECT_EQ(WinFindAtom(table.get(), integer_atom_name(c.n)), c.expected);
    }
}

TEST(AtomIntegers, IntegerAtomsKeepNoEntry) {
    PrivateTable table;
    EXPECT_EQ(WinAddAtom(table.get(), "#42"), 42u);
    EXPECT_EQ(WinAddAtom(table.get(), integer_atom_name(42)), 42u);
    // The use count of an integer atom is fixed at 65535. Adds do not raise it, and deletes report
    // success without lowering it.
    EXPECT_EQ(WinQueryAtomUsage(table.get(), 42), 65535u);
    EXPECT_EQ(WinDeleteAtom(table.get(), 42), 0u);
    EXPECT_EQ(WinDeleteAtom(table.get(), 42), 0u);
    EXPECT_EQ(WinQueryAtomUsage(table.get(), 42), 65535u);
    EXPECT_EQ(WinQueryAtomLength(table.get(), 42), 3u);
    EXPECT_EQ(query_name(table.get(), 42), "#42");
    EXPECT_EQ(query_name(table.get(), 0xBFFF), "#49151");
    // The integer atoms took no string value.
    EXPECT_EQ(WinAddAtom(table.get(), "plain"), 0xC000u);
}

TEST(AtomNames, NameAndLengthWithTruncation) {
    PrivateTable table;
    const ATOM atom = WinAddAtom(table.get(), "Hello");
    ASSERT_NE(atom, 0u);
    EXPECT_EQ(WinQueryAtomLength(table.get(), atom), 5u);

    struct Case {
        ULONG cch_buffer_max;
        ULONG copied;
        const char* text;
    };
    // The size passed in includes the terminator, so 5 leaves room for "Hell" only and 6 is the
    // first size that holds all of "Hello".
    const Case cases[] = {{1, 0, ""}, {2, 1, "H"}, {5, 4, "Hell"}, {6, 5, "Hello"}, {15, 5, "Hello"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cch_buffer_max);
        char buffer[16];
        std::memset(buffer, '?', sizeof buffer);
        EXPECT_EQ(WinQueryAtomName(table.get(), atom, buffer, c.cch_buffer_max), c.copied);
        EXPECT_STREQ(buffer, c.text);
        // With 5 characters copied the terminator is at index 5, and index 6 must still hold the
        // filler.
        EXPECT_EQ(buffer[c.copied + 1], '?') << "wrote past the terminator";
    }

    char buffer[4] = {'?', '?', '?', '?'};
    EXPECT_EQ(WinQueryAtomName(table.get(), atom, buffer, 0), 0u);
    EXPECT_EQ(buffer[0], '?') << "a zero-sized buffer must not be written";
    EXPECT_EQ(WinQueryAtomName(table.get(), atom, nullptr, 10), 0u);
    // 1234 is an integer atom whose name "#1234" is made from the number; a size of 3 cuts it to
    // "#1" and the terminator.
    EXPECT_EQ(WinQueryAtomName(table.get(), 1234, buffer, 3), 2u);
    EXPECT_STREQ(buffer, "#1");
}

TEST(AtomTables, PrivateTablesAreSeparateFromSystemTable) {
    const HATOMTBL system = WinQuerySystemAtomTable();
    PrivateTable first;
    PrivateTable second;
    ASSERT_NE(first.get(), NULLHANDLE);
    ASSERT_NE(second.get(), NULLHANDLE);
    EXPECT_NE(first.get(), system);
    EXPECT_NE(first.get(), second.get());

    const ATOM in_first = WinAddAtom(first.get(), "AtomsTest.Separate");
    ASSERT_NE(in_first, 0u);
    EXPECT_EQ(WinFindAtom(second.get(), "AtomsTest.Separate"), 0u);
    EXPECT_EQ(WinFindAtom(system, "AtomsTest.Separate"), 0u);

    const ATOM in_system = WinAddAtom(system, "AtomsTest.Separate");
    ASSERT_NE(in_system, 0u);
    // The system add of the same name must leave this count at 1, even if both tables gave out the
    // same value.
    EXPECT_EQ(WinQueryAtomUsage(first.get(), in_first), 1u);
    EXPECT_EQ(WinDeleteAtom(system, in_system), 0u);
    EXPECT_EQ(WinFindAtom(first.get(), "AtomsTest.Separate"), in_first);

    // Destroying answers the handle itself on failure and NULLHANDLE on success.
    EXPECT_EQ(WinDestroyAtomTable(system), system) << "the system table cannot be destroyed";
    EXPECT_EQ(WinQuerySystemAtomTable(), system);
}

TEST(AtomTables, DestroyedAndMadeUpHandlesFailEverywhere) {
    // A plain handle is used here, because the table must be destroyed in the middle of the test
    // and its handle value kept.
    HATOMTBL stale = WinCreateAtomTable(64, 37);
    ASSERT_NE(stale, NULLHANDLE);
    const ATOM atom = WinAddAtom(stale, "AtomsTest.Stale");
    ASSERT_NE(atom, 0u);
    EXPECT_EQ(WinDestroyAtomTable(stale), NULLHANDLE);

    // Created right after the destroy, when a reused handle would be most likely to show. It also
    // stays alive through the loop, so the last check can tell whether a call with a bad handle
    // reached it.
    PrivateTable successor;
    EXPECT_NE(successor.get(), stale) << "a destroyed table's handle must not come back soon";

    for (HATOMTBL handle : {stale, HATOMTBL{0}, HATOMTBL{1}, HATOMTBL{0xDEADBEEF}, HATOMTBL{0xFFFFFFFF}}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(WinAddAtom(handle, "AtomsTest.Stale"), 0u);
        EXPECT_EQ(WinAddAtom(handle, "#5"), 0u);
        EXPECT_EQ(WinFindAtom(handle, "AtomsTest.Stale"), 0u);
        EXPECT_EQ(WinQueryAtomUsage(handle, atom), 0u);
        EXPECT_EQ(WinQueryAtomUsage(handle, 5), 0u);
        EXPECT_EQ(WinQueryAtomLength(handle, atom), 0u);
        char buffer[16] = {'?'};
        EXPECT_EQ(WinQueryAtomName(handle, 5, buffer, sizeof buffer), 0u);
        EXPECT_EQ(buffer[0], '?');
        // Both atoms come back as failures. In a live table deleting the integer atom 5 would
        // answer 0, so the handle is judged before the kind of atom.
        EXPECT_EQ(WinDeleteAtom(handle, atom), atom);
        EXPECT_EQ(WinDeleteAtom(handle, 5), 5u);
        EXPECT_EQ(WinDestroyAtomTable(handle), handle);
    }
    EXPECT_EQ(WinFindAtom(successor.get(), "AtomsTest.Stale"), 0u);
}

TEST(AtomThreads, ConcurrentAddsOfOneNameShareOneValue) {
    constexpr int kThreads = 8;
    constexpr int kAddsPerThread = 2000;
    PrivateTable table;
    // Each thread appends only to its own inner vector and the outer one keeps its size, so no
    // lock is needed.
    std::vector<std::vector<ATOM>> results(kThreads);
    // Holds the threads until all eight have arrived, so that their adds overlap. A latch cannot
    // be used twice, which is why the deletes get another.
    std::latch start(kThreads);
    {
        // The threads are joined when this vector goes out of scope, so the results are complete
        // before they are read below.
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                for (int i = 0; i < kAddsPerThread; ++i) {
                    results[t].push_back(
                        WinAddAtom(table.get(), (i % 2 != 0) ? "Shared.Name" : "SHARED.name"));
                }
            });
        }
    }
    const ATOM atom = results[0][0];
    ASSERT_NE(atom, 0u);
    for (const auto& per_thread : results) {
        for (ATOM value : per_thread) ASSERT_EQ(value, atom);
    }
    // 8 threads with 2000 adds give 16000 uses; a lost update would leave fewer.
    EXPECT_EQ(WinQueryAtomUsage(table.get(), atom), ULONG{kThreads * kAddsPerThread});

    // Concurrent deletes drop exactly as many uses as were added.
    std::latch again(kThreads);
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&] {
                again.arrive_and_wait();
                for (int i = 0; i < kAddsPerThread; ++i) WinDeleteAtom(table.get(), atom);
            });
        }
    }
    EXPECT_EQ(WinFindAtom(table.get(), "Shared.Name"), 0u);
    // With 16000 deletes done no use is left, so one more fails and returns the atom.
    EXPECT_EQ(WinDeleteAtom(table.get(), atom), atom);
}

}  // namespace
