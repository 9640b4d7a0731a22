#pragma once
// The person card: a read-only three-page sheet (personal data, events, religious events) of what
// the current GEDCOM file says about one person. What is typed into it is not kept.
#include <QDialog>
#include <map>

#include "app/person_card.h"

class QLineEdit;
class QTabWidget;

namespace quorvel::app {

class CQuorvelView;

/// One page: labelled edits by field id.
class CardPage : public QWidget {
    Q_OBJECT

public:
    explicit CardPage(QWidget* parent = nullptr) : QWidget(parent) {}
    QLineEdit* field(int id) const;
    /// Shows `texts` (fields without a text are emptied).
    void show_texts(const std::map<int, std::u16string>& texts);

protected:
    std::map<int, QLineEdit*> fields_;
};

class indi_pers : public CardPage {
    Q_OBJECT
public:
    indi_pers(int langue, QWidget* parent = nullptr);
};

class evenement : public CardPage {
    Q_OBJECT
public:
    evenement(int langue, QWidget* parent = nullptr);
};

class religion : public CardPage {
    Q_OBJECT
public:
    religion(int langue, QWidget* parent = nullptr);
};

class visu : public QDialog {
    Q_OBJECT

public:
    explicit visu(int langue, QWidget* parent = nullptr);
    void show_card(const PersonCard& card);

    indi_pers* m_indi_pers;
    evenement* m_evenement;
    religion* m_religion;
    QTabWidget* tabs;
};

/// Ctrl + right click on a box: reads the person's record (index into `persons_copy`) from the
/// current file and shows the card modally. Nothing without a current file; a file that cannot
/// be opened is reported.
void show_person_card(CQuorvelView& view, int person);

}  // namespace quorvel::app
