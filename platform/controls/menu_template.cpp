#include "controls/menu_template.h"

#include <algorithm>

#include "pm/ctl_menu.h"

namespace pm::controls {

namespace {

constexpr std::size_t kHeaderBytes = 8;  // cb, version, codepage, cItems
constexpr std::size_t kItemBytes = 6;    // afStyle, afAttribute, id

// A cursor over one template's bytes that never reads past them.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool ushort(USHORT& value) {
        if (bytes_.size() - at_ < 2) return false;
        value = static_cast<USHORT>(bytes_[at_] | (bytes_[at_ + 1] << 8));
        at_ += 2;
        return true;
    }
    // A NUL-terminated text, the NUL left out.
    bool text(std::string& value) {
        const auto rest = bytes_.subspan(at_);
        const auto nul = std::ranges::find(rest, std::uint8_t{0});
        if (nul == rest.end()) return false;
        value.assign(rest.begin(), nul);
        at_ += value.size() + 1;
        return true;
    }
    std::span<const std::uint8_t> rest() const { return bytes_.subspan(at_); }
    void skip(std::size_t count) { at_ += count; }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

bool read_items(std::span<const std::uint8_t> bytes, int depth, std::vector<TemplateItem>& items);

bool read_item(Reader& reader, int depth, TemplateItem& item) {
    if (!reader.ushort(item.style) || !reader.ushort(item.attribute) || !reader.ushort(item.id)) return false;
    if ((item.style & MIS_SEPARATOR) == 0 && !reader.text(item.text)) return false;
    if ((item.style & MIS_SUBMENU) == 0) return true;
    const std::span<const std::uint8_t> nested = reader.rest();
    if (nested.size() < 2) return false;
    const std::size_t cb = static_cast<std::size_t>(nested[0] | (nested[1] << 8));
    if (cb > nested.size() || !read_items(nested.first(cb), depth + 1, item.submenu)) return false;
    reader.skip(cb);
    return true;
}

// The template that fills bytes exactly (its cb already checked against them).
bool read_items(std::span<const std::uint8_t> bytes, int depth, std::vector<TemplateItem>& items) {
    if (depth > kMaxMenuDepth || bytes.size() < kHeaderBytes) return false;
    Reader reader(bytes);
    USHORT cb = 0, version = 0, codepage = 0, count = 0;
    reader.ushort(cb);
    reader.ushort(version);
    reader.ushort(codepage);  // the texts are code page 850 whatever it says
    reader.ushort(count);
    if (version != 0) return false;
    // Each item takes at least its three numbers: a count beyond that cannot fit.
    if (count > reader.rest().size() / kItemBytes) return false;
    items.resize(count);
    return std::ranges::all_of(items, [&](TemplateItem& item) { return read_item(reader, depth, item); });
}

}  // namespace

std::optional<std::vector<TemplateItem>> read_menu_template(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 2) return std::nullopt;
    const std::size_t cb = static_cast<std::size_t>(bytes[0] | (bytes[1] << 8));
    std::vector<TemplateItem> items;
    if (cb > bytes.size() || !read_items(bytes.first(cb), 1, items)) return std::nullopt;
    return items;
}

}  // namespace pm::controls
