/*
 * Qt widget tests of the about boxes and of the view's host services. The first test sets the
 * global language value for each case and compares the about dialog's title and label texts, while
 * CAboutDlg must stay French in every case. The other two tests drive CQuorvelView's message
 * boxes, answered by a zero-delay timer, and its nested wait cursor. The language global is saved
 * and restored so later tests see it unchanged.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/dialogs/about.h"
#include "app/quorvel_view.h"
#include "platform/language.h"
#include "platform/profile.h"

using namespace quorvel::app;
namespace platform = quorvel::platform;

namespace {

// Collects the non-empty texts of every QLabel under the dialog, so checks test membership and
// ignore layout order.
QStringList label_texts(const QWidget& dialog) {
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts << label->text();
    return texts;
}

// Presses `button` of the next message box once it is shown, and remembers what it showed.
struct MessageBoxAnswer {
    QMessageBox::StandardButton button;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

    void arm() {
        // A zero-delay timer fires only once an event loop runs, here the message box's modal
        // loop, so arm must be called before the call that opens the box.
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // This assertion returns from the lambda only, not from the test.
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            // Clicking closes the box, and message_box then returns the answer of that button.
            box->button(button)->click();
        });
    }
};

}  // namespace

TEST(AboutBoxes, TextsFollowTheInterfaceLanguageButTheApplicationBoxIsFrench) {
    struct Case {
        int langue;
        const char* caption;
        const char* version;
        const char* purpose;
        const char* release;
    };
    // Language 9 is expected to show the French texts, the same as language 0.
    const Case cases[] = {
        {0, "A propos de Quorvel", "Quorvel version 3.7", "Génération d'arbres généalogiques", "8 janvier 2017"},
        {1, "About Quorvel", "Quorvel version 3.7", "Generation of genalogy tree", "January 8, 2017"},
        {2, "A proposito di Quorvel", "Quorvel version 3.7", "Generazione di alberi genealogici", "7 Gennaio 2017"},
        {3, "Acerca de Quorvel", "Quorvel versión 3.7", "Generación de árboles genealógicos", "8 enero 2017"},
        {9, "A propos de Quorvel", "Quorvel version 3.7", "Génération d'arbres généalogiques", "8 janvier 2017"},
    };
    const int saved = platform::LANGUE;
    for (const Case& c : cases) {
        platform::LANGUE = c.langue;
        about box(nullptr);
        EXPECT_EQ(box.windowTitle(), QString::fromUtf8(c.caption)) << c.langue;
        const QStringList texts = label_texts(box);
        for (const char* line : {c.version, c.purpose, c.release})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(line))) << c.langue << " " << line;

        CAboutDlg fixed(nullptr);
        EXPECT_EQ(fixed.windowTitle(), QStringLiteral("A propos de Quorvel")) << c.langue;
        EXPECT_TRUE(label_texts(fixed).contains(QString::fromUtf8("8 janvier 2017"))) << c.langue;
    }
    platform::LANGUE = saved;
}

TEST(ViewHost, MessageBoxesShowTheIconOfTheirTypeAndAnswerWithTheButtonPressed) {
    platform::MemoryProfile profile;
    CQuorvelView view(profile);
    struct Case {
        int type;
        QMessageBox::StandardButton press;
        QMessageBox::Icon icon;
        int answer;
    };
    // Both buttons of the OK/Cancel type are pressed, so the returned value is shown to follow the
    // button and not the type.
    const Case cases[] = {
        {platform::MB_STOP, QMessageBox::Ok, QMessageBox::Critical, platform::ID_OK},
        {platform::MB_STOP_OKCANCEL, QMessageBox::Cancel, QMessageBox::Critical, platform::ID_CANCEL},
        {platform::MB_STOP_OKCANCEL, QMessageBox::Ok, QMessageBox::Critical, platform::ID_OK},
        {platform::MB_EXCLAMATION, QMessageBox::Ok, QMessageBox::Warning, platform::ID_OK},
    };
    for (const Case& c : cases) {
        // Title and text start empty and the icon NoIcon, so a box that never appeared fails the
        // later checks.
        MessageBoxAnswer answer{c.press, {}, {}};
        answer.arm();
        EXPECT_EQ(view.message_box(u"lireged : openCL : 137", u"quorvel", c.type), c.answer) << c.type;
        EXPECT_EQ(answer.title, QStringLiteral("quorvel"));
        EXPECT_EQ(answer.text, QStringLiteral("lireged : openCL : 137"));
        EXPECT_EQ(answer.icon, c.icon) << c.type;
    }
}

TEST(ViewHost, WaitCursorsNestAndEndWithTheLast) {
    platform::MemoryProfile profile;
    CQuorvelView view(profile);
    view.begin_wait_cursor();
    view.begin_wait_cursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    view.end_wait_cursor();
    // After one end of two begins the cursor is still overridden; only the last end removes it.
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    view.end_wait_cursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    view.end_wait_cursor();  // one end too many changes nothing
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
