#include "dialog_format.h"

#include <pm/pm.h>

#include <limits>

#include "formats/byte_writer.h"

namespace rc {

using formats::ByteWriter;

namespace {

constexpr std::size_t kHeaderBytes = 14;
constexpr std::size_t kItemBytes = sizeof(DLGTITEM);
static_assert(kItemBytes == 30);

// A PRESPARAMS block is an array of ULONGs, so each starts on a ULONG boundary; control data
// starts with a ULONG (a frame's flags) or a USHORT (its size), so each starts on a USHORT
// boundary. Neither offset can then be 0xFFFF, which means none.
constexpr std::size_t kPresParamsAlignment = 4;
constexpr std::size_t kCtlDataAlignment = 2;

// One item and where its DLGTITEM lies.
struct PlacedItem {
    const DialogItem* item;
    std::size_t at;
    // A frame writing its own control data: its client item, whose class name is that data's
    // tail; 0 when it has none.
    std::size_t client_at = 0;
    bool class_in_frame_data = false;
};

// A client of a predefined class has no name to share, so it is passed over and the frame's data
// ends in an empty string.
const DialogItem* client_of(const DialogItem& frame) {
    for (const auto& child : frame.children) {
        if (child.id == FID_CLIENT && !child.class_name.empty()) return &child;
    }
    return nullptr;
}

bool writes_frame_data(const DialogItem& item) { return !item.control_data && item.frame_flags; }

// The items depth first, each at the offset its DLGTITEM takes.
void place(const DialogItem& item, bool class_in_frame_data, std::vector<PlacedItem>& placed) {
    const std::size_t self = placed.size();
    placed.push_back({&item, kHeaderBytes + self * kItemBytes, 0, class_in_frame_data});
    const DialogItem* client = writes_frame_data(item) ? client_of(item) : nullptr;
    for (const auto& child : item.children) {
        if (&child == client) placed[self].client_at = kHeaderBytes + placed.size() * kItemBytes;
        place(child, &child == client, placed);
    }
}

class DialogWriter {
  public:
    explicit DialogWriter(const DialogItem& top) { place(top, false, items_); }

    std::optional<std::vector<std::uint8_t>> run() {
        out_.u16(0);  // cbTemplate, patched at the end
        out_.u16(0);  // type
        out_.u16(850);
        out_.u16(static_cast<std::uint16_t>(kHeaderBytes));
        out_.u16(1);       // fsTemplateStatus
        out_.u16(0xFFFF);  // iItemFocus: none
        out_.u16(0);       // coffPresParams
        if (kHeaderBytes + items_.size() * kItemBytes > std::numeric_limits<std::uint16_t>::max())
            return std::nullopt;
        out_.pad_to(kHeaderBytes + items_.size() * kItemBytes);
        for (const auto& placed : items_) write_fixed_fields(placed);
        if (!write_pres_params() || !write_strings() || !write_control_data()) return std::nullopt;
        if (out_.size() > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
        out_.patch_u16(0, static_cast<std::uint16_t>(out_.size()));
        return out_.take();
    }

  private:
    void write_fixed_fields(const PlacedItem& placed) {
        const DialogItem& item = *placed.item;
        out_.patch_u16(placed.at + offsetof(DLGTITEM, fsItemStatus), 0);
        out_.patch_u16(placed.at + offsetof(DLGTITEM, cChildren),
                       static_cast<std::uint16_t>(item.children.size()));
        out_.patch_u32(placed.at + offsetof(DLGTITEM, flStyle), item.style);
        out_.patch_u16(placed.at + offsetof(DLGTITEM, x), static_cast<std::uint16_t>(item.x));
        out_.patch_u16(placed.at + offsetof(DLGTITEM, y), static_cast<std::uint16_t>(item.y));
        out_.patch_u16(placed.at + offsetof(DLGTITEM, cx), static_cast<std::uint16_t>(item.cx));
        out_.patch_u16(placed.at + offsetof(DLGTITEM, cy), static_cast<std::uint16_t>(item.cy));
        out_.patch_u16(placed.at + offsetof(DLGTITEM, id), item.id);
    }

    // Aligns what is appended next to alignment (zero bytes before it) and gives its offset;
    // false once that no longer fits a USHORT.
    bool next_offset(std::uint16_t& offset, std::size_t alignment = 1) {
        out_.pad_to((out_.size() + alignment - 1) / alignment * alignment);
        if (out_.size() > std::numeric_limits<std::uint16_t>::max()) return false;
        offset = static_cast<std::uint16_t>(out_.size());
        return true;
    }

    // Every item's block in item order, each on a ULONG boundary.
    bool write_pres_params() {
        for (const auto& placed : items_) {
            const auto& params = placed.item->pres_params;
            if (params.empty()) continue;
            std::uint16_t offset = 0;
            if (!next_offset(offset, kPresParamsAlignment)) return false;
            out_.patch_u16(placed.at + offsetof(DLGTITEM, offPresParams), offset);
            out_.u32(0);
            for (const auto& param : params) {
                out_.u32(param.id);
                out_.u32(static_cast<std::uint32_t>(param.value.size()));
                out_.append(param.value);
            }
            out_.patch_u32(offset, static_cast<std::uint32_t>(out_.size() - offset - 4));
        }
        return true;
    }

    // Item by item, its text and then its class name, unless that is predefined or lies in its
    // frame's control data.
    bool write_strings() {
        for (const auto& placed : items_) {
            const DialogItem& item = *placed.item;
            std::uint16_t offset = 0;
            if (!next_offset(offset)) return false;
            out_.patch_u16(placed.at + offsetof(DLGTITEM, cchText),
                           static_cast<std::uint16_t>(item.text.size()));
            out_.patch_u16(placed.at + offsetof(DLGTITEM, offText), offset);
            out_.text(item.text);
            if (item.class_name.empty()) {
                out_.patch_u16(placed.at + offsetof(DLGTITEM, cchClassName), 0);
                out_.patch_u16(placed.at + offsetof(DLGTITEM, offClassName), item.class_number);
                continue;
            }
            const auto cch_class = static_cast<std::uint16_t>(item.class_name.size());
            out_.patch_u16(placed.at + offsetof(DLGTITEM, cchClassName), cch_class);
            if (placed.class_in_frame_data) continue;
            if (!next_offset(offset)) return false;
            out_.patch_u16(placed.at + offsetof(DLGTITEM, offClassName), offset);
            out_.text(item.class_name);
        }
        return true;
    }

    // Every item's control data in item order, each on a USHORT boundary. A frame's own is its
    // flags and its client's class name, where the client's offClassName then points.
    bool write_control_data() {
        for (const auto& placed : items_) {
            const DialogItem& item = *placed.item;
            if (!item.control_data && !item.frame_flags) continue;
            std::uint16_t offset = 0;
            if (!next_offset(offset, kCtlDataAlignment)) return false;
            out_.patch_u16(placed.at + offsetof(DLGTITEM, offCtlData), offset);
            if (item.control_data) {
                out_.append(*item.control_data);
                continue;
            }
            out_.u32(*item.frame_flags);
            if (placed.client_at != 0) {
                if (!next_offset(offset)) return false;
                out_.patch_u16(placed.client_at + offsetof(DLGTITEM, offClassName), offset);
            }
            out_.text(placed.client_at != 0 ? client_of(item)->class_name : std::string());
        }
        return true;
    }

    std::vector<PlacedItem> items_;
    ByteWriter out_;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> write_dialog(const DialogItem& top) {
    return DialogWriter(top).run();
}

}  // namespace rc
