// The pointer's shape and its drawing by the compositor.
#include "core/pointer.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <cstdint>

#include "core/compositor.h"
#include "support/platform_fixture.h"

namespace {

using pm::core::Compositor;
using pm::core::Pointer;

// Checks the handles of the system pointers, what WinSetPointer takes, and the arrow as the
// compositor paints it into its screen surface. Pixels are read from that surface after a flush,
// so the arrow test, which moves the Pointer object directly, has to report the covered area as
// damage itself, both where the arrow arrives and where it was. TearDown puts the arrow back while
// the platform is still up.
class PointerTest : public test_support::PlatformTest {
  protected:
    void TearDown() override {
        WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
        PlatformTest::TearDown();
    }

    // The composed screen's pixel at desktop point (x, y), as 0xRRGGBB.
    static std::uint32_t screen_pixel(LONG x, LONG y) {
        Compositor& compositor = Compositor::instance();
        compositor.flush();
        cairo_surface_t* screen = compositor.screen();
        // Desktop y counts from the bottom and surface rows from the top: y = 0 is row height - 1.
        const unsigned char* row =
            cairo_image_surface_get_data(screen) +
            static_cast<std::ptrdiff_t>(compositor.height() - 1 - y) * cairo_image_surface_get_stride(screen);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
    }
};

TEST_F(PointerTest, SystemPointersAreTheirOwnHandles) {
    for (const LONG id : {SPTR_ARROW, SPTR_TEXT, SPTR_WAIT, SPTR_SIZE, SPTR_CPTR}) {
        EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, id, FALSE), static_cast<HPOINTER>(id));
    }
    for (const LONG id : {0, -1, SPTR_CPTR + 1, 0x10000})
        EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, id, FALSE), 0u);
}

TEST_F(PointerTest, SetPointerChangesTheShapeAndRefusesMadeUpHandles) {
    const HPOINTER wait = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
    EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, wait));
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), wait);
    EXPECT_FALSE(WinSetPointer(HWND_DESKTOP, 0xDEADBEEF));
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), wait);
}

TEST_F(PointerTest, ArrowIsDrawnAtThePointerOverTheDesktop) {
    const std::uint32_t desktop = screen_pixel(600, 400);
    Pointer::instance().move_to(POINTL{300, 300});
    Compositor::instance().damage(Pointer::instance().screen_area(Compositor::instance().height()));
    // The arrow's tip is its hot spot; its black outline runs down its left edge.
    EXPECT_EQ(screen_pixel(300, 300), 0x000000u);
    EXPECT_EQ(screen_pixel(300, 290), 0x000000u);
    EXPECT_EQ(screen_pixel(302, 290), 0xFFFFFFu) << "the arrow is filled white";
    EXPECT_EQ(screen_pixel(340, 250), desktop) << "away from the arrow the desktop shows";

    // Moving it composes the old place again.
    const pm::core::Region old_area = Pointer::instance().screen_area(Compositor::instance().height());
    // The old area is taken before this move because it depends on where the pointer is; taken
    // afterwards, it would name the new place and the old arrow would stay on the screen.
    Pointer::instance().move_to(POINTL{500, 500});
    Compositor::instance().damage(old_area);
    EXPECT_EQ(screen_pixel(300, 290), desktop);
}

}  // namespace
