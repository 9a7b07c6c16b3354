// Core calls up into controls: the use the layer check must name.
namespace layers_fixture {

void paint_controls();

void wake_core() { paint_controls(); }

}  // namespace layers_fixture
