#pragma once
// The box contents dialog: eighteen check boxes choosing what the person boxes show. Boxes that
// could show nothing with the others off are greyed while it is open.
#include <QDialog>
#include <map>

#include "model/box_dialogs.h"

class QCheckBox;

namespace quorvel::app {

class proprect : public QDialog {
    Q_OBJECT

public:
    /// Control ids of the check boxes (the same in every language).
    enum Id : int {
        kNom = 1143, kPrenom = 1144, kInverseNom = 1145, kDateNaissance = 1146, kSosa = 1147,
        kDateDeces = 1148, kLieuDeces = 1149, kEpoux = 1150, kDateMariage = 1151, kLieuMariage = 1152,
        kDateNaissanceEpoux = 1153, kLieuNaissance = 1154, kLieuNaissanceEpoux = 1155,
        kDateDecesEpoux = 1156, kLieuDecesEpoux = 1157, kAboville = 1188, kGeneration = 1191,
        kDiffCouple = 1193,
    };

    /// Shows `members` in the interface language.
    proprect(const model::BoxContents& members, QWidget* parent = nullptr);

    /// After OK the boxes as checked; after Cancel the members as filled.
    const model::BoxContents& members() const { return members_; }
    /// The check box of control `id` (tests).
    QCheckBox* check_box(int id) const;

    void accept() override;
    void reject() override;

private:
    void read_members();
    void show_members();
    void enable(std::initializer_list<int> ids, bool on);
    void on_clicked(int id);

    model::BoxContents filled_;
    model::BoxContents members_;
    std::map<int, QCheckBox*> boxes_;
};

}  // namespace quorvel::app
