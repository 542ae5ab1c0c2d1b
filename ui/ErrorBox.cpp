#include "ui/ErrorBox.h"

#include <QMessageBox>

namespace vorlo {

void ShowErrorBox(const EInOutError& error) {
    const QString text =
        QString::fromStdString(InOutMessage(error.ErrorCode())) + QStringLiteral("。");
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(ApplicationTitle), text,
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace vorlo
