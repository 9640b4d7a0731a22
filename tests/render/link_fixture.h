#pragma once
// The box geometry the placement would hand the link and label painters, from a bare scale.
#include "render/link_geometry.h"

namespace quorvel::render::test {

inline BoxGeometry box_geometry(const LinkScale& scale, const model::TreeBox& box, bool descendant, int desc_extent,
                                bool collapsed) {
    BoxGeometry g;
    g.c = descendant ? desc_extent - box.column : box.column;
    g.R = scale.x(g.c + scale.larg);
    g.L = collapsed ? g.R : scale.x(g.c);
    g.T = scale.y(box.position - 5);
    g.yC = scale.y(box.position);
    g.collapsed = collapsed;
    return g;
}

}  // namespace quorvel::render::test
