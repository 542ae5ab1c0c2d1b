#pragma once

// The box that asks which puzzle to go to: one field for its number, Ok and
// Cancel. Only a number of the library's range can be confirmed; Enter
// confirms it, Escape cancels.

#include "ui/FixedBox.h"

#include <QDialog>
#include <cstdint>
#include <optional>

class QDialogButtonBox;
class QLineEdit;

namespace vorlo {

class GoToPuzzleBox : public FixedBox<QDialog> {
    Q_OBJECT

public:
    explicit GoToPuzzleBox(QWidget* parent);

    // Opens modally with current in the field, selected, so that typing
    // replaces it; returns the number confirmed, or nothing when cancelled.
    std::optional<std::int16_t> Ask(int current);

    QLineEdit* Number;
    QDialogButtonBox* Buttons;

private:
    void NumberEdited();
};

} // namespace vorlo
