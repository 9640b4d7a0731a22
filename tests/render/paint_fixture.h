#pragma once
// Charts opened from small GEDCOM files for the painter tests, and one paint of them into a
// RecordingDc as the picture export paints (client = update = the picture).
#include <memory>
#include <string>

#include "model/chart_state.h"
#include "model/recompute.h"
#include "platform/chooser.h"
#include "platform/host.h"
#include "platform/recording_dc.h"
#include "render/draw.h"
#include "render/image.h"
#include "render/paint_messages.h"
#include "test_paths.h"

namespace quorvel::test {

struct PaintFixture {
    platform::RecordingHost host;
    model::ChartState state{host};
    platform::ScriptedChooser chooser;
    render::ChartImages images;
    render::PaintMessages messages;

    /// Opens tests/data/`file` with `origin` (person index) as a chart of `type`; true when the
    /// chart has boxes.
    bool open(const std::string& file, int origin, int type) {
        chooser.answers = {{true, origin, type}};
        state.chooser = &chooser;
        return model::open_gedcom(state, data_dir() + "/" + file) == 0 &&
               (state.desc_count > 0 || state.asc_count > 0);
    }

    /// One paint of the whole chart into `dc`, width x height, one rectangle as client and update.
    platform::Rect paint(platform::Dc& dc, int width = 800, int height = 600,
                         render::PaintTarget target = render::PaintTarget::screen) {
        platform::Rect r{0, 0, width, height};
        render::draw(state, images, dc, {width, height}, r, r, messages, target);
        return r;
    }
};

}  // namespace quorvel::test
