#include "ui/ErrorBox.h"

#include "model/InOutError.h"
#include "session/KeyPresses.h"
#include "session/Placement.h"
#include "session/WindowStates.h"
#include "ui/ErrorTexts.h"
#include "ui/Pictures.h"

#include <QEvent>
#include <QMessageBox>
#include <new>

namespace vorlo {

namespace {

// The toolkit's message box places itself before it takes its final size;
// this one is centred once it has it, before it is first drawn. Like the
// game's own box it cannot be minimised away.
class ErrorBoxWindow : public QMessageBox {
public:
    ErrorBoxWindow(Icon icon, const QString& title, const QString& text, StandardButtons buttons)
        : QMessageBox(icon, title, text, buttons) {
        FollowCompositorStates(*this, WindowKind::Box);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        CentreOnScreen(*this);
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange)
            RefuseWindowStates(*this, FixedBoxRefuses);
        QMessageBox::changeEvent(event);
    }
};

} // namespace

QString FailureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const EInOutError& error) {
        return InOutText(error);
    } catch (const std::bad_alloc&) {
        return OutOfMemoryText();
    } catch (const std::exception& error) {
        const QString message = QString::fromUtf8(error.what()).trimmed();
        return message.isEmpty() ? UnexpectedFailureText() : WithFullStop(message);
    } catch (...) {
        return UnexpectedFailureText();
    }
}

void ShowErrorBox(const QString& text) {
    ErrorBoxWindow box(QMessageBox::Critical, QString::fromLatin1(ApplicationTitle), text,
                       QMessageBox::Ok);
    box.setWindowIcon(MainIcon());
    // A path in the text is shown as it is, whatever characters it holds.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // Nor a key still held from the press that failed.
    const OnlyLaterPresses fresh;
    // A box minimised under Wayland is hidden, and shown again here.
    do
        box.exec();
    while (ShownAgain(box));
}

} // namespace vorlo
