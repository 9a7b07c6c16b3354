// The container's record store: the records it allocated, by address, and the tree of those
// inserted, kept as sibling links so that every step of a walk is a constant-time look-up.
// Every operation on a list of records checks the whole list before it changes anything, so a
// bad pointer among good ones changes nothing.
#include <cstdint>
#include <new>

#include "controls/container.h"

namespace pm::controls {

namespace {

// The order argument carries either a record's address or a small code in the same pointer, so the
// code is turned into a pointer and compared; order is not dereferenced here.
bool is_order_code(const RECORDCORE* order, ULONG code) {
    return order == reinterpret_cast<const RECORDCORE*>(static_cast<std::uintptr_t>(code));
}

}  // namespace

// Builds count zeroed records chained through preccNextRecord and returns the first, or null. The
// records belong to the store from here on, but stay outside the tree until insert links them.
PRECORDCORE Records::allocate(ULONG extra, ULONG count) {
    if (count == 0 || extra > kMaxRecordExtra) return nullptr;
    const std::size_t size = sizeof(RECORDCORE) + extra;
    // Blocks gather here first, so a failed allocation midway releases the earlier ones on return
    // and leaves nodes_ untouched.
    std::vector<std::unique_ptr<std::byte[]>> blocks;
    blocks.reserve(count);
    for (ULONG i = 0; i < count; ++i) {
        std::unique_ptr<std::byte[]> block(new (std::nothrow) std::byte[size]());
        if (!block) return nullptr;
        blocks.push_back(std::move(block));
    }
    PRECORDCORE first = nullptr;
    PRECORDCORE previous = nullptr;
    for (std::unique_ptr<std::byte[]>& block : blocks) {
        auto* record = reinterpret_cast<PRECORDCORE>(block.get());
        record->cb = sizeof(RECORDCORE);
        (previous != nullptr ? previous->preccNextRecord : first) = record;
        previous = record;
        // Moving the block hands over ownership without changing its address, which is also the
        // key.
        nodes_[record].memory = std::move(block);
    }
    return first;
}

bool Records::contains(const RECORDCORE* record) const {
    const auto found = nodes_.find(record);
    return found != nodes_.end() && found->second.inserted;
}

// Links count chained records, in chain order, as children of parent, or at top level when it is
// null. Chain records must be allocated but not inserted, which also keeps parent and order out of
// the chain.
bool Records::insert(PRECORDCORE first, ULONG count, PRECORDCORE order, PRECORDCORE parent) {
    if (count == 0 || (parent != nullptr && !contains(parent))) return false;
    PRECORDCORE after = nullptr;  // null: before the parent's first child
    if (is_order_code(order, CMA_END)) {
        after = parent != nullptr ? node(parent).last_child : last_;
    } else if (!is_order_code(order, CMA_FIRST)) {
        // An order record has to be a child of this same parent, else the new siblings would
        // straddle two lists.
        if (!contains(order) || node(order).parent != parent) return false;
        after = order;
    }
    // The chain is walked once to check it, with each record marked against a loop.
    PRECORDCORE record = first;
    // Counts the records marked so far, so exactly those are unmarked. With count 3 and a chain A,
    // B, A, the third look-up finds A marked, checked stays 2 and the call fails.
    ULONG checked = 0;
    bool good = true;
    for (; checked < count; ++checked) {
        const auto found = nodes_.find(record);
        if (found == nodes_.end() || found->second.inserted || found->second.marked) {
            good = false;
            break;
        }
        found->second.marked = true;
        record = record->preccNextRecord;
    }
    record = first;
    for (ULONG i = 0; i < checked; ++i, record = record->preccNextRecord) node_of(record).marked = false;
    if (!good) return false;
    record = first;
    for (ULONG i = 0; i < count; ++i) {
        const PRECORDCORE next = record->preccNextRecord;
        link(record, after, parent);
        after = record;
        record = next;
    }
    return true;
}

// On success the marks stay set, and the caller must clear them or erase the nodes. A mark already
// present means a duplicate in the list; on failure the i marks set so far are undone.
bool Records::mark_all(const PRECORDCORE* records, ULONG count, bool want_inserted) {
    for (ULONG i = 0; i < count; ++i) {
        const auto found = nodes_.find(records[i]);
        if (found == nodes_.end() || found->second.inserted != want_inserted || found->second.marked) {
            unmark(records, i);
            return false;
        }
        found->second.marked = true;
    }
    return true;
}

void Records::unmark(const PRECORDCORE* records, ULONG count) {
    for (ULONG i = 0; i < count; ++i) node_of(records[i]).marked = false;
}

// A count of 0 empties the whole tree. Without free_them the records stay allocated and can be
// inserted again.
bool Records::remove(const PRECORDCORE* records, ULONG count, bool free_them) {
    if (count == 0) {
        while (first_ != nullptr) {
            const PRECORDCORE record = first_;
            unlink(record);
            drop_subtree(record, free_them);
        }
        return true;
    }
    if (records == nullptr || !mark_all(records, count, true)) return false;
    // Records that survive the removal must not keep a mark, or a later insert would refuse them.
    unmark(records, count);
    for (ULONG i = 0; i < count; ++i) {
        // A record listed after its own ancestor has gone with it already.
        if (!contains(records[i])) continue;
        unlink(records[i]);
        drop_subtree(records[i], free_them);
    }
    return true;
}

// Inserted records are refused, and one of them fails the whole call. Unlike in remove, a count of
// 0 does nothing. Erasing a node releases its memory and its mark together.
bool Records::free(const PRECORDCORE* records, ULONG count) {
    if (count == 0) return true;
    if (records == nullptr || !mark_all(records, count, false)) return false;
    for (ULONG i = 0; i < count; ++i) nodes_.erase(records[i]);
    return true;
}

// Depth-first order, parent before children, whether expanded or not: for A with child B, followed
// by sibling C, the steps are A, B, C, null.
PRECORDCORE Records::next_in_tree(const RECORDCORE* record) const {
    const RecordNode& here = node(record);
    if (here.first_child != nullptr) return here.first_child;
    for (const RECORDCORE* at = record; at != nullptr; at = node(at).parent) {
        if (node(at).next != nullptr) return node(at).next;
    }
    return nullptr;
}

// A null after means the front of the list. At either end of the list, head or tail stands in for
// the missing neighbour's link.
void Records::link(PRECORDCORE record, PRECORDCORE after, PRECORDCORE parent) {
    RecordNode& added = node_of(record);
    PRECORDCORE& head = parent != nullptr ? node_of(parent).first_child : first_;
    PRECORDCORE& tail = parent != nullptr ? node_of(parent).last_child : last_;
    const PRECORDCORE before = after != nullptr ? node(after).next : head;
    // The memory is carried through the fresh node; everything else is reset, so a record enters
    // the tree without children.
    added = RecordNode{std::move(added.memory), true, false, parent, after, before, nullptr, nullptr};
    (after != nullptr ? node_of(after).next : head) = record;
    (before != nullptr ? node_of(before).prev : tail) = record;
    ++inserted_count_;
}

// Detaches the record from its siblings and parent but keeps its children, its inserted flag and
// the count, which drop_subtree handles next.
void Records::unlink(PRECORDCORE record) {
    RecordNode& gone = node_of(record);
    PRECORDCORE& head = gone.parent != nullptr ? node_of(gone.parent).first_child : first_;
    PRECORDCORE& tail = gone.parent != nullptr ? node_of(gone.parent).last_child : last_;
    (gone.prev != nullptr ? node_of(gone.prev).next : head) = gone.next;
    (gone.next != nullptr ? node_of(gone.next).prev : tail) = gone.prev;
    gone.parent = gone.prev = gone.next = nullptr;
}

// Expects the record to be unlinked already. Children need no unlinking, since their whole list
// goes; each ends up detached, so a subtree removed without freeing does not keep its shape.
void Records::drop_subtree(PRECORDCORE record, bool free_them) {
    RecordNode& gone = node_of(record);
    for (PRECORDCORE child = gone.first_child; child != nullptr;) {
        // Read before the recursion, which clears or erases the child's node.
        const PRECORDCORE next = node(child).next;
        drop_subtree(child, free_them);
        child = next;
    }
    gone.first_child = gone.last_child = nullptr;
    gone.parent = gone.prev = gone.next = nullptr;
    gone.inserted = false;
    --inserted_count_;
    // Last, because gone refers to the node erased here.
    if (free_them) nodes_.erase(record);
}

}  // namespace pm::controls
