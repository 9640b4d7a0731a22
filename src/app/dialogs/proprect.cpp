/*
 * Edits the BoxContents flags that decide what person boxes show, with one check box for each int
 * member. The constructor builds eighteen boxes from three frame tables plus the couple box and
 * keys them by control id in boxes_. kMembers ties each id to its member, and show_members and
 * read_members copy between boxes and members through those pointers. Every click first reads all
 * boxes into members_, then greys or enables the dependent boxes and shows the members again.
 * filled_ keeps the values given to the constructor so Cancel can put them back, while accept
 * leaves members_ as the boxes stand.
 */
#include "app/dialogs/proprect.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/dialog_support.h"

namespace quorvel::app {

namespace {

struct BoxText {
    int id;
    LangText text;
};

constexpr LangText kCaption{"Propriétés Rectangle", "Rectangle Property", "Proprietà rettangolo",
                            "Propiedades del rectángulo"};
constexpr LangText kCancel{"Annuler", "Cancel", "Annulla", "Cancelar"};

constexpr LangText kBirthDate{"Date naissance", "Birth date", "Data di nascita", "Fecha de nacimiento"};
constexpr LangText kBirthPlace{"Lieu naissance", "Birth place", "Luogo di nascita", "Lugar de nacimiento"};
constexpr LangText kDeathDate{"Date décès", "Death date", "Data di morte", "Fecha de defunción"};
constexpr LangText kDeathPlace{"Lieu décès", "Place death", "Un luogo di morte", "Lugar de defunción"};

// The three frames of the template, each in its order of the boxes.
constexpr BoxText kPersonFrame[] = {
    {proprect::kNom, {"Nom", "Name", "Nome", "Apellido"}},
    {proprect::kPrenom, {"Prénom", "First Name", "Prenome", "Nombre"}},
    {proprect::kInverseNom, {"Inversion Nom", "Inversion", "Inversione Nome", "Inversión nombre"}},
    {proprect::kDateNaissance, kBirthDate},
    {proprect::kLieuNaissance, kBirthPlace},
    {proprect::kDateDeces, kDeathDate},
    {proprect::kLieuDeces, kDeathPlace},
};
constexpr BoxText kNumberFrame[] = {
    {proprect::kSosa, {"Numéro Sosa", "Sosa Number", "Sosa numero", "Número Sosa"}},
    {proprect::kAboville, {"Aboville", "Aboville", "Aboville", "Aboville"}},
    {proprect::kGeneration, {"Génération", "Generation", "Generazione", "Generación"}},
};
constexpr BoxText kSpouseFrame[] = {
    {proprect::kEpoux, {"Epoux", "Spouse", "Coniuge", "Cónyuge"}},
    {proprect::kDateMariage, {"Date mariage", "Wedding date", "Wedding Date", "Fecha de matrimonio"}},
    {proprect::kLieuMariage, {"Lieu mariage", "Wedding place", "Wedding Venue", "Lugar de matrimonio"}},
    {proprect::kDateNaissanceEpoux, kBirthDate},
    {proprect::kLieuNaissanceEpoux, kBirthPlace},
    {proprect::kDateDecesEpoux, kDeathDate},
    {proprect::kLieuDecesEpoux, kDeathPlace},
};
constexpr LangText kDiffCoupleText{"Différentiation des enfants par couple  ", "Différentiation of the children by couple",
                               "Differenziazione di figli per coppia", "Diferenciación de los hijos por pareja"};

struct MemberOf {
    int id;
    int model::BoxContents::*member;
};
// Each id here must have a box in boxes_, because read_members and show_members look boxes up with
// at(), which throws std::out_of_range for an id that was never built; the eighteen ids match the
// seven, three and seven frame entries plus kDiffCouple.
constexpr MemberOf kMembers[] = {
    {proprect::kNom, &model::BoxContents::setnom},
    {proprect::kPrenom, &model::BoxContents::prenom},
    {proprect::kInverseNom, &model::BoxContents::inverse_nom},
    {proprect::kEpoux, &model::BoxContents::epoux},
    {proprect::kLieuDeces, &model::BoxContents::lieu_dece},
    {proprect::kLieuMariage, &model::BoxContents::lieu_mariage},
    {proprect::kDateNaissance, &model::BoxContents::daten},
    {proprect::kDateDeces, &model::BoxContents::dated},
    {proprect::kDateMariage, &model::BoxContents::setmariage},
    {proprect::kLieuNaissance, &model::BoxContents::lieu},
    {proprect::kAboville, &model::BoxContents::aboville},
    {proprect::kGeneration, &model::BoxContents::setma_gene},
    {proprect::kDiffCouple, &model::BoxContents::diff_couple},
    {proprect::kDateNaissanceEpoux, &model::BoxContents::daten_epoux},
    {proprect::kDateDecesEpoux, &model::BoxContents::dated_epoux},
    {proprect::kLieuNaissanceEpoux, &model::BoxContents::lieun_epoux},
    {proprect::kLieuDecesEpoux, &model::BoxContents::lieud_epoux},
    {proprect::kSosa, &model::BoxContents::setsosa},
};

}  // namespace

proprect::proprect(const model::BoxContents& members, QWidget* parent)
    : QDialog(parent), filled_(members), members_(members) {
    setWindowTitle(lang_text(kCaption));
    auto* frames = new QHBoxLayout;
    // A generic lambda lets one body take the three arrays of different lengths; each frame
    // becomes a column of boxes, placed left to right in the order added.
    auto add_frame = [this, frames](const auto& texts) {
        auto* frame = new QGroupBox(this);
        auto* column = new QVBoxLayout(frame);
        for (const BoxText& t : texts) {
            auto* box = new QCheckBox(lang_text(t.text), frame);
            boxes_[t.id] = box;
            column->addWidget(box);
        }
        column->addStretch(1);
        frames->addWidget(frame);
    };
    add_frame(kPersonFrame);
    add_frame(kNumberFrame);
    add_frame(kSpouseFrame);
    auto* diff = new QCheckBox(lang_text(kDiffCoupleText), this);
    boxes_[kDiffCouple] = diff;

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(lang_text(kCancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &proprect::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &proprect::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addWidget(diff);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Only clicked is connected, so the setChecked calls in show_members never re-enter
    // on_clicked.
    for (const auto& [id, box] : boxes_)
        connect(box, &QCheckBox::clicked, this, [this, id = id] { on_clicked(id); });

    show_members();
    // Greying follows the stored values once, at open: with the name off, twelve person boxes are
    // greyed, while the spouse's birth and death boxes and the couple box stay enabled. Greying
    // never changes a member or a tick.
    if (!members_.setnom) {
        enable({kPrenom, kInverseNom, kDateNaissance, kSosa, kDateDeces, kLieuDeces, kEpoux, kDateMariage,
                kLieuMariage, kLieuNaissance, kAboville, kGeneration},
               false);
    } else {
        if (!members_.prenom) enable({kInverseNom}, false);
        // The death boxes stay live while either the birth date or the birth place is on.
        if (!members_.daten && !members_.lieu) enable({kDateDeces, kLieuDeces}, false);
        if (!members_.epoux) enable({kDateMariage, kLieuMariage}, false);
    }
}

QCheckBox* proprect::check_box(int id) const {
    const auto it = boxes_.find(id);
    return it == boxes_.end() ? nullptr : it->second;
}

// A box left as it was keeps its member's value, so that an odd stored value is not switched
// off by a dialog that never touched it.
void proprect::read_members() {
    for (const MemberOf& m : kMembers) {
        const bool on = boxes_.at(m.id)->isChecked();
        // Example: a member holding 2 with its box ticked stays 2; unticking writes 0, and ticking
        // again writes 1.
        if (on != (members_.*m.member != 0)) members_.*m.member = on ? 1 : 0;
    }
}

void proprect::show_members() {
    for (const MemberOf& m : kMembers) boxes_.at(m.id)->setChecked(members_.*m.member != 0);
}

void proprect::enable(std::initializer_list<int> ids, bool on) {
    for (int id : ids) boxes_.at(id)->setEnabled(on);
}

// Every click reads all the boxes first, so no tick made since the last click is lost.
void proprect::on_clicked(int id) {
    read_members();
    switch (id) {
        case kNom: {
            const bool on = members_.setnom != 0;
            enable({kPrenom, kInverseNom, kDateNaissance, kSosa, kDateDeces, kLieuDeces, kEpoux, kLieuNaissance,
                    kAboville, kGeneration},
                   on);
            // The spouse detail boxes follow the name only when epoux is exactly 1; with epoux 0
            // they keep whatever state they had.
            if (members_.epoux == 1)
                enable({kDateMariage, kLieuMariage, kDateNaissanceEpoux, kLieuNaissanceEpoux, kDateDecesEpoux,
                        kLieuDecesEpoux},
                       on);
            break;
        }
        case kPrenom: enable({kInverseNom}, members_.prenom != 0); break;
        // Birth date and birth place each govern the death boxes only while the other is off. With
        // daten 1 and lieu 0, unticking the date greys both death boxes; with lieu 1 the same
        // click changes nothing.
        case kDateNaissance:
            if (!members_.lieu) enable({kDateDeces, kLieuDeces}, members_.daten != 0);
            break;
        case kLieuNaissance:
            if (!members_.daten) enable({kDateDeces, kLieuDeces}, members_.lieu != 0);
            break;
        case kEpoux:
            enable({kDateMariage, kLieuMariage, kDateNaissanceEpoux, kLieuNaissanceEpoux, kDateDecesEpoux,
                    kLieuDecesEpoux},
                   members_.epoux != 0);
            break;
        default: break;
    }
    // Ticks every box again from members_; after read_members this reproduces the boxes as
    // clicked.
    show_members();
}

void proprect::accept() {
    // Reads the boxes once more so that members() reports them exactly as shown when OK is
    // pressed.
    read_members();
    QDialog::accept();
}

void proprect::reject() {
    // Clicks have written into members_ throughout the run, so Cancel must restore the copy taken
    // at construction.
    members_ = filled_;
    QDialog::reject();
}

}  // namespace quorvel::app
