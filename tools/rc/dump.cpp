/*
 * Renders a resource file as readable text, a heading line for each resource and then its decoded
 * content. Dumper walks the resources and picks a decoder by type; the decoders read fields by
 * offset through Bytes, which throws DumpError when a field runs past the end, and append to one
 * shared stream. Dialogs take two walks, because control data has no recorded length and its end
 * is found from offsets the first walk collects. A fault inside a resource abandons the whole dump
 * with an error that names that resource.
 */
#include "dump.h"

#include <pm/bitmap_file.h>
#include <pm/pm.h>

#include <cstdio>
#include <set>
#include <sstream>

#include "formats/code_page_850.h"
#include "formats/resource_file.h"
#include "platform_names.h"

namespace rc {
namespace {

// Bounds the recursion through dialog items and menus, whose nesting comes from the file itself.
// The top level is 1, so 32 levels pass and the 33rd throws; the messages spell out the 32
// themselves.
constexpr int kMaxDepth = 32;

// Checked little-endian reads inside one resource.
class Bytes {
  public:
    explicit Bytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t size() const { return bytes_.size(); }
    std::uint32_t get(std::size_t at, int width) const {
        // The second test catches an offset so large that the sum wraps round to a small number
        // and would pass the first.
        if (at + static_cast<std::size_t>(width) > bytes_.size() ||
            at + static_cast<std::size_t>(width) < at) {
            throw DumpError("a field at offset " + std::to_string(at) + " runs past the end");
        }
        std::uint32_t value = 0;
        // Goes from the highest byte down, so the bytes 34 12 give 0x1234.
        for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes_[at + static_cast<std::size_t>(i)];
        return value;
    }
    std::uint8_t u8(std::size_t at) const { return static_cast<std::uint8_t>(get(at, 1)); }
    std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(get(at, 2)); }
    // For coordinates, sizes and hot spots, which are signed: FF FF reads as -1, not 65535.
    std::int16_t i16(std::size_t at) const { return static_cast<std::int16_t>(get(at, 2)); }
    std::uint32_t u32(std::size_t at) const { return get(at, 4); }
    // The NUL-terminated text at at, without its NUL.
    std::string text(std::size_t at) const {
        // u8 checks each byte before it is taken, so a text without a NUL ends in a DumpError at
        // the end of the resource.
        std::string result;
        while (u8(at) != 0) result += static_cast<char>(bytes_[at++]);
        return result;
    }
    std::span<const std::uint8_t> span(std::size_t at, std::size_t count) const {
        // A run is checked by reading its last byte: 8 bytes at offset 4 need offset 11 to exist.
        if (count != 0) get(at + count - 1, 1);
        return bytes_.subspan(at, count);
    }

  private:
    // A view, not a copy: the bytes must outlive this object, as they do in run, where the
    // resource list lives through the loop.
    std::span<const std::uint8_t> bytes_;
};

// digits is a minimum: 0x12345 asked for with 4 digits still prints whole.
std::string hex(std::uint32_t value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, value);
    return buffer;
}

// A code page 850 text as a script writes it.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte == 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", byte);
            out += buffer;
        } else {
            // One byte at a time works because a code page 850 character is a single byte, however
            // many UTF-8 bytes it becomes.
            out += formats::cp850_to_utf8(std::string_view(&c, 1));
        }
    }
    return out + "\"";
}

std::string hex_bytes(std::span<const std::uint8_t> bytes) {
    std::string out;
    for (const auto byte : bytes) {
        char buffer[4];
        std::snprintf(buffer, sizeof buffer, "%s%02X", out.empty() ? "" : " ", byte);
        out += buffer;
    }
    return out;
}

// Falls back to hexadecimal when platform_name gives an empty name, so unknown types, classes and
// keys still show their value.
std::string named(std::string_view prefix, std::int64_t value, int digits) {
    const std::string name = platform_name(prefix, value);
    return name.empty() ? hex(static_cast<std::uint32_t>(value), digits) : name;
}

std::string indent(int depth) { return std::string(static_cast<std::size_t>(2 * depth), ' '); }

// A value as a script would give it: a NUL-terminated string, a 4-byte number, or bytes.
std::string value_text(std::span<const std::uint8_t> value) {
    // The size is tested before the NUL, so "abc" with its NUL, also 4 bytes, prints as the number
    // 6513249 and not as text.
    if (value.size() == 4) {
        // The top byte is made unsigned before the shift, since 0x80 or more shifted by 24 does
        // not fit an int. FF FF FF FF prints as -1 (0xFFFFFFFF).
        const auto number = static_cast<std::int32_t>(value[0] | value[1] << 8 | value[2] << 16 |
                                                      static_cast<std::uint32_t>(value[3]) << 24);
        return std::to_string(number) + " (" + hex(static_cast<std::uint32_t>(number), 8) + ")";
    }
    if (!value.empty() && value.back() == 0) {
        const std::string_view text(reinterpret_cast<const char*>(value.data()), value.size() - 1);
        // A NUL before the last byte means this is not a single string, so the value is shown as
        // bytes. A lone zero byte prints as an empty string.
        if (text.find('\0') == std::string_view::npos) return quoted(text);
    }
    return "bytes " + hex_bytes(value);
}

// One object serves one file: run never clears the stream, and the decoders print as they read, so
// the order of their reads is the order of the output.
class Dumper {
  public:
    std::string run(std::span<const std::uint8_t> file) {
        std::string fault;
        const auto resources = formats::read_resource_file(file, &fault);
        if (!resources) throw DumpError(fault);
        for (const auto& resource : *resources) {
            out_ << named("RT_", resource.type, 4) << ' ' << resource.id << ", " << resource.bytes.size()
                 << " bytes\n";
            // The decoders know only offsets, so the type and id are added to their errors here.
            try {
                content(resource.type, resource.id, Bytes(resource.bytes));
            } catch (const DumpError& error) {
                throw DumpError(named("RT_", resource.type, 4) + " " + std::to_string(resource.id) + ": " +
                                error.what());
            }
        }
        return out_.str();
    }

  private:
    void content(std::uint16_t type, std::uint16_t id, const Bytes& bytes) {
        switch (type) {
            case RT_DIALOG: return dialog(bytes);
            case RT_MENU: return menu(bytes, 0, 1);
            case RT_ACCELTABLE: return accel_table(bytes);
            case RT_STRING: return string_bundle(bytes, id);
            case RT_HELPTABLE: return help_table(bytes);
            case RT_HELPSUBTABLE: return help_subtable(bytes);
            case RT_BITMAP:
            case RT_POINTER: return images(bytes);
            default: out_ << "  bytes " << hex_bytes(bytes.span(0, bytes.size())) << '\n';
        }
    }

    void dialog(const Bytes& bytes) {
        out_ << "  DLGTEMPLATE cbTemplate " << bytes.u16(0) << ", type " << bytes.u16(2) << ", codepage "
             << bytes.u16(4) << ", items at " << bytes.u16(6) << ", status " << hex(bytes.u16(8), 4)
             << ", focus " << hex(bytes.u16(10), 4) << ", coffPresParams " << bytes.u16(12) << '\n';
        if (bytes.u16(0) > bytes.size()) {
            throw DumpError("cbTemplate " + std::to_string(bytes.u16(0)) + " runs past the end");
        }
        // Assigned rather than inserted, which drops the offsets of an earlier dialog. cbTemplate
        // goes in as the end of whatever data comes last.
        data_offsets_ = {bytes.u16(0)};
        std::size_t at = bytes.u16(6);
        collect_offsets(bytes, at, 1);
        // The first walk moved at past the last item, so printing has to start again from the
        // first.
        at = bytes.u16(6);
        dialog_item(bytes, at, 1);
    }

    // Where each item's data starts: control data runs to the next of these, its size being
    // recorded nowhere (so it takes in a zero byte that pads the next one to an even offset).
    void collect_offsets(const Bytes& bytes, std::size_t& at, int depth) {
        if (depth > kMaxDepth) throw DumpError("items nested deeper than 32 levels");
        const std::size_t item = at;
        // Without a class name length this field holds a predefined class number, which must not
        // enter the set as if it were an offset.
        if (bytes.u16(item + 4) != 0) data_offsets_.insert(bytes.u16(item + 6));
        // The fields offText, offPresParams and offCtlData, where 0 and 0xFFFF stand for no data.
        for (const std::size_t field : {10, 26, 28}) {
            if (const std::uint16_t offset = bytes.u16(item + field); offset != 0 && offset != 0xFFFF)
                data_offsets_.insert(offset);
        }
        // at is shared with the caller and ends up past this item's whole subtree, where its next
        // sibling starts. With 30-byte items, a child at 44 that has one child of its own at 74
        // puts its sibling at 104.
        at += sizeof(DLGTITEM);
        for (std::uint16_t i = 0, children = bytes.u16(item + 2); i < children; ++i)
            collect_offsets(bytes, at, depth + 1);
    }

    void dialog_item(const Bytes& bytes, std::size_t& at, int depth) {
        if (depth > kMaxDepth) throw DumpError("items nested deeper than 32 levels");
        const std::size_t item = at;
        const std::uint16_t children = bytes.u16(item + 2);
        const std::uint16_t cch_class = bytes.u16(item + 4);
        const std::uint16_t off_class = bytes.u16(item + 6);
        const std::uint16_t off_pres = bytes.u16(item + 26);
        const std::uint16_t off_ctl = bytes.u16(item + 28);
        // Class number 1 without a class name is a frame, whose control data is read as flags and
        // a class name instead of raw bytes.
        const bool frame = cch_class == 0 && off_class == 1;
        out_ << indent(depth) << (cch_class == 0 ? named("WC_", off_class, 4) : quoted(bytes.text(off_class)))
             << ' ' << quoted(bytes.text(bytes.u16(item + 10))) << " id " << bytes.u16(item + 24) << " style "
             << hex(bytes.u32(item + 12), 8) << " at " << bytes.i16(item + 16) << ", " << bytes.i16(item + 18)
             << " size " << bytes.i16(item + 20) << " x " << bytes.i16(item + 22) << '\n';
        if (off_pres != 0 && off_pres != 0xFFFF) pres_params(bytes, off_pres, depth + 1);
        if (off_ctl != 0 && off_ctl != 0xFFFF) control_data(bytes, off_ctl, frame, depth + 1);
        at += sizeof(DLGTITEM);
        // The children follow directly, so at must already be past this item; each call leaves it
        // at the next one.
        for (std::uint16_t i = 0; i < children; ++i) dialog_item(bytes, at, depth + 1);
    }

    void pres_params(const Bytes& bytes, std::size_t at, int depth) {
        // The recorded size leaves out its own 4 bytes. A block with one 4-byte value records 12
        // and ends 16 bytes after its start: 4 for the size, 8 for the id and length, 4 for the
        // value.
        const std::size_t end = at + 4 + bytes.u32(at);
        for (at += 4; at < end;) {
            const std::uint32_t id = bytes.u32(at);
            const std::uint32_t cb = bytes.u32(at + 4);
            out_ << indent(depth) << "PRESPARAMS " << named("PP_", id, 4) << ", "
                 << value_text(bytes.span(at + 8, cb)) << '\n';
            at += 8 + std::size_t{cb};
        }
    }

    // A frame's control data shows its flags and client class, any other its bytes.
    void control_data(const Bytes& bytes, std::size_t at, bool frame, int depth) {
        if (frame) {
            out_ << indent(depth) << "frame flags " << hex(bytes.u32(at), 8) << ", client class "
                 << quoted(bytes.text(at + 4)) << '\n';
            return;
        }
        // The set also holds at itself, so the search is for an offset strictly greater. Data at
        // 120 with the next offset at 126 shows 6 bytes.
        const auto next = data_offsets_.upper_bound(at);
        const std::size_t end = next == data_offsets_.end() ? bytes.size() : *next;
        out_ << indent(depth) << "CTLDATA " << hex_bytes(bytes.span(at, end > at ? end - at : 0)) << '\n';
    }

    // Prints one menu template and calls itself for submenus. at is a copy here, unlike in
    // dialog_item, so the caller has to step over a submenu itself.
    void menu(const Bytes& bytes, std::size_t at, int depth) {
        if (depth > kMaxDepth) throw DumpError("menus nested deeper than 32 levels");
        const std::uint16_t count = bytes.u16(at + 6);
        out_ << indent(depth) << "template cb " << bytes.u16(at) << ", version " << bytes.u16(at + 2)
             << ", codepage " << bytes.u16(at + 4) << ", " << count << " items\n";
        at += 8;
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::uint16_t style = bytes.u16(at);
            const std::uint16_t attribute = bytes.u16(at + 2);
            const std::uint16_t id = bytes.u16(at + 4);
            at += 6;
            out_ << indent(depth)
                 << ((style & MIS_SEPARATOR) != 0 ? "SEPARATOR"
                     : (style & MIS_SUBMENU) != 0 ? "SUBMENU"
                                                  : "MENUITEM");
            // A separator carries no text: the next item follows its 6 fixed bytes at once, and
            // reading a text here would swallow part of that item.
            if ((style & MIS_SEPARATOR) == 0) {
                const std::string text = bytes.text(at);
                at += text.size() + 1;
                out_ << ' ' << quoted(text);
            }
            out_ << " id " << id << " style " << hex(style, 4) << " attr " << hex(attribute, 4) << '\n';
            if ((style & MIS_SUBMENU) != 0) {
                // The nested template starts right after the item's text, and its first field, its
                // size in bytes, leads to the item that follows it.
                const std::uint16_t cb = bytes.u16(at);
                menu(bytes, at, depth + 1);
                at += cb;
            }
        }
    }

    void accel_table(const Bytes& bytes) {
        const std::uint16_t count = bytes.u16(0);
        out_ << "  ACCELTABLE " << count << " entries, codepage " << bytes.u16(2) << '\n';
        for (std::size_t i = 0; i < count; ++i) {
            // A 4-byte header and then 6 bytes an entry: the third entry, with i at 2, starts at
            // 16.
            const std::size_t at = 4 + 6 * i;
            const std::uint16_t fs = bytes.u16(at);
            const std::uint16_t key = bytes.u16(at + 2);
            out_ << "  ";
            // The flag decides before the range does, as a virtual key number may also lie between
            // 1 and 255, where it would pass for a character.
            if ((fs & AF_VIRTUALKEY) != 0) {
                out_ << named("VK_", key, 4);
            } else if (key > 0 && key < 256) {
                out_ << quoted(std::string(1, static_cast<char>(key)));
            } else {
                out_ << hex(key, 4);
            }
            out_ << ", " << bytes.u16(at + 4) << ", fs " << hex(fs, 4);
            // Bits without a name in this list show only in the hexadecimal fs.
            for (const auto& [flag, name] : {std::pair{AF_CHAR, "CHAR"},
                                             {AF_VIRTUALKEY, "VIRTUALKEY"},
                                             {AF_SCANCODE, "SCANCODE"},
                                             {AF_SHIFT, "SHIFT"},
                                             {AF_CONTROL, "CONTROL"},
                                             {AF_ALT, "ALT"},
                                             {AF_LONEKEY, "LONEKEY"},
                                             {AF_SYSCOMMAND, "SYSCOMMAND"},
                                             {AF_HELP, "HELP"}}) {
                if ((fs & flag) != 0) out_ << ' ' << name;
            }
            out_ << '\n';
        }
    }

    void string_bundle(const Bytes& bytes, std::uint16_t bundle) {
        out_ << "  codepage " << bytes.u16(0) << '\n';
        std::size_t at = 2;
        for (int i = 0; i < 16; ++i) {
            const std::uint8_t length = bytes.u8(at);
            // The length byte counts the NUL, so an empty string has 1 and 0 cannot occur. "OK"
            // has 3 and takes 4 bytes with its length byte.
            if (length == 0) throw DumpError("a string length of 0");
            const std::string text = bytes.text(at + 1);
            if (text.size() + 1 != length)
                throw DumpError("a string whose length byte does not match its NUL");
            // Bundles count from 1 and hold 16 ids each: string 3 of bundle 2 is 19. Empty strings
            // are left out of the output but keep their place in the numbering.
            if (length > 1) out_ << "  " << (bundle - 1) * 16 + i << ' ' << quoted(text) << '\n';
            at += 1 + std::size_t{length};
        }
    }

    void help_table(const Bytes& bytes) {
        // Entries take 8 bytes, and a zero first word ends the table; if there is none, the read
        // past the end throws.
        for (std::size_t at = 0; bytes.u16(at) != 0; at += 8) {
            out_ << "  HELPITEM " << bytes.u16(at) << ", subtable " << hex(bytes.u32(at + 2), 8) << ", panel "
                 << bytes.u16(at + 6) << '\n';
        }
    }

    void help_subtable(const Bytes& bytes) {
        const std::uint16_t words = bytes.u16(0);
        // A size of 0 would make the step of the loop below 0, and it would never end.
        if (words == 0) throw DumpError("an item size of 0 words");
        out_ << "  SUBITEMSIZE " << words << '\n';
        // The size counts 2-byte words: with 3 words, items start at 2, 8 and 14, until one begins
        // with a zero word.
        for (std::size_t at = 2; bytes.u16(at) != 0; at += 2 * std::size_t{words}) {
            out_ << "  HELPSUBITEM";
            for (std::size_t i = 0; i < words; ++i) out_ << (i == 0 ? " " : ", ") << bytes.u16(at + 2 * i);
            out_ << '\n';
        }
    }

    // The pixels at offset at: cy rows of cx pixels of bits each, every row padded to 4 bytes.
    static void pixels_inside(const Bytes& bytes, std::size_t at, std::size_t cx, std::size_t cy,
                              std::size_t bits) {
        // Rounds each row up to whole 32-bit units: 33 pixels of 1 bit need 2 units, 8 bytes a
        // row, so 10 rows take 80 bytes.
        const std::size_t count = (cx * bits + 31) / 32 * 4 * cy;
        if (at + count > bytes.size()) {
            throw DumpError("the pixels at offset " + std::to_string(at) + " (" + std::to_string(count) +
                            " bytes) run past the end");
        }
    }

    // One image's headers at at; the offset after its palette.
    std::size_t image_header(const Bytes& bytes, std::size_t at, const char* what) {
        const std::uint16_t type = bytes.u16(at);
        const std::uint16_t bits = bytes.u16(at + 24);
        out_ << "  " << static_cast<char>(type & 0xFF) << static_cast<char>(type >> 8) << ' ' << what << ' '
             << bytes.u16(at + 18) << " x " << bytes.u16(at + 20) << ", " << bits << " bpp, planes "
             << bytes.u16(at + 22) << ", cbFix " << bytes.u32(at + 14) << ", hot spot " << bytes.i16(at + 6)
             << ", " << bytes.i16(at + 8) << ", bits at " << bytes.u32(at + 10) << '\n';
        // The pixel offset counts from the start of the resource, not from this header, so at is
        // not added to it.
        pixels_inside(bytes, bytes.u32(at + 10), bytes.u16(at + 18), bytes.u16(at + 20), bits);
        // Only images of up to 8 bits a pixel have a palette; for deeper ones the headers are the
        // end.
        if (bits > 8) return at + sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
        const std::size_t colours = std::size_t{1} << bits;
        const std::size_t palette = at + sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
        out_ << "    palette";
        for (std::size_t i = 0; i < colours; ++i) {
            char buffer[16];
            // Each entry is printed in the reverse of its stored order, red first: the bytes 00 80
            // FF show as FF8000.
            std::snprintf(buffer, sizeof buffer, " %02X%02X%02X", bytes.u8(palette + 3 * i + 2),
                          bytes.u8(palette + 3 * i + 1), bytes.u8(palette + 3 * i));
            out_ << buffer;
        }
        out_ << '\n';
        // A 1-bit mask has 2 colours of 3 bytes, so its palette ends 6 bytes on; for a pointer the
        // colour image's header is read from there.
        return palette + 3 * colours;
    }

    void image(const Bytes& bytes, std::size_t at) {
        const std::uint16_t type = bytes.u16(at);
        if (type == BFT_BMAP) {
            image_header(bytes, at, "bitmap");
        } else if (type == BFT_COLORPOINTER) {
            // The inner call runs first: it prints the mask and returns the offset where the
            // colour image's headers start.
            image_header(bytes, image_header(bytes, at, "mask"), "colour");
        } else {
            throw DumpError("an image of unknown type " + hex(type, 4));
        }
    }

    void images(const Bytes& bytes) {
        // A resource without an array header is a single image.
        if (bytes.u16(0) != BFT_BITMAPARRAY) return image(bytes, 0);
        std::size_t at = 0;
        for (int count = 0;; ++count) {
            if (count == 256) throw DumpError("an array of more than 256 images");
            if (bytes.u16(at) != BFT_BITMAPARRAY) throw DumpError("an array header without \"BA\"");
            const std::uint32_t next = bytes.u32(at + 6);
            out_ << "  BA display " << bytes.u16(at + 10) << " x " << bytes.u16(at + 12) << ", next " << next
                 << '\n';
            image(bytes, at + sizeof(BITMAPARRAYFILEHEADER));
            if (next == 0) return;
            // Offsets in the chain count from the start of the resource and must grow, so a chain
            // that loops back cannot repeat images.
            if (next <= at) throw DumpError("an array chain that runs backwards");
            at = next;
        }
    }

    std::ostringstream out_;
    // Filled by collect_offsets before any item of the dialog is printed; kept sorted so that
    // control_data can look up the next offset.
    std::set<std::size_t> data_offsets_;
};

}  // namespace

// A new Dumper for each call, so no text or offsets carry over between files.
std::string dump_resource_file(std::span<const std::uint8_t> file) { return Dumper().run(file); }

}  // namespace rc
