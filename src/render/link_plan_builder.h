#pragma once
// Appends the steps of a link plan; shared by the descendant and ancestor link geometry.
#include <initializer_list>

#include "render/link_geometry.h"

namespace quorvel::render::detail {

struct PlanBuilder {
    LinkPlan plan;

    void line(std::initializer_list<platform::Point> points) {
        plan.push_back({LinkOpKind::line, std::vector<platform::Point>(points), 0, 0});
    }
    /// Continues the last step, which must be a line, through more points.
    void extend(std::initializer_list<platform::Point> points) {
        plan.back().points.insert(plan.back().points.end(), points);
    }
    void bezier(platform::Point p0, platform::Point p1, platform::Point p2, platform::Point p3) {
        plan.push_back({LinkOpKind::bezier, {p0, p1, p2, p3}, 0, 0});
    }
    void frame(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
        plan.push_back({LinkOpKind::frame, {{left, top}, {right, bottom}}, 0, 0});
    }
    void step(LinkOpKind kind) { plan.push_back({kind, {}, 0, 0}); }
    void label(int value, unsigned align, platform::Point at) {
        plan.push_back({LinkOpKind::label, {at}, align, value});
    }
};

}  // namespace quorvel::render::detail
