// The paint part of chartdump: --png and --calls.
#include "chartdump_paint.h"

#include <QImage>
#include <charconv>
#include <cstdio>

#include "chartdump_tree.h"
#include "dump_json.h"
#include "platform/qt/qt_dc.h"
#include "platform/recording_dc.h"
#include "render/draw.h"

namespace quorvel::tools {

namespace {

bool parse_size(const std::string& text, int& w, int& h) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto a = std::from_chars(begin, begin + x, w);
    auto b = std::from_chars(begin + x + 1, end, h);
    return a.ec == std::errc() && a.ptr == begin + x && b.ec == std::errc() && b.ptr == end && w >= 1 && h >= 1 &&
           w <= 32767 && h <= 32767;
}

// One paint as the export makes it: the picture's rectangle is both client and update.
void paint(model::ChartState& state, platform::Dc& dc, const PaintOptions& o, render::PaintMessages& messages) {
    render::ChartImages images;
    platform::Rect r{0, 0, o.width, o.height};
    render::draw(state, images, dc, {o.width, o.height}, r, r, messages);
}

}  // namespace

bool take_paint_options(std::vector<std::string>& args, PaintOptions& options, std::string& error) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--quiet") {
            options.quiet = true;
            continue;
        }
        if (a != "--png" && a != "--calls" && a != "--size") {
            rest.push_back(a);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (a == "--png") {
            options.png = value;
        } else if (a == "--calls") {
            options.calls = value;
        } else if (!parse_size(value, options.width, options.height)) {
            error = "--size must be WxH, each 1 to 32767";
            return false;
        }
    }
    args = std::move(rest);
    return true;
}

bool paint_fields(model::ChartState& state, const PaintOptions& o,
                  std::vector<std::pair<std::string, std::string>>& fields, std::string& error) {
    render::PaintMessages messages;
    if (!o.calls.empty()) {
        platform::RecordingDc dc;
        paint(state, dc, o, messages);
        const std::string dump = dc.dump();
        std::FILE* f = std::fopen(o.calls.c_str(), "wb");
        const bool ok = f && std::fwrite(dump.data(), 1, dump.size(), f) == dump.size();
        if (f && std::fclose(f) != 0) error = "cannot write " + o.calls;
        if (!ok || !error.empty()) {
            error = "cannot write " + o.calls;
            std::remove(o.calls.c_str());  // a part of the file would pass for the whole
            return false;
        }
    }
    if (!o.png.empty()) {
        // A new bitmap starts black; the background paints over it.
        QImage image(o.width, o.height, QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            platform::QtDc dc(image);
            paint(state, dc, o, messages);
        }
        if (!image.save(QString::fromStdString(o.png), "PNG")) {
            error = "cannot write " + o.png;
            std::remove(o.png.c_str());
            return false;
        }
    }
    DumpHost shown;
    messages.flush(shown);
    fields.emplace_back("paint_messages", shown.take());
    return true;
}

}  // namespace quorvel::tools
