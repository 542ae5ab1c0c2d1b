#include "ui/GoToPuzzle.h"

#include "model/PuzzleFiles.h"

#include <QDialogButtonBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorlo {

GoToPuzzleBox::GoToPuzzleBox(QWidget* parent)
    : FixedBox(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Go to puzzle"));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QStringLiteral("&Puzzle number (1 to %1):").arg(PuzzleCount), this);
    Number = new QLineEdit(this);
    // Four digits at most; the validator lets through what may still become
    // a number in range, and Ok waits for one that is.
    Number->setValidator(new QIntValidator(1, PuzzleCount, Number));
    Number->setMaxLength(4);
    prompt->setBuddy(Number);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(prompt);
    layout->addWidget(Number);
    layout->addWidget(Buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Number, &QLineEdit::textChanged, this, &GoToPuzzleBox::NumberEdited);
}

void GoToPuzzleBox::NumberEdited() {
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(Number->hasAcceptableInput());
}

std::optional<std::int16_t> GoToPuzzleBox::Ask(int current) {
    Number->setText(current >= 1 && current <= PuzzleCount ? QString::number(current) : QString());
    NumberEdited();
    Number->selectAll();
    Number->setFocus();
    if (ShowModal() != QDialog::Accepted || !Number->hasAcceptableInput())
        return std::nullopt;
    return static_cast<std::int16_t>(Number->text().toInt());
}

} // namespace vorlo
