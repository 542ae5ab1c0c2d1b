#include "ui/ErrorTexts.h"

#include "model/InOutError.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

namespace vorlo {

namespace {

// Every text is looked up by its Japanese original in the catalogues'
// sources, ui/translations/vorlo_*.ts. Most come from the file layer, which
// knows no toolkit, so the catalogues are kept by hand; ErrorTextsTest checks
// that the English one translates every text.
QString Translated(const char* text) {
    return QCoreApplication::translate("vorlo::ErrorTexts", text);
}

QString Message(int code) {
    if (const char* own = OwnInOutMessage(code))
        return Translated(own);
    QString generic =
        QString::fromUtf8(GenericInOutMessage).replace(QLatin1String("%d"), QLatin1String("%1"));
    return Translated(generic.toUtf8().constData()).arg(code);
}

QString Decoded(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace

// A Japanese locale needs none, whatever languages it names after its own:
// many systems name English second.
bool InstallErrorTexts(QTranslator& translator, const QLocale& locale, const std::string& dir) {
    if (locale.language() == QLocale::Japanese)
        return false;
    const QString name = QString::fromLatin1(CatalogueName);
    const QString prefix = QStringLiteral("_");
    const QString folder = Decoded(dir);
    if (!translator.load(locale, name, prefix, folder) &&
        !translator.load(QLocale(QLocale::English), name, prefix, folder))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

QString WithFullStop(QString text) {
    if (!text.endsWith(QChar(u'。')) && !text.endsWith(QChar(u'.')))
        text += QChar(u'。');
    return text;
}

QString InOutText(const EInOutError& error) {
    QString text = WithFullStop(Message(error.ErrorCode()));
    const std::string& path = error.Path();
    if (path.empty())
        return text;
    const std::size_t cut = path.find_last_of('/') + 1;
    if (cut < path.size())
        text += u'\n' + Translated("ファイル: %1").arg(Decoded(path.substr(cut)));
    return text + u'\n' + Translated("フォルダ: %1").arg(Decoded(path.substr(0, cut)));
}

QString OutOfMemoryText() {
    return WithFullStop(Translated("メモリが不足しています"));
}

QString UnexpectedFailureText() {
    return WithFullStop(Translated("予期しないエラーが発生しました"));
}

} // namespace vorlo
