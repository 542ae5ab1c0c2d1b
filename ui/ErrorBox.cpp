#include "ui/ErrorBox.h"

#include "model/InOutError.h"
#include "ui/Pictures.h"
#include "ui/Screen.h"

#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <new>

namespace vorlo {

namespace {

// The full stop of the platform's messages, added where a message has none.
QString WithFullStop(QString text) {
    if (!text.endsWith(QChar(u'。')) && !text.endsWith(QChar(u'.')))
        text += QChar(u'。');
    return text;
}

const QString& UnknownFailure() {
    static const QString text = QStringLiteral("予期しないエラーが発生しました");
    return text;
}

// The toolkit's message box places itself before it takes its final size;
// this one is centred once it has it, before it is first drawn. Like the
// game's own box it cannot be minimised away.
class ErrorBoxWindow : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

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
        QString text = WithFullStop(QString::fromStdString(InOutMessage(error.ErrorCode())));
        if (!error.Path().empty())
            text += u'\n' + QFile::decodeName(QByteArray::fromStdString(error.Path()));
        return text;
    } catch (const std::bad_alloc&) {
        return WithFullStop(QStringLiteral("メモリが不足しています"));
    } catch (const std::exception& error) {
        const QString message = QString::fromUtf8(error.what()).trimmed();
        return WithFullStop(message.isEmpty() ? UnknownFailure() : message);
    } catch (...) {
        return WithFullStop(UnknownFailure());
    }
}

void ShowErrorBox(const QString& text) {
    ErrorBoxWindow box(QMessageBox::Critical, QString::fromLatin1(ApplicationTitle), text,
                       QMessageBox::Ok);
    box.setWindowIcon(MainIcon());
    // A path in the text is shown as it is, whatever characters it holds.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace vorlo
