/*
 * Builds a dialog template in two depth-first walks over the item tree. The first fills a block of
 * fixed 30-byte items reserved behind the header; the second appends the variable data behind that
 * block and patches its offsets into the items. Both walks step a running position by one item
 * before going to the children, which keeps an item's fields and its data matched. Sizes and
 * offsets are 16-bit, so a tree that outgrows them gives nothing.
 */
#include "dialog_format.h"

#include <pm/pm.h>

#include <limits>

#include "byte_writer.h"

namespace rc {
namespace {

constexpr std::size_t kHeaderBytes = 14;
constexpr std::size_t kItemBytes = sizeof(DLGTITEM);
static_assert(kItemBytes == 30);

// Counts the item and its whole subtree, which fixes where the data area begins.
std::size_t count_items(const DialogItem& item) {
    std::size_t count = 1;
    for (const auto& child : item.children) count += count_items(child);
    return count;
}

// A client of a predefined class has no name to share, so it is passed over and the frame's data
// ends in an empty string.
const DialogItem* client_of(const DialogItem& frame) {
    for (const auto& child : frame.children) {
        if (child.id == FID_CLIENT && !child.class_name.empty()) return &child;
    }
    return nullptr;
}

class DialogWriter {
public:
    explicit DialogWriter(const DialogItem& top) : top_(top) {}

    std::optional<std::vector<std::uint8_t>> run() {
        out_.u16(0);  // cbTemplate, patched at the end
        out_.u16(0);  // type
        out_.u16(850);
        out_.u16(static_cast<std::uint16_t>(kHeaderBytes));
        out_.u16(1);       // fsTemplateStatus
        out_.u16(0xFFFF);  // iItemFocus: none
        out_.u16(0);       // coffPresParams
        const std::size_t items = count_items(top_);
        // 2184 items end at 14 + 2184 * 30 = 65534 and still fit; one more does not.
        if (kHeaderBytes + items * kItemBytes > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
        // The zeros stay in fields that are not patched later, so an item without presentation
        // parameters or control data has offset 0 for them.
        out_.pad_to(kHeaderBytes + items * kItemBytes);
        std::size_t next_item = kHeaderBytes;
        lay_out_items(top_, next_item);
        next_item = kHeaderBytes;
        if (!write_data(top_, next_item, std::nullopt)) return std::nullopt;
        // here() tests where a block starts, but the last block may still run past the limit. This
        // test also turns away a template in which a cast has cut a length or offset.
        if (out_.size() > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
        out_.patch_u16(0, static_cast<std::uint16_t>(out_.size()));
        return out_.take();
    }

private:
    // The fixed fields of every item, depth first; the offsets come with the data.
    void lay_out_items(const DialogItem& item, std::size_t& at) {
        out_.patch_u16(at + 0, 0);  // fsItemStatus
        // Direct children only; their own subtrees follow them in the depth-first order.
        out_.patch_u16(at + 2, static_cast<std::uint16_t>(item.children.size()));
        out_.patch_u32(at + 12, item.style);
        out_.patch_u16(at + 16, static_cast<std::uint16_t>(item.x));
        out_.patch_u16(at + 18, static_cast<std::uint16_t>(item.y));
        out_.patch_u16(at + 20, static_cast<std::uint16_t>(item.cx));
        out_.patch_u16(at + 22, static_cast<std::uint16_t>(item.cy));
        out_.patch_u16(at + 24, item.id);
        at += kItemBytes;
        for (const auto& child : item.children) lay_out_items(child, at);
    }

    // The offset of what is appended next; false once it no longer fits a USHORT.
    bool here(std::uint16_t& offset) const {
        if (out_.size() > std::numeric_limits<std::uint16_t>::max()) return false;
        offset = static_cast<std::uint16_t>(out_.size());
        return true;
    }

    // shared_class: where the parent frame's control data holds this item's class name.
    bool write_data(const DialogItem& item, std::size_t& at, std::optional<std::uint16_t> shared_class) {
        // self stays on this item while at runs on through the subtree.
        const std::size_t self = at;
        at += kItemBytes;
        std::uint16_t offset = 0;
        if (!here(offset)) return false;
        // The length leaves out the NUL that text() appends.
        out_.patch_u16(self + 8, static_cast<std::uint16_t>(item.text.size()));
        out_.patch_u16(self + 10, offset);
        out_.text(item.text);

        if (item.class_name.empty()) {
            // A name length of 0 marks a predefined class, whose number then takes the place of
            // the offset.
            out_.patch_u16(self + 4, 0);
            out_.patch_u16(self + 6, item.class_number);
        } else {
            if (!shared_class) {
                if (!here(offset)) return false;
                out_.text(item.class_name);
                shared_class = offset;
            }
            out_.patch_u16(self + 4, static_cast<std::uint16_t>(item.class_name.size()));
            out_.patch_u16(self + 6, *shared_class);
        }

        if (!item.pres_params.empty()) {
            if (!here(offset)) return false;
            out_.patch_u16(self + 26, offset);
            write_pres_params(item.pres_params);
        }

        std::optional<std::uint16_t> client_class;
        const DialogItem* client = client_of(item);
        if (item.control_data) {
            if (!here(offset)) return false;
            out_.patch_u16(self + 28, offset);
            out_.append(*item.control_data);
        } else if (item.frame_flags) {
            if (!here(offset)) return false;
            out_.patch_u16(self + 28, offset);
            out_.u32(*item.frame_flags);
            // The name follows the four flag bytes: with control data at 500 it starts at 504. The
            // frame's data is written before its children, so the offset is known when the
            // client's turn comes.
            if (client != nullptr) client_class = static_cast<std::uint16_t>(out_.size());
            out_.text(client != nullptr ? client->class_name : std::string());
        }

        for (const auto& child : item.children) {
            // Compared by address, so a sibling with the same id does not get the shared name.
            if (!write_data(child, at, &child == client ? client_class : std::nullopt)) return false;
        }
        return true;
    }

    void write_pres_params(const std::vector<PresParam>& params) {
        const std::size_t count_at = out_.size();
        out_.u32(0);
        for (const auto& param : params) {
            out_.u32(param.id);
            out_.u32(static_cast<std::uint32_t>(param.value.size()));
            out_.append(param.value);
        }
        // The count leaves out its own four bytes: one parameter with a 4-byte value gives 4 + 4 +
        // 4 = 12.
        out_.patch_u32(count_at, static_cast<std::uint32_t>(out_.size() - count_at - 4));
    }

    const DialogItem& top_;
    ByteWriter out_;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> write_dialog(const DialogItem& top) { return DialogWriter(top).run(); }

}  // namespace rc
