#include "ui/About.h"

#include "session/WindowManager.h"
#include "ui/Label.h"
#include "ui/Pictures.h"

#include <QAccessible>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace vorlo {

namespace {

constexpr QSize BoxSize(218, 111);
constexpr QPoint OkPlace(77, 80);
// The note's line, between the message and the Ok button.
constexpr int NoteTop = 78;
constexpr int NoteHeight = 18;

// The program icon in device pixels, enlarged only by whole multiples. It
// keeps the picture of a label, so that assistive technology sees an image.
class IconImage : public QLabel {
public:
    explicit IconImage(QWidget* parent) : QLabel(parent) {
        setPixmap(QPixmap::fromImage(MainIconImage()));
        setAccessibleName(QStringLiteral("Vorlo icon"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        icon_.paint(&painter, rect());
    }

private:
    QIcon icon_ = MainIcon();
};

// The labels take the text colour that belongs with the box's background,
// so that they stay legible under a dark desktop theme too: black on white
// in the standard scheme.
QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setForegroundRole(QPalette::Text);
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
    button->setGeometry(QRect(OkPlace, QSize(64, 24)));
    button->setDefault(true);
    return button;
}

} // namespace

TAbout_vorlo::TAbout_vorlo(QWidget* parent)
    : FixedBox(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Vorlo! Message Box"));
    setWindowIcon(MainIcon());
    setFixedSize(BoxSize);
    // The window colour of the desktop's scheme, white in the standard one.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);

    OKButton = MakeOkButton(this);
    ProgramIcon = new IconImage(this);
    ProgramIcon->setGeometry(4, 4, IconSize, IconSize);
    Title = MakeLabel(this, QStringLiteral("Vorlo! for Windows 2.0"), 42, 12,
                      TimesFont(15, QFont::Bold, QFont::StyleItalic));
    author = MakeLabel(this, QStringLiteral("Mira Okonkwo-Hale, mo@example.org"), 8, 40,
                       TimesFont(13, QFont::Normal));
    Comment = MakeLabel(this, QStringLiteral("Rule : Turn all the buttons off."), 8, 58,
                        TimesFont(15, QFont::Bold));
    Note = MakeLabel(this, QString(), 8, NoteTop, TimesFont(13, QFont::Bold));
    Note->hide();
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAbout_vorlo::ShowMessageBox(const std::string& text, const std::string& note) {
    Comment->setText(QString::fromStdString(text));
    Comment->adjustSize();
    Note->setText(QString::fromStdString(note));
    Note->adjustSize();
    Note->setVisible(!note.empty());
    const int extra = note.empty() ? 0 : NoteHeight;
    setFixedSize(BoxSize + QSize(0, extra));
    OKButton->move(OkPlace + QPoint(0, extra));
    setAccessibleDescription(note.empty() ? Comment->text()
                                          : Comment->text() + QLatin1Char('\n') + Note->text());
    if (!Placed()) {
        // The box is made before the main window's first frame is drawn. The
        // icon theme lookup of the style's standard icon and the loading of
        // the labels' two other fonts would delay that frame by more than all
        // of the game's own start-up work, so they wait for the first showing.
        OKButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
        Title->adjustSize();
        author->adjustSize();
    }
    OKButton->setFocus();
    // An Enter still held from the press that won does not close the box.
    ShowModal();
}

void TAbout_vorlo::showEvent(QShowEvent* event) {
    // The toolkit makes the box's window afresh for each showing, and the
    // window manager reads the hints before the box is placed.
    AskForTitleBarOnly(*this);
    FixedBox::showEvent(event);
    // As a message box does: a screen reader reads the box, with its
    // message as its description, as soon as it opens.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void TAbout_vorlo::reject() {}

} // namespace vorlo
