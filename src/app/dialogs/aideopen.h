#pragma once
// The help box of the open-file dialog: what kind of file the program reads, and where to get a
// free program that writes one.
#include <QDialog>

namespace quorvel::app {

class aideopen : public QDialog {
    Q_OBJECT

public:
    /// The box in the interface language `langue` (1 English, 2 Italian, 3 Spanish, else French).
    aideopen(int langue, QWidget* parent);
};

}  // namespace quorvel::app
