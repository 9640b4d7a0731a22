// Links between boxes: pipes, curves and elbows.
#include "render/links.h"

namespace quorvel::render {

void descendant_links(PaintContext&, int, const BoxGeometry&) {
    // not drawn yet
}

void ancestor_links(PaintContext&, int, const BoxGeometry&) {
    // not drawn yet
}

}  // namespace quorvel::render
