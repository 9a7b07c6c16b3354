// The key translators: what turns a key into a command before the thread sees it. The message
// loop owns the list and the layers above fill it: WinInitialize adds the accelerator tables'
// translator and then the menus' mnemonics (startup/initialize.cpp) with the first anchor
// block, before any queue exists, so the list is read without a lock afterwards.
#pragma once

#include <cstddef>

#include "pm/win.h"

namespace pm::core {

// Rewrites message (a WM_CHAR) into what the key stands for and returns true, or leaves it alone
// and returns false.
using KeyTranslator = bool (*)(HAB hab, QMSG& message);

inline constexpr std::size_t kMaxKeyTranslators = 4;

// Adds a translator after those added before; one more than kMaxKeyTranslators is ignored.
void add_key_translator(KeyTranslator translator);

}  // namespace pm::core
