#pragma once
// What the chart model asks of the window that shows the chart: its client size, its scroll
// range and position, and a repaint. The Qt chart view implements it; tests use
// RecordingViewPort.
#include <cstdint>
#include <vector>

namespace quorvel::platform {

/// Client area of the view, pixels.
struct ClientSize {
    int width = 0;
    int height = 0;
};

class ViewPort {
public:
    virtual ~ViewPort() = default;
    /// Size of the client area now, pixels.
    virtual ClientSize client_size() const = 0;
    /// Sets the scrollable total size and the page step, pixels; the line step stays the
    /// default. Sizes may exceed what the toolkit can scroll: the view clamps them.
    virtual void set_scroll_sizes(std::int64_t total_width, std::int64_t total_height, int page_width,
                                  int page_height) = 0;
    /// Scrolls so that (x, y) of the total area is at the top left of the client area.
    virtual void scroll_to_position(std::int64_t x, std::int64_t y) = 0;
    /// Repaints the whole client area, background erased first.
    virtual void invalidate() = 0;
};

/// A view port of a fixed client size that records every request.
class RecordingViewPort : public ViewPort {
public:
    struct ScrollSizes {
        std::int64_t total_width = 0, total_height = 0;
        int page_width = 0, page_height = 0;
    };
    struct Position {
        std::int64_t x = 0, y = 0;
    };

    ClientSize client_size() const override { return client; }
    void set_scroll_sizes(std::int64_t total_width, std::int64_t total_height, int page_width,
                          int page_height) override {
        scroll_sizes.push_back({total_width, total_height, page_width, page_height});
    }
    void scroll_to_position(std::int64_t x, std::int64_t y) override { positions.push_back({x, y}); }
    void invalidate() override { ++invalidations; }

    ClientSize client{802, 602};
    std::vector<ScrollSizes> scroll_sizes;
    std::vector<Position> positions;
    int invalidations = 0;
};

}  // namespace quorvel::platform
