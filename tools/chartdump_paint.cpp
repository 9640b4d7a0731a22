// The paint part of chartdump: --png and --calls.
#include "chartdump_paint.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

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

// Writes `bytes` to the file at `path`; a file not written whole is removed (a part of it would
// pass for the whole) and `error` says why.
bool write_file(const std::string& path, const char* bytes, std::size_t size, std::string& error) {
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(bytes, 1, size, f) == size && std::fflush(f) == 0;
    int why = ok ? 0 : errno;
    if (f && std::fclose(f) != 0 && ok) {
        ok = false;
        why = errno;
    }
    if (ok) return true;
    error = "cannot write " + path + (why ? std::string(": ") + std::strerror(why) : std::string());
    std::remove(path.c_str());
    return false;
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
        if (!write_file(o.calls, dump.data(), dump.size(), error)) return false;
    }
    if (!o.png.empty()) {
        // A new bitmap starts black; the background paints over it.
        QImage image(o.width, o.height, QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            platform::QtDc dc(image);
            paint(state, dc, o, messages);
        }
        // Encoded in memory, so that a write that fails is ours to see and say.
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
            error = "cannot encode the picture";
            return false;
        }
        if (!write_file(o.png, png.constData(), static_cast<std::size_t>(png.size()), error)) return false;
    }
    DumpHost shown;
    messages.flush(shown);
    fields.emplace_back("paint_messages", shown.take());
    return true;
}

}  // namespace quorvel::tools
