// Marriage labels, title and date.
#include "render/labels_title.h"

namespace quorvel::render {

void marriage_label(PaintContext&, int, const BoxGeometry&) {
    // not drawn yet
}

void title_and_date(PaintContext&) {
    // not drawn yet
}

}  // namespace quorvel::render
