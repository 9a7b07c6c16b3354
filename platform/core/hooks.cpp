/*
 * Keeps a bounded list of hooks per kind in each message queue and runs them newest first until
 * one returns true. Changes and the copy made for a run both happen under the queue's thread lock,
 * while the hooks themselves run outside it.
 */
#include "core/hooks.h"

#include "core/message_queue.h"
#include "core/thread_state.h"
#include "core/window.h"

namespace pm::core {

HookChain::Chain* HookChain::chain(LONG kind) {
    return kind == HK_INPUT ? &input_ : kind == HK_MSGFILTER ? &filter_ : nullptr;
}

const HookChain::Chain* HookChain::chain(LONG kind) const {
    return kind == HK_INPUT ? &input_ : kind == HK_MSGFILTER ? &filter_ : nullptr;
}

bool HookChain::add(LONG kind, PFN hook) {
    Chain* c = chain(kind);
    // The same hook may be added twice; an unknown kind, a null hook or a full list is refused.
    if (c == nullptr || hook == nullptr || c->count == kMaxHooks) return false;
    c->hooks[c->count++] = hook;
    return true;
}

bool HookChain::remove(LONG kind, PFN hook) {
    Chain* c = chain(kind);
    if (c == nullptr) return false;
    // Searching from the newest end removes the latest of duplicate entries.
    for (std::size_t i = c->count; i-- > 0;) {
        if (c->hooks[i] != hook) continue;
        // Closes the gap and keeps the order: removing B from A, B, C moves C to index 1 and
        // leaves a count of 2.
        std::copy(c->hooks.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                  c->hooks.begin() + static_cast<std::ptrdiff_t>(c->count),
                  c->hooks.begin() + static_cast<std::ptrdiff_t>(i));
        --c->count;
        return true;
    }
    return false;
}

std::size_t HookChain::snapshot(LONG kind, Snapshot& out) const {
    const Chain* c = chain(kind);
    if (c == nullptr) return 0;
    // Reverses the order: A, B, C stored becomes C, B, A. The caller holds the thread's lock.
    for (std::size_t i = 0; i < c->count; ++i) out[i] = c->hooks[c->count - 1 - i];
    return c->count;
}

bool run_hooks(ThreadState& thread, LONG kind, QMSG& message, ULONG arg) {
    HookChain::Snapshot hooks;
    std::size_t count;
    HAB hab;
    {
        std::lock_guard guard(thread.lock);
        if (thread.queue == nullptr) return false;
        count = thread.queue->hooks.snapshot(kind, hooks);
        hab = thread.queue->hab;
    }
    // With the lock released, a hook can set or release hooks itself; such changes count from the
    // next run, as this one uses its copy. Edits to the message reach later hooks and the caller.
    for (std::size_t i = 0; i < count; ++i) {
        // Both kinds of hook take (hab, message, one ULONG) and answer BOOL.
        const auto hook =
            reinterpret_cast<BOOL (*)(HAB, PQMSG, ULONG)>(reinterpret_cast<void (*)()>(hooks[i]));
        if (hook(hab, &message, arg)) return true;
    }
    return false;
}

}  // namespace pm::core

using namespace pm::core;

namespace {

template <typename Change>
BOOL change_hooks(HMQ hmq, Change change) {
    // The window-manager lock is taken before the thread's lock and held while the queue found is
    // in use.
    std::lock_guard guard(wm_lock());
    MessageQueue* queue = find_queue(hmq);
    if (queue == nullptr) return FALSE;
    std::lock_guard queue_guard(queue->thread->lock);
    return change(queue->hooks) ? TRUE : FALSE;
}

}  // namespace

extern "C" BOOL WinSetHook(HAB, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE) {
    return change_hooks(hmq, [&](HookChain& hooks) { return hooks.add(iHook, pfnHook); });
}

extern "C" BOOL WinReleaseHook(HAB, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE) {
    return change_hooks(hmq, [&](HookChain& hooks) { return hooks.remove(iHook, pfnHook); });
}

extern "C" BOOL WinCallMsgFilter(HAB, PQMSG pqmsg, ULONG msgf) {
    if (pqmsg == nullptr) return FALSE;
    return run_hooks(current_thread(), HK_MSGFILTER, *pqmsg, msgf) ? TRUE : FALSE;
}
