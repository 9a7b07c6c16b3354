// A fixed-capacity table that turns 32-bit handles into objects.
//
// A handle is (generation << 16) | slot. Every reuse of a slot bumps its generation, and freed
// slots are reused oldest first after every fresh slot has been used once, so a stale handle
// is recognised as such for a long time rather than naming a newer object.
//
// The table itself is not locked: its owner guards allocate/release/find with its own lock.
// Each slot also publishes its handle and an owner tag in atomics, so that a thread can ask
// "is this handle one of mine?" without that lock (see owned_by).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>

namespace pm {

template <typename T, std::size_t Capacity>
class HandleTable {
    static_assert(Capacity <= 0x10000, "slot numbers are 16 bits");

  public:
    // Slots below first_slot are kept out of allocation (reserved handles).
    explicit HandleTable(std::uint32_t first_slot = 1) : next_fresh_(first_slot) {}

    // Stores object under a new handle; 0 when the table is full.
    std::uint32_t allocate(std::unique_ptr<T> object, const void* owner = nullptr) {
        std::uint32_t index;
        if (next_fresh_ < Capacity) {
            index = next_fresh_++;
        } else if (!free_.empty()) {
            index = free_.front();
            free_.pop_front();
        } else {
            return 0;
        }
        return install(index, std::move(object), owner);
    }

    // Stores object under a handle chosen by the caller (the reserved ones): generation 0.
    void install_reserved(std::uint32_t handle, std::unique_ptr<T> object) {
        Slot& slot = slots_[handle];
        slot.object = std::move(object);
        slot.handle.store(handle, std::memory_order_release);
    }

    T* find(std::uint32_t handle) const {
        if (!in_range(handle)) return nullptr;
        const Slot& slot = slots_[handle & 0xFFFFu];
        if (handle == 0 || slot.handle.load(std::memory_order_acquire) != handle) return nullptr;
        return slot.object.get();
    }

    // The object behind handle if its slot carries owner's tag; safe without the table's lock
    // for the owner itself, because only the owner allocates or releases slots tagged with it.
    T* owned_by(std::uint32_t handle, const void* owner) const {
        if (!in_range(handle)) return nullptr;
        const Slot& slot = slots_[handle & 0xFFFFu];
        if (owner == nullptr || slot.owner.load(std::memory_order_relaxed) != owner) return nullptr;
        if (slot.handle.load(std::memory_order_relaxed) != handle) return nullptr;
        return slot.object.get();
    }

    // Calls visit(handle, object) for every object in the table.
    template <typename Visit>
    void for_each(Visit visit) const {
        for (std::uint32_t i = 0; i < next_fresh_; ++i) {
            const std::uint32_t handle = slots_[i].handle.load(std::memory_order_relaxed);
            if (handle != 0) visit(handle, *slots_[i].object);
        }
    }

    // Removes the object and gives it back to the caller, who may still need it while unlinking.
    std::unique_ptr<T> release(std::uint32_t handle) {
        if (!in_range(handle)) return nullptr;
        Slot& slot = slots_[handle & 0xFFFFu];
        if (handle == 0 || slot.handle.load(std::memory_order_relaxed) != handle) return nullptr;
        slot.handle.store(0, std::memory_order_release);
        slot.owner.store(nullptr, std::memory_order_relaxed);
        free_.push_back(handle & 0xFFFFu);
        return std::move(slot.object);
    }

  private:
    // A made-up handle may name a slot past the end of a table smaller than 0x10000.
    static bool in_range(std::uint32_t handle) { return (handle & 0xFFFFu) < Capacity; }

    struct Slot {
        std::atomic<std::uint32_t> handle{0};
        std::atomic<const void*> owner{nullptr};
        std::unique_ptr<T> object;
        std::uint16_t generation = 0;
    };

    std::uint32_t install(std::uint32_t index, std::unique_ptr<T> object, const void* owner) {
        Slot& slot = slots_[index];
        slot.generation = static_cast<std::uint16_t>(slot.generation == 0xFFFF ? 1 : slot.generation + 1);
        const std::uint32_t handle = (std::uint32_t{slot.generation} << 16) | index;
        slot.object = std::move(object);
        slot.owner.store(owner, std::memory_order_relaxed);
        slot.handle.store(handle, std::memory_order_release);
        return handle;
    }

    std::array<Slot, Capacity> slots_{};
    std::uint32_t next_fresh_;
    std::deque<std::uint32_t> free_;
};

}  // namespace pm
