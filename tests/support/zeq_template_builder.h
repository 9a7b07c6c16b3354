// Dialog templates written in memory for the run-time's tests: items listed depth first (an
// item, then its cChildren children, each with its subtree), laid out as the 14-byte header, the
// 30-byte items from offset 14, then item by item its strings, presentation-parameter block and
// control data without padding (the run-time finds each through its offset, at any alignment),
// and the offsets of the fields so that tests can break them.
#pragma once

#include <pm/pm.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/resource_file.h"

namespace runtime_test {

using test_support::ByteVector;

constexpr std::size_t kItemsAt = 14;
constexpr std::size_t kItemBytes = 30;

// Field offsets inside a DLGTITEM.
enum ItemField : std::size_t {
    kChildren = 2,
    kCchClassName = 4,
    kOffClassName = 6,
    kOffText = 10,
    kOffPresParams = 26,
    kOffCtlData = 28,
};

// Where field of item iItem lies in a template whose items start at ulItemsAt.
constexpr std::size_t FieldAt(std::size_t iItem, ItemField field, std::size_t ulItemsAt = kItemsAt) {
    return ulItemsAt + iItem * kItemBytes + field;
}

struct TemplateItem {
    USHORT cChildren = 0;
    PCSZ pszClass = WC_STATIC;  // a predefined class, used when strClassName is empty
    std::string strClassName;
    std::string strText;  // written with a NUL after it
    ULONG flStyle = 0;
    SHORT x = 0, y = 0, cx = 0, cy = 0;
    USHORT id = 0;
    ByteVector abPresParams;  // the block as the template holds it; empty: none
    ByteVector abCtlData;     // empty: none
};

inline void Patch16(ByteVector& ab, std::size_t at, unsigned value) {
    ab[at] = static_cast<unsigned char>(value);
    ab[at + 1] = static_cast<unsigned char>(value >> 8);
}

// The template of aItems: the items from offset 14 and the data after them, or with fItemsLast
// the data first and the items at the end, so that an item too many runs past the resource.
inline ByteVector BuildTemplate(const std::vector<TemplateItem>& aItems, bool fItemsLast = false) {
    using test_support::put16;
    using test_support::put32;
    const std::size_t cbItems = aItems.size() * kItemBytes;
    ByteVector abData;  // strings, blocks and control data, at offsets from ulDataAt
    ByteVector abItems;
    const std::size_t ulDataAt = fItemsLast ? kItemsAt : kItemsAt + cbItems;
    auto fnAppend = [&abData, ulDataAt](const ByteVector& ab) {
        const std::size_t at = ulDataAt + abData.size();
        abData.insert(abData.end(), ab.begin(), ab.end());
        return static_cast<unsigned>(at);
    };
    auto fnAppendString = [&fnAppend](const std::string& str) {
        ByteVector ab(str.begin(), str.end());
        ab.push_back(0);
        return fnAppend(ab);
    };
    for (const TemplateItem& item : aItems) {
        put16(abItems, 0);
        put16(abItems, item.cChildren);
        if (item.strClassName.empty()) {
            put16(abItems, 0);
            put16(abItems, static_cast<USHORT>(reinterpret_cast<std::uintptr_t>(item.pszClass)));
        } else {
            put16(abItems, static_cast<unsigned>(item.strClassName.size()));
            put16(abItems, fnAppendString(item.strClassName));
        }
        put16(abItems, static_cast<unsigned>(item.strText.size()));
        put16(abItems, fnAppendString(item.strText));
        put32(abItems, item.flStyle);
        put16(abItems, static_cast<USHORT>(item.x));
        put16(abItems, static_cast<USHORT>(item.y));
        put16(abItems, static_cast<USHORT>(item.cx));
        put16(abItems, static_cast<USHORT>(item.cy));
        put16(abItems, item.id);
        put16(abItems, item.abPresParams.empty() ? 0 : fnAppend(item.abPresParams));
        put16(abItems, item.abCtlData.empty() ? 0 : fnAppend(item.abCtlData));
    }
    ByteVector ab;
    put16(ab, static_cast<unsigned>(kItemsAt + cbItems + abData.size()));  // cbTemplate
    put16(ab, 0);                                                          // type
    put16(ab, 850);
    put16(ab, static_cast<unsigned>(fItemsLast ? kItemsAt + abData.size() : kItemsAt));
    put16(ab, 1);       // fsTemplateStatus
    put16(ab, 0xFFFF);  // iItemFocus
    put16(ab, 0);       // coffPresParams
    const ByteVector& abFirst = fItemsLast ? abData : abItems;
    const ByteVector& abSecond = fItemsLast ? abItems : abData;
    ab.insert(ab.end(), abFirst.begin(), abFirst.end());
    ab.insert(ab.end(), abSecond.begin(), abSecond.end());
    return ab;
}

// A PRESPARAMS block: cb of the entries, then each entry's id, cb and value.
struct PresParam {
    ULONG id;
    ByteVector abValue;
};

inline ByteVector PresParamBlock(const std::vector<PresParam>& aParams) {
    ByteVector ab;
    test_support::put32(ab, 0);
    for (const PresParam& param : aParams) {
        test_support::put32(ab, param.id);
        test_support::put32(ab, static_cast<std::uint32_t>(param.abValue.size()));
        ab.insert(ab.end(), param.abValue.begin(), param.abValue.end());
    }
    test_support::patch32(ab, 0, static_cast<std::uint32_t>(ab.size() - 4));
    return ab;
}

inline ByteVector LongValue(LONG l) {
    ByteVector ab;
    test_support::put32(ab, static_cast<std::uint32_t>(l));
    return ab;
}

// A string's bytes with its NUL.
inline ByteVector StringValue(const std::string& str) {
    ByteVector ab(str.begin(), str.end());
    ab.push_back(0);
    return ab;
}

}  // namespace runtime_test
