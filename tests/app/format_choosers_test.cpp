// The Format menu's font choosers, run as the user does: the chooser opens on the font the chart
// draws with, and what the user leaves alone is written back as it was stored.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QListView>
#include <QTimer>
#include <functional>
#include <string>

#include "app/dialogs/format_choosers.h"
#include "app/quorvel_view.h"
#include "model/chart_state.h"
#include "model/format_commands.h"
#include "platform/profile.h"
#include "platform/qt/qt_dc.h"

using namespace quorvel::app;
namespace platform = quorvel::platform;
namespace model = quorvel::model;

namespace {

struct FontCommandCase {
    int id;
    const char* prefix;
    bool title;
};

// The five font commands (French ids) and the profile values they write.
const FontCommandCase kFontCommands[] = {
    {32783, "lf_nom.", false},  {32784, "lf_lieu.", false},  {32785, "lf_date.", false},
    {32856, "lf_epoux.", false}, {32896, "lf_titre.", true},
};

struct ViewFixture {
    platform::MemoryProfile profile;
    CQuorvelView view{profile};
    ViewFixture() { view.resize(600, 400); }
    std::u16string face(const FontCommandCase& c) const {
        return profile.get_string("Settings", std::string(c.prefix) + "lfFaceName", u"?");
    }
    std::uint32_t number(const FontCommandCase& c, const char* field) const {
        return profile.get_int("Settings", std::string(c.prefix) + field, 0xDEADu);
    }
};

// Answers the font chooser as soon as it runs: `body` looks at it and closes it.
void answer_font_chooser(std::function<void(QFontDialog&)> body) {
    QTimer::singleShot(0, [body] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no font chooser";
            if (QWidget* other = QApplication::activeModalWidget()) other->close();
            return;
        }
        body(*dialog);
    });
}

// Picks `item` in whichever of the chooser's lists (face, style, size) offers it, as a click does.
bool pick(QFontDialog& dialog, const QString& item) {
    for (QListView* list : dialog.findChildren<QListView*>()) {
        const QModelIndexList found =
            list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, item, 1, Qt::MatchExactly);
        if (found.isEmpty()) continue;
        list->setCurrentIndex(found.front());
        return true;
    }
    return false;
}

void set_face(platform::LogFont& lf, std::u16string_view face) {
    std::fill(std::begin(lf.face_name), std::end(lf.face_name), u'\0');
    std::copy(face.begin(), face.end(), lf.face_name);
}

void expect_same(const platform::LogFont& a, const platform::LogFont& b) {
    EXPECT_EQ(std::u16string(a.face_name), std::u16string(b.face_name));
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.weight, b.weight);
    EXPECT_EQ(a.italic, b.italic);
    EXPECT_EQ(a.underline, b.underline);
    EXPECT_EQ(a.strike_out, b.strike_out);
    EXPECT_EQ(a.char_set, b.char_set);
    EXPECT_EQ(a.pitch_and_family, b.pitch_and_family);
}

}  // namespace

// A fresh profile draws every text in "Times New Roman", which the machine may lack: the chooser
// must show the face that stands in for it (not the interface's face), and OK must keep the
// stored name, so nothing in the chart changes.
TEST(FontChooser, OkWithoutAChangeWritesBackWhatWasStored) {
    struct Stored {
        const char* what;
        std::u16string_view face;  // empty: the default
        int weight, italic, height;
    };
    const Stored kStored[] = {
        {"defaults", u"", 0, 0, 0},
        {"bold italic in a face that is installed", u"DejaVu Sans", 700, 1, -24},
        {"a face that no machine has", u"Quorvel Missing Face", 400, 0, 0},
    };
    for (const Stored& stored : kStored) {
        for (const FontCommandCase& c : kFontCommands) {
            SCOPED_TRACE(std::string(stored.what) + " " + c.prefix);
            ViewFixture f;
            const model::FontTarget target = model::font_target(f.view.state(), c.id);
            ASSERT_NE(target.font, nullptr);
            if (!stored.face.empty()) set_face(*target.font, stored.face);
            if (stored.weight) target.font->weight = stored.weight;
            if (stored.italic) target.font->italic = static_cast<std::uint8_t>(stored.italic);
            if (stored.height && c.title) target.font->height = stored.height;
            const platform::LogFont before = *target.font;
            const std::uint32_t colour = *target.colour;

            QFont shown;
            answer_font_chooser([&shown](QFontDialog& d) {
                shown = d.currentFont();
                d.accept();
            });
            ASSERT_TRUE(choose_font(f.view, c.id));

            EXPECT_EQ(shown.family(), platform::QtDc::resolved_family(before));
            EXPECT_EQ(QFontInfo(shown).family(), shown.family()) << "the chooser shows a face it has";
            EXPECT_EQ(shown.weight(), before.weight == 0 ? 400 : before.weight);
            EXPECT_EQ(shown.italic(), before.italic != 0);
            if (c.title) {
                // The title's stored size; the box fonts are fitted, and shown at one size.
                if (before.height < 0) EXPECT_EQ(QFontInfo(shown).pixelSize(), -before.height);
                else EXPECT_NEAR(QFontInfo(shown).pixelSize(), 17, 2) << "a cell height of 20";
            }

            expect_same(*target.font, before);
            EXPECT_EQ(*target.colour, colour);
            EXPECT_EQ(f.face(c), std::u16string(before.face_name));
            EXPECT_EQ(f.number(c, "lfWeight"), static_cast<std::uint32_t>(before.weight));
            EXPECT_EQ(f.number(c, "lfItalic"), before.italic);
            if (c.title) {
                EXPECT_EQ(f.number(c, "lfHeight"), static_cast<std::uint32_t>(before.height));
                EXPECT_EQ(f.number(c, "lfWidth"), static_cast<std::uint32_t>(before.width));
            }
        }
    }
}

// What the user changes is taken, and only that: bold alone keeps the stored face name; another
// face is stored by its name; a new title size is an em height with the face's own width.
TEST(FontChooser, OnlyWhatTheUserChangedIsTaken) {
    const FontCommandCase& name = kFontCommands[0];
    const FontCommandCase& title = kFontCommands[4];
    {
        ViewFixture f;
        answer_font_chooser([](QFontDialog& d) {
            EXPECT_TRUE(pick(d, QStringLiteral("Bold")));
            d.accept();
        });
        ASSERT_TRUE(choose_font(f.view, name.id));
        EXPECT_EQ(f.view.state().lf_nom.weight, 700);
        EXPECT_EQ(f.face(name), u"Times New Roman");
        EXPECT_EQ(f.number(name, "lfWeight"), 700u);
    }
    if (QFontInfo(QFont(QStringLiteral("DejaVu Sans"))).family() == QStringLiteral("DejaVu Sans")) {
        ViewFixture f;
        answer_font_chooser([](QFontDialog& d) {
            EXPECT_TRUE(pick(d, QStringLiteral("DejaVu Sans")));
            d.accept();
        });
        ASSERT_TRUE(choose_font(f.view, name.id));
        EXPECT_EQ(f.face(name), u"DejaVu Sans");
        EXPECT_EQ(f.number(name, "lfWeight"), 400u);
    }
    {
        ViewFixture f;
        answer_font_chooser([](QFontDialog& d) {
            EXPECT_TRUE(pick(d, QStringLiteral("36")));
            d.accept();
        });
        ASSERT_TRUE(choose_font(f.view, title.id));
        QFont chosen;
        chosen.setPointSize(36);
        EXPECT_EQ(f.view.state().lf_titre.height, -QFontInfo(chosen).pixelSize());
        EXPECT_EQ(f.view.state().lf_titre.width, 0);
        EXPECT_EQ(f.face(title), u"Times New Roman");
    }
}

TEST(FontChooser, CancelChangesNothing) {
    for (const FontCommandCase& c : kFontCommands) {
        SCOPED_TRACE(c.prefix);
        ViewFixture f;
        f.profile.record_writes = true;
        const platform::LogFont before = *model::font_target(f.view.state(), c.id).font;
        answer_font_chooser([](QFontDialog& d) { d.reject(); });
        EXPECT_FALSE(choose_font(f.view, c.id));
        expect_same(*model::font_target(f.view.state(), c.id).font, before);
        EXPECT_TRUE(f.profile.writes.empty());
    }
}
