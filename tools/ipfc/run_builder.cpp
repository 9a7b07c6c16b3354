/*
 * Appends to the caller's run list while holding back at most one blank: blank() only notes it,
 * and the next character or link start writes it, so a blank followed by a block mark never
 * reaches the runs.
 */
#include "run_builder.h"

namespace ipfc {

using pm::help::Emphasis;
using pm::help::Run;
using pm::help::RunKind;

void RunBuilder::mark(Run run) {
    if (run.kind != RunKind::link_end) {
        blank_pending_ = false;
        block_start_ = true;
    }
    runs_.push_back(std::move(run));
}

void RunBuilder::link_start(std::uint16_t target) {
    flush_blank();
    runs_.push_back(Run::link_start(target));
}

void RunBuilder::blank(Emphasis emphasis) {
    if (block_start_ || blank_pending_) return;
    blank_pending_ = true;
    blank_emphasis_ = emphasis;
}

void RunBuilder::character(unsigned char byte, Emphasis emphasis) {
    flush_blank();
    block_start_ = false;
    if (runs_.empty() || runs_.back().kind != RunKind::text || runs_.back().emphasis != emphasis) {
        runs_.push_back(Run::text_run("", emphasis));
    }
    runs_.back().text += static_cast<char>(byte);
}

void RunBuilder::flush_blank() {
    if (!blank_pending_) return;
    // Cleared before the call, since character() itself flushes first and would otherwise recurse
    // without end.
    blank_pending_ = false;
    character(' ', blank_emphasis_);
}

}  // namespace ipfc
