// BITMAP id [load options] "file.xpm" ["large.xpm"] and POINTER id [load options] "file.xpm"
// ["large.xpm"]: one file gives one image; two give an array of an image for any display and
// one for a 1024 by 768 display.
#include <pm/resources.h>

#include "bitmap_format.h"
#include "parser.h"

namespace rc {

void Parser::image(std::uint16_t type) {
    const Location where = take().where;
    const std::uint16_t id = resource_id();
    skip_load_options();
    if (!at_string()) fail("expected a quoted XPM file name");
    std::vector<Image> images;
    while (at_string()) {
        if (images.size() == 2) fail("expected at most two files: one for any display, one for 1024 by 768");
        const Token& name = take();
        const auto [path, content] = find_file(name.utf8, "file", name.where, include_dirs_, read_);
        Image picture = read_xpm(content, path);
        if (type == RT_BITMAP && picture.transparent_at) {
            fail_at(*picture.transparent_at, "a bitmap has no transparent pixels: \"None\" is for pointers");
        }
        images.push_back(std::move(picture));
    }
    add(type, id, where, type == RT_BITMAP ? write_bitmap(images) : write_pointer(images));
}

}  // namespace rc
