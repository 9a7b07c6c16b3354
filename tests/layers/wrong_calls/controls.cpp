// Controls defines what core calls, and calls down into core, as it may.
namespace layers_fixture {

void wake_core();

void paint_controls() {}

void repaint_controls() { wake_core(); }

}  // namespace layers_fixture
