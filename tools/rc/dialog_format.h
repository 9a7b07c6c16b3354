// Dialog templates (RT_DIALOG): a DLGTEMPLATE header, the DLGTITEMs depth first, then, each kind
// in the items' order: every presentation-parameter block, each at a multiple of 4; every text
// (always present: "" is one NUL), each followed by its item's class name unless the class is
// predefined or the name is the tail of its frame's control data; every control data, each at
// an even offset. Padding bytes are zero.
//
// A frame item given frame flags and no control data of its own gets the frame's control data:
// the ULONG of FCF_ flags, then the class name of its client (the child with id FID_CLIENT), NUL
// terminated ("" without a client); the client's class name then points into it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rc {

struct PresParam {
    std::uint32_t id = 0;
    std::vector<std::uint8_t> value;
};

struct DialogItem {
    std::string text;                // code page 850
    std::uint16_t class_number = 0;  // a predefined class, when class_name is empty
    std::string class_name;          // code page 850
    std::uint32_t style = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint16_t id = 0;
    std::vector<PresParam> pres_params;
    std::optional<std::uint32_t> frame_flags;
    std::optional<std::vector<std::uint8_t>> control_data;
    std::vector<DialogItem> children;
};

// The template of one top item and its subtree; nothing when it passes 65535 bytes.
std::optional<std::vector<std::uint8_t>> write_dialog(const DialogItem& top);

}  // namespace rc
