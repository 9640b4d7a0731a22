#pragma once
// The two About boxes: `about`, in the interface language (the "?" menu), and `CAboutDlg`, the
// application's own box, always in French (the French display tool bar's About button).
#include <QDialog>

namespace quorvel::app {

/// The About box of `langue` (1 English, 2 Italian, 3 Spanish, anything else French): the
/// application icon, the version, purpose and release-date lines, the maker's notice and OK.
class AboutBox : public QDialog {
    Q_OBJECT

public:
    AboutBox(int langue, QWidget* parent);
};

/// The view's About box, in the interface language.
class about : public AboutBox {
    Q_OBJECT

public:
    explicit about(QWidget* parent);
};

/// The application's About box, with the fixed French template.
class CAboutDlg : public AboutBox {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent);
};

}  // namespace quorvel::app
