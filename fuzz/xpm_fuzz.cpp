// Fuzz target: XPM pictures, as the resource compiler reads them (tools/rc/xpm).
//
// The input is the picture's text. The reader refuses it with an error at a place in the file,
// or gives an image of the size it declares, with at most 16 colours of 24 bits, every pixel a
// colour of the palette or transparent (and then a colour line that said None), and a hot spot,
// if any, inside the image.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "xpm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    rc::Image image;
    try {
        image = rc::read_xpm(text, "fuzz.xpm");
    } catch (const rc::CompileError& error) {
        FUZZ_CHECK(error.where().file == "fuzz.xpm" && error.where().line >= 1 && error.where().column >= 1);
        FUZZ_CHECK(*error.what() != '\0');
        return 0;
    }
    FUZZ_CHECK(image.width >= 1 && image.height >= 1);
    FUZZ_CHECK(image.pixels.size() == std::size_t{image.width} * image.height);
    FUZZ_CHECK(!image.palette.empty() || image.transparent_at);
    FUZZ_CHECK(image.palette.size() <= rc::kMaxColours);
    for (const std::uint32_t colour : image.palette) FUZZ_CHECK(colour <= 0xFFFFFF);
    for (const int pixel : image.pixels) {
        if (pixel == rc::Image::kTransparent) {
            FUZZ_CHECK(image.transparent_at.has_value());
        } else {
            FUZZ_CHECK(pixel >= 0 && static_cast<std::size_t>(pixel) < image.palette.size());
        }
    }
    if (image.hot_spot)
        FUZZ_CHECK(image.hot_spot->first < image.width && image.hot_spot->second < image.height);
    return 0;
}
