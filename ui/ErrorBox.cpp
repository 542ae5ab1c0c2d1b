#include "ui/ErrorBox.h"

#include "model/InOutError.h"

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

} // namespace

QString FailureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const EInOutError& error) {
        return WithFullStop(QString::fromStdString(InOutMessage(error.ErrorCode())));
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
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(ApplicationTitle), text,
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace vorlo
