// Builds a panel's runs from the text and tags of its source: blanks between words collapse to
// one, blanks at the start or end of a block (paragraph, list item, line) are dropped, and
// neighbouring text of one emphasis becomes one run.
#pragma once

#include <vector>

#include "formats/help_document.h"

namespace ipfc {

class RunBuilder {
  public:
    explicit RunBuilder(std::vector<pm::help::Run>& runs) : runs_(runs) {}

    // A run that starts a block (paragraph, line break, list start, item or end), or a link
    // end: a pending blank is dropped before a block, and carried past a link end.
    void mark(pm::help::Run run);
    // A link start: a pending blank stays outside the link.
    void link_start(std::uint16_t target);
    // A blank between words, in the emphasis of the text it follows.
    void blank(pm::help::Emphasis emphasis);
    // A code page 850 character; a literal blank too (text of :lines.).
    void character(unsigned char byte, pm::help::Emphasis emphasis);

  private:
    void flush_blank();

    std::vector<pm::help::Run>& runs_;
    bool block_start_ = true;
    bool blank_pending_ = false;
    pm::help::Emphasis blank_emphasis_ = pm::help::Emphasis::plain;
};

}  // namespace ipfc
