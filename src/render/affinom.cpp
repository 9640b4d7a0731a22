// The person box painter.
#include "render/affinom.h"

namespace quorvel::render {

void affinom(PaintContext&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, platform::Dc&,
             platform::DcObject, platform::DcObject, std::int32_t, int, double, int, const platform::Rect&, int,
             platform::Dc*, model::Int128, int, int, int, std::int32_t) {
    // not drawn yet
}

}  // namespace quorvel::render
