// How the tour names a window of a dump to a reader: its kind, from its class (and for a button
// its style), and its text as the screen shows it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tour {

// "push button", "entry field", "frame", ...; a registered class by its name: "MainWindow window".
std::string window_kind(std::string_view class_name, std::uint32_t style);

// A window or menu-item text (code page 850 bytes, as the dump gives them) in UTF-8, without
// the tilde that marks its mnemonic; "~~" stands for a tilde.
std::string shown_text(std::string_view text);

}  // namespace tour
