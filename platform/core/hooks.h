// The hooks of one queue: input hooks, which see every message the thread takes from its
// queue, and message-filter hooks, which see the input of the platform's own modal loops.
// The newest hook runs first; the first that answers TRUE discards the message. Hooks run
// over a snapshot of the chain, so a hook may set or release hooks while it runs.
#pragma once

#include <array>
#include <cstddef>

#include "pm/win.h"

namespace pm::core {

struct ThreadState;

class HookChain {
  public:
    static constexpr std::size_t kMaxHooks = 16;
    using Snapshot = std::array<PFN, kMaxHooks>;

    bool add(LONG kind, PFN hook);
    // Removes the newest entry of hook; false when it is not in the chain.
    bool remove(LONG kind, PFN hook);
    // Copies the chain of kind, newest first; gives the count.
    std::size_t snapshot(LONG kind, Snapshot& out) const;
    void clear() { input_.count = filter_.count = 0; }

  private:
    struct Chain {
        std::array<PFN, kMaxHooks> hooks{};
        std::size_t count = 0;
    };
    Chain* chain(LONG kind);
    const Chain* chain(LONG kind) const;

    Chain input_;
    Chain filter_;
};

// Runs the thread's hooks of kind (HK_INPUT with PM_REMOVE/PM_NOREMOVE, HK_MSGFILTER with a
// MSGF_ code) on message; true when one discarded it.
bool run_hooks(ThreadState& thread, LONG kind, QMSG& message, ULONG arg);

}  // namespace pm::core
