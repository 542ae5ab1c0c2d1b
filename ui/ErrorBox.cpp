#include "ui/ErrorBox.h"

#include "model/InOutError.h"
#include "ui/ErrorTexts.h"
#include "ui/FixedBox.h"
#include "ui/Pictures.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <new>

namespace vorlo {

namespace {

// The main window where it is shown: the box is its dialog, over it.
QWidget* ShownMainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(widget) && widget->isVisible())
            return widget;
    return nullptr;
}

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
    FixedBox<QMessageBox> box(QMessageBox::Critical, QString::fromLatin1(ApplicationTitle), text,
                              QMessageBox::Ok, ShownMainWindow());
    box.setWindowIcon(MainIcon());
    // A path in the text is shown as it is, whatever characters it holds.
    box.setTextFormat(Qt::PlainText);
    // Nor does a key still held from the press that failed close it.
    box.ShowModal();
}

} // namespace vorlo
