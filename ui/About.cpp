#include "ui/About.h"

#include "ui/Label.h"
#include "ui/Pictures.h"
#include "ui/Screen.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace vorlo {

namespace {

QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->move(left, top);
    return label;
}

QPushButton* MakeOkButton(QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("Ok"), parent);
    button->setIconSize(QSize(18, 18));
    QFont font = button->font();
    font.setPixelSize(13);
    font.setBold(true);
    button->setFont(font);
    button->setGeometry(77, 80, 64, 24);
    button->setDefault(true);
    return button;
}

} // namespace

TAbout_vorlo::TAbout_vorlo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Vorlo! Message Box"));
    setWindowIcon(MainIcon());
    setFixedSize(218, 111);
    setWindowModality(Qt::ApplicationModal);
    // The window colour of the desktop's scheme, white in the standard one.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);

    OKButton = MakeOkButton(this);
    ProgramIcon = new QLabel(this);
    ProgramIcon->setPixmap(QPixmap::fromImage(MainIconImage()));
    ProgramIcon->setGeometry(4, 4, IconSize, IconSize);
    Title = MakeLabel(this, QStringLiteral("Vorlo! for Windows 2.0"), 42, 12,
                      TimesFont(15, QFont::Bold, QFont::StyleItalic));
    author = MakeLabel(this, QStringLiteral("Mira Okonkwo-Hale, mo@example.org"), 8, 40,
                       TimesFont(13, QFont::Normal));
    Comment = MakeLabel(this, QStringLiteral("Rule : Turn all the buttons off."), 8, 58,
                        TimesFont(15, QFont::Bold));
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAbout_vorlo::ShowMessageBox(const std::string& text) {
    Comment->setText(QString::fromStdString(text));
    Comment->adjustSize();
    if (!placed_) {
        // The box is made before the main window's first frame is drawn. The
        // icon theme lookup of the style's standard icon and the loading of
        // the labels' two other fonts would delay that frame by more than all
        // of the game's own start-up work, so they wait for the first showing.
        OKButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
        Title->adjustSize();
        author->adjustSize();
        CentreOnScreen(*this);
        placed_ = true;
    }
    OKButton->setFocus();
    exec();
}

void TAbout_vorlo::reject() {}

} // namespace vorlo
