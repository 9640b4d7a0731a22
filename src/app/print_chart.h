#pragma once
// Printing: the chart spread over a grid of pages (pages across × pages down of the page
// setup), each page the tile of the chart drawn at the size of the whole grid.
class QPrinter;

namespace quorvel::platform {
class Host;
}
namespace quorvel::model {
struct ChartState;
}

namespace quorvel::app {

/// Prints the pages of the chart of `state` on `printer`: the printer's page range when it has
/// one (clipped to the grid), else every page. The wait cursor shows while each page is drawn;
/// messages go to `host` once the pages are done. A print that fails (the printer does not start,
/// a page cannot be begun, the printer reports an error, a PDF file is not written whole) is
/// said on `host` with its reason, an unfinished PDF file is removed, and the result is false.
bool print_chart(QPrinter& printer, model::ChartState& state, platform::Host& host);

}  // namespace quorvel::app
