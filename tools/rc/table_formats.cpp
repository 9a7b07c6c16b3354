/*
 * Builds each table resource as a byte vector: every writer fills a ByteWriter of its own and
 * hands the bytes over with take(). They share no state and keep accelerators and help items in
 * the order given.
 */
#include "table_formats.h"

#include "formats/byte_writer.h"

namespace rc {

using formats::ByteWriter;

std::vector<std::uint8_t> write_accel_table(const std::vector<Accelerator>& accelerators) {
    ByteWriter out;
    out.u16(static_cast<std::uint16_t>(accelerators.size()));
    out.u16(850);
    for (const auto& accel : accelerators) {
        out.u16(accel.fs);
        out.u16(accel.key);
        out.u16(accel.cmd);
    }
    return out.take();
}

std::vector<std::uint8_t> write_string_bundle(std::uint16_t bundle,
                                              const std::map<std::uint16_t, std::string>& strings) {
    ByteWriter out;
    out.u16(850);
    // Bundles count from 1, so this undoes bundle_of: bundle 3 starts at id 32 and ends at 47.
    const unsigned first = (bundle - 1u) * 16u;
    for (unsigned id = first; id < first + 16; ++id) {
        const auto found = strings.find(static_cast<std::uint16_t>(id));
        const std::string text = found == strings.end() ? std::string() : found->second;
        out.u8(static_cast<std::uint8_t>(text.size() + 1));
        out.text(text);
    }
    return out.take();
}

std::vector<std::uint8_t> write_help_table(const std::vector<HelpItem>& items) {
    ByteWriter out;
    for (const auto& item : items) {
        out.u16(item.window);
        out.u32(0xFFFF0000u | item.subtable);
        out.u16(item.extended_panel);
    }
    // Stands where the next item's window would, so an item with window 0 would look like the end.
    out.u16(0);
    return out.take();
}

std::vector<std::uint8_t> write_help_subtable(std::uint16_t item_words,
                                              const std::vector<std::vector<std::uint16_t>>& items) {
    ByteWriter out;
    out.u16(item_words);
    for (const auto& item : items) {
        // Each item must hold exactly item_words words; nothing is padded or checked here.
        for (const std::uint16_t word : item) out.u16(word);
    }
    out.u16(0);
    return out.take();
}

}  // namespace rc
