/*
 * Drives the fill sheet (CALLControlsSheet) and its gradient, picture, pattern and texture pages.
 * Each page writes straight into the FillStyle that SheetFixture passes in. Every preview is
 * compared pixel for pixel against images built here from the same rasterisers (cal_degrade_32,
 * cal_motif_32, texture_picture) or from flat colours. Colour and file choosers are replaced
 * through the pages' choose_colour and choose_file members. Messages go to a recording host. The
 * sheet's accept or reject decides whether edits survive, and run_fill_command writes eight
 * profile values only when the sheet is accepted.
 */
#include "app/dialogs/fill_sheet.h"

#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTemporaryDir>
#include <cstring>
#include <string>
#include <vector>

#include "app/dialogs/fill_gradient.h"
#include "app/dialogs/fill_pattern.h"
#include "app/dialogs/fill_picture.h"
#include "app/dialogs/fill_texture.h"
#include "app/fill_commands.h"
#include "app/quorvel_view.h"
#include "platform/language.h"
#include "render/picture_decoder.h"
#include "render/raster_gradient.h"
#include "render/raster_pattern.h"
#include "render/textures.h"

using namespace quorvel::app;
namespace model = quorvel::model;
namespace platform = quorvel::platform;
namespace render = quorvel::render;

namespace {

// ColorRef keeps red in the low byte and blue in the third, as qrgb decodes it: 0x0000FF is red
// and 0xFF0000 is blue.
constexpr model::ColorRef kRed = 0x0000FF;
constexpr model::ColorRef kBlue = 0xFF0000;
constexpr model::ColorRef kGreen = 0x00C000;

// Host that records each message text and answers ID_OK; status text and wait cursor do nothing.
struct RecordingHost : platform::Host {
    std::vector<std::u16string> messages;
    int message_box(std::u16string_view text, std::u16string_view, int) override {
        messages.emplace_back(text);
        return platform::ID_OK;
    }
    void set_status_text(std::u16string_view) override {}
    void begin_wait_cursor() override {}
    void end_wait_cursor() override {}
};

// A gradient fill that sets every field compared by same_fill except fichier, so a test can see
// exactly which fields a click changed.
model::FillStyle gradient_fill() {
    model::FillStyle fill;
    fill.type_couleur = model::FILL_GRADIENT;
    fill.type_degrade = model::GRADIENT_CORNER;
    fill.variante = 2;
    fill.texture = 170;
    fill.motif = 5;
    fill.couleur = kBlue;
    fill.brush.color = kRed;
    return fill;
}

// fichier is compared through a u16string built from the array, so only the characters before its
// first null count.
bool same_fill(const model::FillStyle& a, const model::FillStyle& b) {
    return a.type_couleur == b.type_couleur && a.type_degrade == b.type_degrade && a.variante == b.variante &&
           a.texture == b.texture && a.motif == b.motif && a.couleur == b.couleur && a.brush.color == b.brush.color &&
           std::u16string(a.fichier) == std::u16string(b.fichier);
}

// For example, kGreen 0x00C000 gives qRgb(0, 0xC0, 0).
QRgb qrgb(model::ColorRef c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The rasterisers' own 32-bit output (B, G, R, 0) as an image, to hold the previews against.
QImage raster32(int w, int h, const std::function<void(std::uint8_t*)>& fill) {
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(w) * h * 4);
    fill(buffer.data());
    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = buffer.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            out.setPixel(x, y, qRgb(p[2], p[1], p[0]));
        }
    return out;
}

// The variant is passed apart from f.variante so that each variant button can be rebuilt from one
// fill.
QImage gradient32(const model::FillStyle& f, int variant, int w, int h) {
    return raster32(w, h, [&](std::uint8_t* b) {
        render::cal_degrade_32(f.type_degrade, variant, f.brush.color, f.couleur, w, h, b);
    });
}

QImage pattern32(int pattern, model::ColorRef back, model::ColorRef fore, int w, int h) {
    return raster32(w, h, [&](std::uint8_t* b) { render::cal_motif_32(pattern, back, fore, w, h, b); });
}

QImage plain(model::ColorRef c, int w, int h) {
    QImage out(w, h, QImage::Format_RGB32);
    out.fill(qrgb(c));
    return out;
}

// Both images are converted to RGB32, so a difference in image format alone does not count as a
// mismatch.
bool same_pixels(const QImage& a, const QImage& b) {
    return a.size() == b.size() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

struct SheetFixture {
    RecordingHost host;
    platform::MemoryProfile profile;
    model::FillStyle fill = gradient_fill();

    // Depth defaults to 32, which gives all four pages.
    std::unique_ptr<CALLControlsSheet> open(int depth = 32) {
        return std::make_unique<CALLControlsSheet>(QStringLiteral("test"), fill, host, profile, depth);
    }
};

// Control 1066 is the result preview on every page these tests use.
QImage result_of(const FillPage& page) { return page.control<BitmapStatic>(1066)->image(); }
void click(const FillPage& page, int id) { page.control<QAbstractButton>(id)->click(); }

// Depth 8 omits the texture tab, 16, 24 and 32 show all four tabs, and 15 shows none.
// texture_page() exists only with four tabs.
TEST(FillSheet, PagesFollowTheDisplayDepth) {
    const struct {
        int depth;
        QStringList tabs;
    } cases[] = {
        {8, {"Dégradé", "Image", "Motif"}},
        {16, {"Dégradé", "Image", "Motif", "Texture"}},
        {24, {"Dégradé", "Image", "Motif", "Texture"}},
        {32, {"Dégradé", "Image", "Motif", "Texture"}},
        {15, {}},
    };
    for (const auto& c : cases) {
        SheetFixture f;
        auto sheet = f.open(c.depth);
        QStringList tabs;
        for (int i = 0; i < sheet->tabs()->count(); ++i) tabs << sheet->tabs()->tabText(i);
        EXPECT_EQ(tabs, c.tabs) << c.depth;
        EXPECT_EQ(sheet->texture_page() != nullptr, c.tabs.size() == 4) << c.depth;
    }
}

TEST(FillSheet, CaptionAndTabsFollowTheLanguage) {
    const struct {
        int langue;
        const char* caption;
        const char* gradient;
        const char* picture;
        const char* pattern;
        const char* texture;
    } cases[] = {
        {platform::LANG_FRENCH, "Motifs et textures", "Dégradé", "Image", "Motif", "Texture"},
        {platform::LANG_ENGLISH, "Patterns and textures", "Degrade", "Picture", "Motif", "Texture"},
        {platform::LANG_ITALIAN, "Riempire", "Gradiente", "Image", "Modello", "Struttura"},
    };
    for (const auto& c : cases) {
        // LANGUE is global and is read when the sheet is built, so it is set before opening and
        // put back to French at the end.
        platform::LANGUE = c.langue;
        SheetFixture f;
        auto sheet = f.open();
        EXPECT_EQ(CALLControlsSheet::caption_for_language(), QString::fromUtf8(c.caption));
        const char* tabs[] = {c.gradient, c.picture, c.pattern, c.texture};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(sheet->tabs()->tabText(i), QString::fromUtf8(tabs[i])) << c.langue;
    }
    platform::LANGUE = platform::LANG_FRENCH;
}

// ---- Gradient page.

TEST(GradientPage, OpensOnTheFillWithPreviewsFromTheRasterisers) {
    SheetFixture f;
    auto sheet = f.open();
    const degrade& page = *sheet->gradient_page();
    // kind_choice and shape_choice are the ids that the opened gradient fill selects.
    EXPECT_EQ(page.kind_choice(), 1056);
    EXPECT_EQ(page.shape_choice(), 4);
    // The result preview is 80x120 and shows variant 2. Buttons 1068 to 1071 show variants 0 to 3
    // at 60x56. Colour buttons 1019 and 1020 show brush.color and couleur as 140x15 blocks.
    EXPECT_TRUE(same_pixels(result_of(page), gradient32(f.fill, 2, 80, 120)));
    for (int v = 0; v < 4; ++v)
        EXPECT_TRUE(same_pixels(page.control<BitmapButton>(1068 + v)->image(), gradient32(f.fill, v, 60, 56))) << v;
    EXPECT_TRUE(same_pixels(page.control<BitmapButton>(1019)->image(), plain(kRed, 140, 15)));
    EXPECT_TRUE(same_pixels(page.control<BitmapButton>(1020)->image(), plain(kBlue, 140, 15)));
}

TEST(GradientPage, OpenedOnAPatternChecksNoKindAndShowsThePattern) {
    SheetFixture f;
    f.fill.type_couleur = model::FILL_PATTERN;
    auto sheet = f.open();
    const degrade& page = *sheet->gradient_page();
    // A pattern fill selects no gradient kind (-1). The result draws pattern 5 with brush.color
    // behind and couleur in front.
    EXPECT_EQ(page.kind_choice(), -1);
    EXPECT_TRUE(same_pixels(result_of(page), pattern32(5, kRed, kBlue, 80, 120)));
    // The variant buttons still show the gradient fields, even though the fill is a pattern.
    EXPECT_TRUE(same_pixels(page.control<BitmapButton>(1069)->image(), gradient32(f.fill, 1, 60, 56)));
}

// variants_change says whether button 1070's image must differ after the click: it changes with
// the shape or either colour, but not with the plain kind or a variant choice.
TEST(GradientPage, EachClickEditsItsFieldAndRefreshesThePreviews) {
    const struct {
        const char* name;
        int id;
        std::function<void(model::FillStyle&)> expect;
        bool variants_change;
    } cases[] = {
        {"plain", 1055, [](model::FillStyle& s) { s.type_couleur = 0; }, false},
        {"shape 0", 1058, [](model::FillStyle& s) { s.type_degrade = 0; }, true},
        {"shape 5", 1063, [](model::FillStyle& s) { s.type_degrade = 5; }, true},
        {"variant 0", 1068, [](model::FillStyle& s) { s.variante = 0; }, false},
        {"variant 3", 1071, [](model::FillStyle& s) { s.variante = 3; }, false},
        {"colour 1", 1019, [](model::FillStyle& s) { s.brush.color = kGreen; }, true},
        {"colour 2", 1020, [](model::FillStyle& s) { s.couleur = kGreen; }, true},
    };
    for (const auto& c : cases) {
        SheetFixture f;
        auto sheet = f.open();
        degrade& page = *sheet->gradient_page();
        // The chooser is replaced so that each colour click returns kGreen without opening a
        // dialog.
        page.choose_colour = [](model::ColorRef, QWidget*) { return kGreen; };
        const QImage variant_before = page.control<BitmapButton>(1070)->image();
        model::FillStyle expected = f.fill;
        c.expect(expected);
        click(page, c.id);
        EXPECT_TRUE(same_fill(f.fill, expected)) << c.name;
        // A plain fill previews as flat brush.color; otherwise the preview is the gradient in the
        // fill's own variant.
        const QImage result = expected.type_couleur == model::FILL_PLAIN
                                  ? plain(expected.brush.color, 80, 120)
                                  : gradient32(expected, expected.variante, 80, 120);
        EXPECT_TRUE(same_pixels(result_of(page), result)) << c.name;
        EXPECT_TRUE(same_pixels(page.control<BitmapButton>(1070)->image(), gradient32(expected, 2, 60, 56))) << c.name;
        EXPECT_EQ(variant_before != page.control<BitmapButton>(1070)->image(), c.variants_change) << c.name;
    }
}

TEST(GradientPage, CancelledColourChooserKeepsTheColour) {
    SheetFixture f;
    auto sheet = f.open();
    degrade& page = *sheet->gradient_page();
    // Returning the starting colour stands for a cancelled chooser; neither colour click may
    // change the fill.
    page.choose_colour = [](model::ColorRef start, QWidget*) { return start; };
    click(page, 1019);
    click(page, 1020);
    EXPECT_TRUE(same_fill(f.fill, gradient_fill()));
}

// ---- Pattern page.

TEST(PatternPage, APatternClickSetsKindAndPatternOnlyAndLeavesTheButtons) {
    SheetFixture f;
    auto sheet = f.open();
    sheet->show_page(2);
    motif& page = *sheet->pattern_page();
    // The fill is still a gradient, so the result shows the gradient; the pattern buttons show
    // pattern k at 80x120 with brush.color behind and couleur in front.
    EXPECT_TRUE(same_pixels(result_of(page), gradient32(f.fill, 2, 80, 120)));
    for (int k : {0, 7, 35, 36, 39})
        EXPECT_TRUE(same_pixels(page.control<BitmapButton>(motif::button_id(k))->image(), pattern32(k, kRed, kBlue, 80, 120)))
            << k;
    EXPECT_EQ(motif::button_id(36), 1067);
    const QImage button = page.control<BitmapButton>(1067)->image();

    // The click changes only type_couleur and motif, and the pattern buttons keep their images.
    click(page, motif::button_id(36));
    model::FillStyle expected = gradient_fill();
    expected.type_couleur = model::FILL_PATTERN;
    expected.motif = 36;
    EXPECT_TRUE(same_fill(f.fill, expected));
    EXPECT_TRUE(same_pixels(result_of(page), pattern32(36, kRed, kBlue, 80, 120)));
    EXPECT_EQ(page.control<BitmapButton>(1067)->image(), button);
}

TEST(PatternPage, AColourRemakesEveryPreviewAndKeepsTheKind) {
    SheetFixture f;
    auto sheet = f.open();
    sheet->show_page(2);
    motif& page = *sheet->pattern_page();
    page.choose_colour = [](model::ColorRef, QWidget*) { return kGreen; };
    // A new couleur redraws the pattern buttons with it as the foreground. On this page the colour
    // button is 140x20, not the gradient page's 140x15. The kind stays gradient.
    click(page, 1020);
    model::FillStyle expected = gradient_fill();
    expected.couleur = kGreen;
    EXPECT_TRUE(same_fill(f.fill, expected));
    EXPECT_TRUE(same_pixels(page.control<BitmapButton>(1030)->image(), pattern32(0, kRed, kGreen, 80, 120)));
    EXPECT_TRUE(same_pixels(page.control<BitmapButton>(1020)->image(), plain(kGreen, 140, 20)));
    EXPECT_TRUE(same_pixels(result_of(page), gradient32(expected, 2, 80, 120)));
}

TEST(PatternPage, APatternNumberAbove39ShowsThePlainBackground) {
    SheetFixture f;
    f.fill.type_couleur = model::FILL_PATTERN;
    // Pattern 200 is past 39, so the result falls back to plain brush.color.
    f.fill.motif = 200;
    auto sheet = f.open();
    sheet->show_page(2);
    EXPECT_TRUE(same_pixels(result_of(*sheet->pattern_page()), plain(kRed, 80, 120)));
}

TEST(FillSheet, AColourChosenOnOnePageShowsOnTheOtherAtItsNextActivation) {
    SheetFixture f;
    auto sheet = f.open();
    sheet->show_page(2);
    motif& pattern = *sheet->pattern_page();
    sheet->show_page(0);
    sheet->gradient_page()->choose_colour = [](model::ColorRef, QWidget*) { return kGreen; };
    // The pattern page still shows red until it is shown again, which refreshes it from the shared
    // fill.
    click(*sheet->gradient_page(), 1019);
    EXPECT_TRUE(same_pixels(pattern.control<BitmapButton>(1019)->image(), plain(kRed, 140, 20)));
    sheet->show_page(2);
    EXPECT_TRUE(same_pixels(pattern.control<BitmapButton>(1019)->image(), plain(kGreen, 140, 20)));
}

// ---- Texture page.

TEST(TexturePage, ATextureClickSetsTextureAndKindOnly) {
    const struct {
        int button;
        int texture;
    } cases[] = {{1020, 162}, {1030, 167}, {1058, 195}};
    for (const auto& c : cases) {
        SheetFixture f;
        auto sheet = f.open();
        sheet->show_page(3);
        texture& page = *sheet->texture_page();
        click(page, c.button);
        model::FillStyle expected = gradient_fill();
        expected.type_couleur = model::FILL_TEXTURE;
        expected.texture = static_cast<std::uint8_t>(c.texture);
        EXPECT_TRUE(same_fill(f.fill, expected)) << c.button;
        // The expected image is texture_picture at its own size, its pixels read as ColorRef row
        // by row.
        const render::RgbPicture picture = render::texture_picture(c.texture);
        QImage want(picture.width, picture.height, QImage::Format_RGB32);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) want.setPixel(x, y, qrgb(picture.pixels[y * picture.width + x]));
        EXPECT_TRUE(same_pixels(result_of(page), want)) << c.button;
        EXPECT_TRUE(same_pixels(page.control<BitmapButton>(c.button)->image(), want)) << c.button;
    }
}

// ---- Picture page.

struct PictureFixture : SheetFixture {
    QTemporaryDir dir;
    QString write_picture(const QString& name, const QImage& image) {
        const QString path = dir.path() + "/" + name;
        // QImage::save picks the format from the file's suffix.
        image.save(path);
        return path;
    }
    QString write_junk(const QString& name) {
        const QString path = dir.path() + "/" + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // These bytes are not a picture in any format, so decoding must fail.
        file.write("not a picture at all");
        return path;
    }
};

TEST(PicturePage, AChosenPictureBecomesTheFillAndItsFolderIsKept) {
    PictureFixture f;
    QImage source(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) source.setPixel(x, y, qRgb(x, y, (x + y) & 0xFF));
    const QString path = f.write_picture("wide.png", source);
    f.profile.record_writes = true;
    auto sheet = f.open();
    sheet->show_page(1);
    imagec& page = *sheet->picture_page();
    QString asked_in;
    // The folder is stored after the sheet opens, so the page reads load_bmp when the button is
    // clicked.
    f.profile.write_string("Quorvel", "load_bmp", u"/start/here");
    page.choose_file = [&](const QString& folder) {
        asked_in = folder;
        return path;
    };
    click(page, 1019);
    EXPECT_EQ(asked_in, "/start/here");
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(f.fill.type_couleur, model::FILL_PICTURE);
    EXPECT_EQ(QString::fromStdU16String(f.fill.fichier), path);
    // Choosing a picture leaves motif at 5.
    EXPECT_EQ(f.fill.motif, 5);
    // The 80x120 preview shows the picture's top-left corner; frame 1081 shows the whole 200x150
    // picture.
    EXPECT_TRUE(same_pixels(result_of(page), source.copy(0, 0, 80, 120)));
    EXPECT_TRUE(same_pixels(page.findChild<PictureFrame*>("1081")->image(), source));
    // load_bmp now holds the folder of the chosen file, replacing the seeded value.
    EXPECT_EQ(f.profile.get_string("Quorvel", "load_bmp", u""), f.dir.path().toStdU16String());
}

TEST(PicturePage, AnUnreadablePictureIsReportedWithItsReasonAndForgotten) {
    PictureFixture f;
    const QString junk = f.write_junk("junk.bmp");
    auto sheet = f.open();
    sheet->show_page(1);
    imagec& page = *sheet->picture_page();
    page.choose_file = [&](const QString&) { return junk; };
    click(page, 1019);
    ASSERT_EQ(f.host.messages.size(), 1u);
    // The message starts with this fixed line and blank line, and the decoder's reason follows.
    EXPECT_EQ(f.host.messages[0].rfind(u"Format inconnu de fichier\n\n", 0), 0u);
    EXPECT_NE(f.host.messages[0].find(u"endommagée"), std::u16string::npos);
    // The kind stays picture, but the path is cleared and frame 1081 holds no image.
    EXPECT_EQ(f.fill.type_couleur, model::FILL_PICTURE);
    EXPECT_EQ(f.fill.fichier[0], u'\0');
    EXPECT_TRUE(page.findChild<PictureFrame*>("1081")->image().isNull());
    // The folder is kept all the same.
    EXPECT_EQ(f.profile.get_string("Quorvel", "load_bmp", u""), f.dir.path().toStdU16String());
}

TEST(PicturePage, AVanishedPictureIsReportedOnceWhenTheSheetOpens) {
    SheetFixture f;
    f.fill.type_couleur = model::FILL_PICTURE;
    const std::u16string gone = u"/nonexistent/folder/gone.png";
    std::copy(gone.begin(), gone.end(), f.fill.fichier);
    auto sheet = f.open();
    // Showing the picture page and then the pattern page yields a single message, after which the
    // path is emptied.
    sheet->show_page(1);
    sheet->show_page(2);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_NE(f.host.messages[0].find(u"n'existe pas"), std::u16string::npos);
    EXPECT_EQ(f.fill.fichier[0], u'\0');
}

TEST(PicturePage, APathLongerThanTheFillHoldsIsNotCut) {
    PictureFixture f;
    // The path runs past 127 characters: 140 'a' plus the folder. The file is never written, so
    // only the length can be refused.
    const QString path = f.dir.path() + "/" + QString(140, QLatin1Char('a')) + ".png";
    auto sheet = f.open();
    sheet->show_page(1);
    imagec& page = *sheet->picture_page();
    page.choose_file = [&](const QString&) { return path; };
    click(page, 1019);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_NE(f.host.messages[0].find(u"127"), std::u16string::npos);
    EXPECT_EQ(f.fill.fichier[0], u'\0');
    EXPECT_EQ(f.fill.type_couleur, model::FILL_PICTURE);
}

TEST(PicturePage, NoFileChosenChangesNothing) {
    PictureFixture f;
    f.profile.record_writes = true;
    auto sheet = f.open();
    sheet->show_page(1);
    // An empty string means no file was chosen: the fill and the profile are left alone.
    sheet->picture_page()->choose_file = [](const QString&) { return QString(); };
    click(*sheet->picture_page(), 1019);
    EXPECT_TRUE(same_fill(f.fill, gradient_fill()));
    EXPECT_TRUE(f.profile.writes.empty());
}

TEST(PicturePage, FiltersAndTitleFollowTheLanguage) {
    platform::LANGUE = platform::LANG_ENGLISH;
    // file_dialog_title and file_filters are static and read LANGUE; it is restored to French
    // afterwards.
    EXPECT_EQ(imagec::file_dialog_title(), "Open picture file");
    EXPECT_EQ(imagec::file_filters().value(4), "files JPEG *.jpg (*.jpg)");
    platform::LANGUE = platform::LANG_FRENCH;
    EXPECT_EQ(imagec::file_dialog_title(), "Ouvrir fichier image");
    EXPECT_EQ(imagec::file_filters().value(6), "Tous les fichiers *.* (*)");
}

// ---- The sheet's end and the commands.

TEST(FillSheet, CancelPutsBackTheFillAsOpenedAndOkKeepsTheEdits) {
    // Both runs edit two pages. Reject restores the fill as opened; accept keeps kGreen and the
    // pattern from button 1040, which is motif 10.
    for (bool ok : {false, true}) {
        SheetFixture f;
        auto sheet = f.open();
        sheet->gradient_page()->choose_colour = [](model::ColorRef, QWidget*) { return kGreen; };
        click(*sheet->gradient_page(), 1019);
        sheet->show_page(2);
        click(*sheet->pattern_page(), 1040);
        ok ? sheet->accept() : sheet->reject();
        model::FillStyle expected = gradient_fill();
        if (ok) {
            expected.brush.color = kGreen;
            expected.type_couleur = model::FILL_PATTERN;
            expected.motif = 10;
        }
        EXPECT_TRUE(same_fill(f.fill, expected)) << ok;
    }
}

struct CommandFixture {
    platform::MemoryProfile profile;
    CQuorvelView view{profile};
    CommandFixture() {
        view.message_hook = [](std::u16string_view, std::u16string_view, int) { return platform::ID_OK; };
        // Writes are recorded from the start, so every profile write the command makes is
        // captured.
        profile.record_writes = true;
    }
};

// Only the names are kept, in write order.
std::vector<std::string> written_names(const platform::Profile& profile) {
    std::vector<std::string> names;
    for (const auto& w : profile.writes) names.push_back(w.name);
    return names;
}

TEST(FillCommands, OkWritesTheEightValuesOfItsFillInOrder) {
    // boxes selects the fill edited: true gives texture_rectangle, false gives texture_fond, and
    // each prefix names its keys.
    for (bool boxes : {true, false}) {
        CommandFixture f;
        const bool stored = run_fill_command(f.view, boxes, [](CALLControlsSheet& sheet) {
            sheet.show_page(2);
            click(*sheet.pattern_page(), motif::button_id(3));
            sheet.accept();
            return sheet.result();
        });
        EXPECT_TRUE(stored);
        const std::string p = boxes ? "texture_rectangle." : "texture_fond.";
        const std::vector<std::string> want = {p + "type_couleur", p + "type_degrade", p + "couleur", p + "variante",
                                               p + "texture",      p + "motif",        p + "fichier", p + "brush.lbColor"};
        EXPECT_EQ(written_names(f.profile), want);
        const model::FillStyle& fill = boxes ? f.view.state().texture_rectangle : f.view.state().texture_fond;
        EXPECT_EQ(fill.type_couleur, model::FILL_PATTERN);
        // The pattern kind is read back as 3, and button_id(3) stored motif 3.
        EXPECT_EQ(f.profile.get_int("Settings", p + "type_couleur", 0), 3u);
        EXPECT_EQ(f.profile.get_int("Settings", p + "motif", 0), 3u);
        // The seventh write, fichier, is the only string among the eight.
        EXPECT_EQ(f.profile.writes[6].kind, platform::ProfileWrite::String);
    }
}

TEST(FillCommands, CancelWritesNothingAndKeepsTheOldFill) {
    CommandFixture f;
    const model::FillStyle before = f.view.state().texture_rectangle;
    // After a colour edit and a reject, the command returns false.
    const bool stored = run_fill_command(f.view, true, [](CALLControlsSheet& sheet) {
        sheet.gradient_page()->choose_colour = [](model::ColorRef, QWidget*) { return kGreen; };
        click(*sheet.gradient_page(), 1019);
        sheet.reject();
        return sheet.result();
    });
    EXPECT_FALSE(stored);
    EXPECT_TRUE(f.profile.writes.empty());
    EXPECT_TRUE(same_fill(f.view.state().texture_rectangle, before));
}

}  // namespace
