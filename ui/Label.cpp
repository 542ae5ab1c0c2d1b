#include "ui/Label.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QMouseEvent>
#include <QToolTip>
#include <QWindow>

namespace vorlo {

namespace {

class AccessibleLiveLabel : public QAccessibleWidget {
public:
    explicit AccessibleLiveLabel(TLabel* label)
        : QAccessibleWidget(label, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<TLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// A quiet label keeps Qt's own interface for a label.
QAccessibleInterface* AccessibleLabelFor(const QString& className, QObject* object) {
    if (className != QLatin1String(TLabel::staticMetaObject.className()))
        return nullptr;
    auto* label = static_cast<TLabel*>(object);
    return label->Live() ? new AccessibleLiveLabel(label) : nullptr;
}

} // namespace

QFont TimesFont(int pixelSize, QFont::Weight weight, QFont::Style style) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setStyle(style);
    return font;
}

// The text is set here, not by QLabel's constructor: setting it makes Qt
// look up the label's accessible interface, and keep it, which inside
// QLabel's constructor would be a plain label's.
TLabel::TLabel(const QString& text, const QRect& box, const QString& hint, QWidget* parent,
               Speech speech)
    : QLabel(parent), speech_(speech) {
    static const bool accessible = (QAccessible::installFactory(AccessibleLabelFor), true);
    Q_UNUSED(accessible);
    setText(text);
    setGeometry(box);
    setFixedSize(box.size());
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
    setToolTip(hint);
    // The accessible name stays the text itself, so a screen reader reads
    // the number; the hint tells what it is.
    setAccessibleDescription(hint);
}

void TLabel::SetText(const QString& text) {
    setText(text);
    if (!Live() || !isVisible())
        return;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

bool TLabel::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QLabel::event(event);
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), toolTip(), this);
    // The toolkit's tooltip is the program's one tooltip window; it is made
    // anew for each showing, and its window takes the flag as it is.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->windowType() == Qt::ToolTip && window->isVisible() && window->windowHandle())
            window->windowHandle()->setFlag(Qt::WindowTransparentForInput);
    return true;
}

void TLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

} // namespace vorlo
