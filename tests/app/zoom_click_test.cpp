// A plain click zooms in about the clicked point, as the user sees it on the screen: the box
// under the mouse before the click is still under it after the doubling, from the fitted
// picture of zoom 1 as from any other zoom.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <string>

#include "app/command_table.h"
#include "app/quorvel_view.h"
#include "model/chart_state.h"
#include "model/mouse.h"
#include "model/tree_compute.h"
#include "model/zoom.h"
#include "model/layout.h"
#include "platform/profile.h"
#include "test_chooser.h"
#include "test_paths.h"

using namespace quorvel::app;
namespace platform = quorvel::platform;
namespace model = quorvel::model;

namespace {

const std::string kDynasty = quorvel::test::gedcom_dir() + "/bourbon.ged";

struct ZoomFixture {
    platform::MemoryProfile profile;
    CQuorvelView view{profile};

    ZoomFixture(QSize size, int tree_type) {
        view.message_hook = [](std::u16string_view, std::u16string_view, int) { return platform::ID_OK; };
        // A pedigree from the person with the most ancestors, else the largest descendant part.
        view.chooser_hook = [tree_type](model::PersonRecord* persons, int count) {
            platform::ChooserAnswer answer = quorvel::test::most_descendants(persons, count);
            answer.tree_type = tree_type;
            if (tree_type == model::TREE_ANCESTORS) {
                for (int i = 1; i <= count; ++i)
                    if (model::Int128::compare(persons[i].asc_number, persons[answer.person].asc_number) > 0)
                        answer.person = i;
            }
            return answer;
        };
        // The view's clicks post the zoom commands, as the frame has them carried out.
        view.post_command = [this](int id) {
            if (id == kCmdZoomIn) model::zoom_in(view.state());
            if (id == kCmdZoomOut) model::zoom_out(view.state());
        };
        view.resize(size);
        view.show();
    }

    // Lets the queued command, the scroll bars' coming and the repaint happen, then paints, so
    // the boxes hold the rectangles of what is on the screen.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QTest::qWait(10);
        }
        view.viewport()->repaint();
    }

    QPoint scroll() const { return {view.horizontalScrollBar()->value(), view.verticalScrollBar()->value()}; }

    // The box under a client point, as the status line names it.
    model::BoxHit hit(QPoint client) const {
        const QPoint s = scroll();
        return model::hit_test(view.state(), {client.x() + s.x(), client.y() + s.y()});
    }

    // Where a box is on the screen now: its centre, in client pixels.
    QPointF centre(const model::BoxHit& box) const {
        const model::TreeBox& b = box.list == model::BoxHit::descendant ? view.state().desc_boxes[box.index]
                                                                         : view.state().asc_boxes[box.index];
        const QPoint s = scroll();
        return {(b.left + b.right) / 2.0 - s.x(), (b.top + b.bottom) / 2.0 - s.y()};
    }

    // A box on the screen far from the window's top-left corner, where a drift shows most.
    model::BoxHit far_box() const {
        const model::ChartState& st = view.state();
        const QSize client = view.viewport()->size();
        model::BoxHit best;
        double best_distance = -1;
        const auto consider = [&](model::BoxHit::List list, int count) {
            for (int i = 1; i <= count; ++i) {
                const model::BoxHit box{list, i};
                const model::TreeBox& b = list == model::BoxHit::descendant ? st.desc_boxes[i] : st.asc_boxes[i];
                if (b.right <= b.left || b.bottom <= b.top) continue;  // not drawn
                const QPointF c = centre(box);
                if (c.x() < 10 || c.y() < 10 || c.x() > client.width() - 10 || c.y() > client.height() - 10) continue;
                const double d = std::hypot(c.x(), c.y());
                if (d > best_distance) best_distance = d, best = box;
            }
        };
        consider(model::BoxHit::descendant, st.desc_count);
        consider(model::BoxHit::ancestor, st.asc_count);
        return best;
    }
};

}  // namespace

TEST(ClickZoom, TheClickedBoxStaysUnderTheMouseFromTheFittedPicture) {
    struct Case {
        const char* what;
        QSize window;
        int tree_type;
        int generations;  // descendant generations drawn
        bool tall;        // the fitted drawing is narrower than the window, else lower
    };
    const Case cases[] = {
        // Two generations: one column of many children.
        {"tall chart", {1600, 260}, model::TREE_DESCENDANTS, 2, true},
        {"wide chart", {500, 900}, model::TREE_DESCENDANTS, 16, false},
        {"wide chart, both parts", {900, 900}, 3, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZoomFixture f(c.window, c.tree_type);
        f.view.state().m_generations.m_gened = c.generations;
        ASSERT_EQ(f.view.open_file(kDynasty), 0);
        model::zoom_default(f.view.state());
        f.settle();
        double fitted_height = 0, fitted_width = 0;
        const QSize inset = f.view.viewport()->size() - QSize(2, 2);
        model::fit_aspect(f.view.state(), inset.width(), inset.height(), fitted_height, fitted_width);
        ASSERT_EQ(fitted_width < inset.width(), c.tall) << fitted_width << " x " << fitted_height;
        ASSERT_EQ(fitted_height < inset.height(), !c.tall) << fitted_width << " x " << fitted_height;
        for (int step = 1; step <= 2; ++step) {
            SCOPED_TRACE("zoom " + std::to_string(f.view.state().zoom));
            // A small chart may refuse the second step: its boxes would outgrow it.
            if (step > 1 && model::zoom_in_refused(f.view.state())) break;
            const model::BoxHit box = f.far_box();
            ASSERT_NE(box.list, model::BoxHit::none);
            const QPointF before = f.centre(box);
            const QPoint click = before.toPoint();
            ASSERT_EQ(f.hit(click).index, box.index);
            const std::int64_t zoom = f.view.state().zoom;
            QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, click);
            f.settle();
            ASSERT_EQ(f.view.state().zoom, 2 * zoom);
            const QPointF after = f.centre(box);
            // A pixel of rounding per axis, doubled.
            EXPECT_NEAR(after.x(), before.x(), 3) << "box " << box.index;
            EXPECT_NEAR(after.y(), before.y(), 3) << "box " << box.index;
            EXPECT_EQ(f.hit(click).index, box.index);
        }
    }
}

namespace {

// A descendant chart of `persons` boxes: person k's children are 4k - 2 to 4k + 1, each named
// after its number.
std::string write_four_child_tree(int persons) {
    const std::string path = QDir::tempPath().toStdString() + "/quorvel_tree_" +
                             std::to_string(QCoreApplication::applicationPid()) + ".ged";
    std::string text = "0 HEAD\n1 CHAR UTF-8\n";
    text.reserve(static_cast<std::size_t>(persons) * 90);
    for (int k = 1; k <= persons; ++k) {
        const std::string n = std::to_string(k);
        text += "0 @I" + n + "@ INDI\n1 NAME Given" + n + " /Name" + n + "/\n1 SEX M\n";
    }
    for (int k = 1; 4 * k - 2 <= persons; ++k) {
        const std::string n = std::to_string(k);
        text += "0 @F" + n + "@ FAM\n1 HUSB @I" + n + "@\n";
        for (int c = 4 * k - 2; c <= std::min(4 * k + 1, persons); ++c) text += "1 CHIL @I" + std::to_string(c) + "@\n";
    }
    text += "0 TRLR\n";
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) !=
                                                 static_cast<qint64>(text.size()))
        return {};
    return path;
}

// Where the painter puts the centre of descendant box i at the state's zoom, in the drawing's
// coordinates (the client point plus the scroll position), and the box height there.
struct Placed {
    double x = 0, y = 0, height = 0;
};
Placed placed(const model::ChartState& st, int i, QSize inset) {
    double H = 0, W = 0;
    model::fit_aspect(st, static_cast<int>(st.zoom * inset.width()), static_cast<int>(st.zoom * inset.height()), H, W);
    const model::TreeBox& b = st.desc_boxes[i];
    const double span = st.pos_max - st.pos_min + 10;
    const double across = st.desc_extent + st.larg + 18;
    const double c = st.desc_extent - b.column + st.larg / 2;
    return {(c + 9) / across * W + 1, (b.position - st.pos_min + 5) / span * H + 1, 10 * H / span};
}

std::u16string text_of(const char16_t* field) { return std::u16string(field); }

}  // namespace

// A chart of half a million boxes is one line of the window at zoom 1; clicks on one box zoom in
// until the boxes are readable, the mouse names the box under it there, and right clicks come
// back to the fitted picture.
TEST(ClickZoom, AHalfMillionBoxChartZoomsUntilItsBoxesAreReadable) {
    const std::string path = write_four_child_tree(500000);
    ASSERT_FALSE(path.empty());
    ZoomFixture f({1000, 800}, model::TREE_DESCENDANTS);
    QString status;
    f.view.status_sink = [&status](const QString& text) { status = text; };
    ASSERT_EQ(f.view.open_file(path), 0);
    QFile::remove(QString::fromStdString(path));
    model::ChartState& st = f.view.state();
    ASSERT_EQ(st.desc_count, 500000);
    ASSERT_EQ(st.asc_count, 0);
    model::zoom_default(st);
    f.settle();
    const QSize client = f.view.viewport()->size();
    const QSize inset = client - QSize(2, 2);
    const int target = 333333;  // a box of the last generation, in the lower part of the column

    constexpr double kReadable = 16;  // box height in pixels
    int clicks = 0;
    while (placed(st, target, inset).height < kReadable) {
        ASSERT_LT(clicks, 40) << "never readable";
        // The box in the middle of the window, then a click on it.
        const Placed p = placed(st, target, inset);
        f.view.scroll_to_position(static_cast<std::int64_t>(p.x) - client.width() / 2,
                                  static_cast<std::int64_t>(p.y) - client.height() / 2);
        f.settle();
        const QPoint click(static_cast<int>(p.x) - f.scroll().x(), static_cast<int>(p.y) - f.scroll().y());
        ASSERT_TRUE(QRect(QPoint(0, 0), client).contains(click)) << "zoom " << st.zoom;
        const std::int64_t zoom = st.zoom;
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, click);
        f.settle();
        ASSERT_EQ(st.zoom, 2 * zoom) << "zoom-in refused";
        ++clicks;
    }
    EXPECT_LE(st.zoom * std::max(inset.width(), inset.height()), model::kMaxDrawingExtent);

    // The mouse over the box names its person.
    const Placed p = placed(st, target, inset);
    f.view.scroll_to_position(static_cast<std::int64_t>(p.x) - client.width() / 2,
                              static_cast<std::int64_t>(p.y) - client.height() / 2);
    f.settle();
    const QPoint over(static_cast<int>(p.x) - f.scroll().x(), static_cast<int>(p.y) - f.scroll().y());
    const model::BoxHit hit = f.hit(over);
    ASSERT_EQ(hit.list, model::BoxHit::descendant);
    EXPECT_EQ(hit.index, target);
    const model::TreeBox& box = st.desc_boxes[target];
    EXPECT_GE(box.bottom - box.top, kReadable - 1);
    QTest::mouseMove(f.view.viewport(), over);
    QApplication::processEvents();
    const model::PersonRecord& person = st.persons_copy[box.person];
    EXPECT_EQ(status.toStdU16String(), text_of(person.surname) + u" " + text_of(person.given_names));

    // And back, one right click per step, to the whole chart.
    for (int k = 0; k < clicks; ++k) {
        const std::int64_t zoom = st.zoom;
        QTest::mouseClick(f.view.viewport(), Qt::RightButton, {}, QPoint(client.width() / 2, client.height() / 2));
        f.settle();
        ASSERT_EQ(st.zoom, zoom / 2);
    }
    EXPECT_EQ(st.zoom, 1);
    EXPECT_EQ(f.scroll(), QPoint(0, 0));
}
