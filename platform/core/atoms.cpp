// Atom tables: the process-wide registry of tables that map names (compared without regard to
// ASCII case) to 16-bit values, and the integer atoms, which stand for themselves.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/copy_text.h"
#include "pm/win.h"

namespace pm::core {
namespace {

constexpr ATOM kLastIntegerAtom = 0xBFFF;
constexpr ATOM kFirstStringAtom = 0xC000;
constexpr ATOM kLastStringAtom = 0xFFFF;
constexpr std::size_t kStringAtomCount = kLastStringAtom - kFirstStringAtom + 1;
constexpr std::size_t kMaxNameLength = 255;
constexpr ULONG kIntegerAtomUsage = 65535;
constexpr ULONG kMaxUsage = std::numeric_limits<ULONG>::max();

// The system table's handle; private tables are numbered upwards from the one after it.
constexpr HATOMTBL kSystemTable = 0x5A70'0001;

// A name argument of this form, 0xFFFF in the high 16 bits, names the integer atom below.
constexpr std::uintptr_t kIntegerNameTag = 0xFFFF'0000u;
// No name lives in the first 64 KiB of the address space; such a "pointer" is a bad argument.
constexpr std::uintptr_t kLowestNameAddress = 0x1'0000u;

constexpr bool is_integer_atom(ATOM atom) { return atom >= 1 && atom <= kLastIntegerAtom; }
constexpr bool is_string_atom(ATOM atom) { return atom >= kFirstStringAtom && atom <= kLastStringAtom; }

constexpr char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

struct CaseInsensitiveHash {
    std::size_t operator()(std::string_view s) const noexcept {
        std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the lower-cased bytes
        for (char c : s) {
            hash ^= static_cast<unsigned char>(lower_ascii(c));
            hash *= 1099511628211ull;
        }
        return static_cast<std::size_t>(hash);
    }
};

struct CaseInsensitiveEqual {
    bool operator()(std::string_view a, std::string_view b) const noexcept {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](char x, char y) { return lower_ascii(x) == lower_ascii(y); });
    }
};

// What a caller's name argument denotes.
struct Name {
    enum class Kind { Invalid, Integer, String };
    Kind kind = Kind::Invalid;
    ATOM integer = 0;
    std::string_view text;
};

// "#ddd": decimal digits only, value 1..0xBFFF.
Name parse_integer_name(std::string_view digits) {
    if (digits.empty()) return {};
    ATOM value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return {};
        value = value * 10 + static_cast<ATOM>(c - '0');
        if (value > kLastIntegerAtom) return {};  // also keeps long digit runs from overflowing
    }
    if (value == 0) return {};
    return {Name::Kind::Integer, value, {}};
}

Name parse_name(PCSZ psz) {
    const auto bits = reinterpret_cast<std::uintptr_t>(psz);
    if ((bits & ~std::uintptr_t{0xFFFF}) == kIntegerNameTag) {
        const auto value = static_cast<ATOM>(bits & 0xFFFF);
        if (!is_integer_atom(value)) return {};
        return {Name::Kind::Integer, value, {}};
    }
    if (bits < kLowestNameAddress) return {};
    const std::string_view text(psz, strnlen(psz, kMaxNameLength + 1));
    if (text.empty() || text.size() > kMaxNameLength) return {};
    if (text.front() == '#') return parse_integer_name(text.substr(1));
    return {Name::Kind::String, 0, text};
}

// The "#ddd" name of an integer atom, built without allocating.
class IntegerAtomName {
  public:
    explicit IntegerAtomName(ATOM atom) {
        text_[0] = '#';
        const auto result = std::to_chars(text_.data() + 1, text_.data() + text_.size(), atom);
        length_ = static_cast<std::size_t>(result.ptr - text_.data());
    }
    std::string_view view() const { return {text_.data(), length_}; }

  private:
    std::array<char, 8> text_{};
    std::size_t length_ = 0;
};

// First-in first-out queue of freed values. Its capacity is kept at least the number of values
// ever handed out, grown while adding, so that a deletion never needs to allocate.
class FreedValues {
  public:
    // Makes room for `issued` values; may throw std::bad_alloc and then changes nothing.
    void reserve_for(std::size_t issued) {
        if (issued <= ring_.size()) return;
        const std::size_t capacity =
            std::min(std::max({issued, ring_.size() * 2, std::size_t{16}}), kStringAtomCount);
        std::vector<std::uint16_t> grown(capacity);
        for (std::size_t i = 0; i < size_; ++i) grown[i] = ring_[(head_ + i) % ring_.size()];
        ring_.swap(grown);
        head_ = 0;
    }

    bool empty() const noexcept { return size_ == 0; }
    ATOM front() const noexcept { return ring_[head_]; }

    void pop() noexcept {
        head_ = (head_ + 1) % ring_.size();
        --size_;
    }

    void push(ATOM atom) noexcept {
        ring_[(head_ + size_) % ring_.size()] = static_cast<std::uint16_t>(atom);
        ++size_;
    }

  private:
    std::vector<std::uint16_t> ring_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

class AtomTable {
  public:
    struct Entry {
        std::string name;
        ULONG uses;
    };

    // Adds a use of `name`, creating its entry if needed. Returns 0 when the value space is used
    // up or the count would overflow. May throw std::bad_alloc, leaving the table unchanged.
    ATOM add(std::string_view name) {
        if (const auto found = byName_.find(name); found != byName_.end()) {
            Entry& entry = byValue_.find(found->second)->second;
            if (entry.uses == kMaxUsage) return 0;
            ++entry.uses;
            return found->second;
        }

        // Never-used values go first, then freed ones, oldest first, so that a deleted atom's
        // value does not come back while stale copies of it may still be around.
        const bool fresh = nextFresh_ <= kLastStringAtom;
        if (!fresh && freed_.empty()) return 0;
        const ATOM value = fresh ? nextFresh_ : freed_.front();
        if (fresh) freed_.reserve_for(nextFresh_ - kFirstStringAtom + 1);

        const auto slot = byValue_.try_emplace(value, Entry{std::string(name), 1}).first;
        try {
            // The key views the entry's own string: map nodes never move, so it stays valid.
            byName_.emplace(std::string_view(slot->second.name), value);
        } catch (...) {
            byValue_.erase(slot);
            throw;
        }
        if (fresh) {
            ++nextFresh_;
        } else {
            freed_.pop();
        }
        return value;
    }

    ATOM find(std::string_view name) const noexcept {
        const auto found = byName_.find(name);
        return found == byName_.end() ? 0 : found->second;
    }

    const Entry* entry(ATOM atom) const noexcept {
        const auto found = byValue_.find(atom);
        return found == byValue_.end() ? nullptr : &found->second;
    }

    // Drops one use of `atom`, removing it with its last use; false if there is no such atom.
    bool release(ATOM atom) noexcept {
        const auto found = byValue_.find(atom);
        if (found == byValue_.end()) return false;
        if (--found->second.uses == 0) {
            byName_.erase(std::string_view(found->second.name));
            byValue_.erase(found);
            freed_.push(atom);
        }
        return true;
    }

  private:
    std::unordered_map<ATOM, Entry> byValue_;
    std::unordered_map<std::string_view, ATOM, CaseInsensitiveHash, CaseInsensitiveEqual> byName_;
    FreedValues freed_;
    ATOM nextFresh_ = kFirstStringAtom;
};

class Registry {
  public:
    std::mutex mutex;  // guards everything below and every table's contents

    AtomTable* find(HATOMTBL handle) noexcept {
        if (handle == kSystemTable) return &system_;
        const auto found = private_.find(handle);
        return found == private_.end() ? nullptr : found->second.get();
    }

    // May throw std::bad_alloc, leaving the registry unchanged.
    HATOMTBL create() {
        auto table = std::make_unique<AtomTable>();
        HATOMTBL handle = 0;
        do {
            handle = next_++;  // counts on past destroyed tables so that their handles stay dead
        } while (handle == NULLHANDLE || handle == kSystemTable || private_.contains(handle));
        private_.emplace(handle, std::move(table));
        return handle;
    }

    bool destroy(HATOMTBL handle) noexcept { return private_.erase(handle) != 0; }

  private:
    AtomTable system_;
    std::unordered_map<HATOMTBL, std::unique_ptr<AtomTable>> private_;
    HATOMTBL next_ = kSystemTable + 1;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// Runs fn on the table `handle` names, under the registry's lock; `failure` if it names none.
template <typename Result, typename Fn>
Result with_table(HATOMTBL handle, Result failure, Fn&& fn) {
    Registry& reg = registry();
    const std::lock_guard lock(reg.mutex);
    AtomTable* table = reg.find(handle);
    return table != nullptr ? fn(*table) : failure;
}

// Copies `name` NUL-terminated into the caller's buffer, truncated to fit; no name is longer
// than kMaxNameLength, so a larger buffer size counts as that.
ULONG copy_name(std::string_view name, PSZ buffer, ULONG cchBufferMax) {
    const auto cch = static_cast<LONG>(std::min<ULONG>(cchBufferMax, kMaxNameLength + 1));
    return static_cast<ULONG>(copy_text(name, cch, buffer));
}

}  // namespace
}  // namespace pm::core

using pm::core::AtomTable;

extern "C" {

HATOMTBL WinQuerySystemAtomTable(void) { return pm::core::kSystemTable; }

HATOMTBL WinCreateAtomTable(ULONG /*cbInitial*/, ULONG /*cBuckets*/) {
    // The sizing hints have no bad values and the tables size themselves, so they go unused.
    try {
        auto& reg = pm::core::registry();
        const std::lock_guard lock(reg.mutex);
        return reg.create();
    } catch (const std::bad_alloc&) {
        return NULLHANDLE;
    }
}

HATOMTBL WinDestroyAtomTable(HATOMTBL hAtomTbl) {
    auto& reg = pm::core::registry();
    const std::lock_guard lock(reg.mutex);
    return reg.destroy(hAtomTbl) ? NULLHANDLE : hAtomTbl;
}

ATOM WinAddAtom(HATOMTBL hAtomTbl, PCSZ pszAtomName) {
    const auto name = pm::core::parse_name(pszAtomName);
    try {
        return pm::core::with_table(hAtomTbl, ATOM{0}, [&](AtomTable& table) -> ATOM {
            switch (name.kind) {
                case pm::core::Name::Kind::Integer: return name.integer;
                case pm::core::Name::Kind::String: return table.add(name.text);
                case pm::core::Name::Kind::Invalid: break;
            }
            return 0;
        });
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

ATOM WinFindAtom(HATOMTBL hAtomTbl, PCSZ pszAtomName) {
    const auto name = pm::core::parse_name(pszAtomName);
    return pm::core::with_table(hAtomTbl, ATOM{0}, [&](AtomTable& table) -> ATOM {
        switch (name.kind) {
            case pm::core::Name::Kind::Integer: return name.integer;
            case pm::core::Name::Kind::String: return table.find(name.text);
            case pm::core::Name::Kind::Invalid: break;
        }
        return 0;
    });
}

ATOM WinDeleteAtom(HATOMTBL hAtomTbl, ATOM atom) {
    // Failure hands the atom back, success gives 0.
    return pm::core::with_table(hAtomTbl, atom, [&](AtomTable& table) -> ATOM {
        if (pm::core::is_integer_atom(atom)) return 0;
        if (pm::core::is_string_atom(atom) && table.release(atom)) return 0;
        return atom;
    });
}

ULONG WinQueryAtomUsage(HATOMTBL hAtomTbl, ATOM atom) {
    return pm::core::with_table(hAtomTbl, ULONG{0}, [&](AtomTable& table) -> ULONG {
        if (pm::core::is_integer_atom(atom)) return pm::core::kIntegerAtomUsage;
        const auto* entry = table.entry(atom);
        return entry != nullptr ? entry->uses : 0;
    });
}

ULONG WinQueryAtomLength(HATOMTBL hAtomTbl, ATOM atom) {
    return pm::core::with_table(hAtomTbl, ULONG{0}, [&](AtomTable& table) -> ULONG {
        if (pm::core::is_integer_atom(atom)) {
            return static_cast<ULONG>(pm::core::IntegerAtomName(atom).view().size());
        }
        const auto* entry = table.entry(atom);
        return entry != nullptr ? static_cast<ULONG>(entry->name.size()) : 0;
    });
}

ULONG WinQueryAtomName(HATOMTBL hAtomTbl, ATOM atom, PSZ pchBuffer, ULONG cchBufferMax) {
    if (pchBuffer == nullptr || cchBufferMax == 0) return 0;
    return pm::core::with_table(hAtomTbl, ULONG{0}, [&](AtomTable& table) -> ULONG {
        if (pm::core::is_integer_atom(atom)) {
            return pm::core::copy_name(pm::core::IntegerAtomName(atom).view(), pchBuffer, cchBufferMax);
        }
        const auto* entry = table.entry(atom);
        return entry != nullptr ? pm::core::copy_name(entry->name, pchBuffer, cchBufferMax) : 0;
    });
}

}  // extern "C"
