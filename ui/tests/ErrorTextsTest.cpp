// The error box in the player's language: the file layer's Japanese texts
// under a Japanese locale, a catalogue's of the locale's language where there
// is one, the built English catalogue's under any other, and beneath the
// message the file and folder it concerns.

#include "ui/ErrorTexts.h"

#include "GameWindow.h"
#include "model/InOutError.h"
#include "model/PuzzleFiles.h"
#include "ui/ErrorBox.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <vector>

namespace vorlo {

namespace {

const std::string Catalogue = VORLO_ERROR_TEXTS_DIR "/";

// Every Japanese text the box can show, as the catalogue looks it up.
std::vector<QByteArray> GameTexts() {
    std::vector<QByteArray> texts;
    for (int code = 0; code < 2000; ++code)
        if (const char* own = OwnInOutMessage(code))
            texts.emplace_back(own);
    for (const char* text : {"I/O エラー (%1)", "メモリが不足しています",
                             "予期しないエラーが発生しました", "ファイル: %1", "フォルダ: %1"})
        texts.emplace_back(text);
    return texts;
}

// A folder of catalogues as beside the game in the build: the built English
// one and the program itself, which Qt's search for a locale's catalogue
// meets last, and a French one of the test's own.
void MakeCatalogues(const QTemporaryDir& dir) {
    const QString english = QString::fromStdString(Catalogue) + "vorlo_en.qm";
    QFile program(dir.filePath("vorlo"));
    QFile source(dir.filePath("vorlo_fr.ts"));
    const bool made =
        QFile::copy(english, dir.filePath("vorlo_en.qm")) && program.open(QIODevice::WriteOnly) &&
        program.write("\x7f"
                      "ELF") == 4 &&
        source.open(QIODevice::WriteOnly) &&
        source.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                     "<TS version=\"2.1\" language=\"fr\" sourcelanguage=\"ja\">\n"
                     "<context><name>vorlo::ErrorTexts</name><message>"
                     "<source>\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3\x81\x8C"
                     "\xE8\xA6\x8B\xE3\x81\xA4\xE3\x81\x8B\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x9B"
                     "\xE3\x82\x93</source><translation>Fichier introuvable.</translation>"
                     "</message></context>\n</TS>\n") > 0;
    source.close();
    if (!made ||
        QProcess::execute(QStringLiteral(VORLO_LRELEASE),
                          {"-silent", source.fileName(), "-qm", dir.filePath("vorlo_fr.qm")}) != 0)
        qFatal("cannot make the catalogues in %s", qPrintable(dir.path()));
}

} // namespace

class ErrorTextsTest : public QObject {
    Q_OBJECT

private:
    QTranslator translator_;

private slots:
    void cleanup() { QCoreApplication::removeTranslator(&translator_); }

    void theCatalogueFollowsTheLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("catalogue"); // empty: none, the texts stay Japanese
        QTest::addColumn<QString>("text");
        QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << ""
                                  << "ファイルが見つかりません。";
        QTest::newRow("American English")
            << QLocale(QLocale::English, QLocale::UnitedStates) << "vorlo_en.qm"
            << "File not found.";
        QTest::newRow("German, which has none")
            << QLocale(QLocale::German, QLocale::Germany) << "vorlo_en.qm"
            << "File not found.";
        QTest::newRow("French, which has its own")
            << QLocale(QLocale::French, QLocale::France) << "vorlo_fr.qm"
            << "Fichier introuvable.";
        QTest::newRow("Canadian French, in French's")
            << QLocale(QLocale::French, QLocale::Canada) << "vorlo_fr.qm"
            << "Fichier introuvable.";
        QTest::newRow("the C locale") << QLocale::c() << "vorlo_en.qm"
                                      << "File not found.";
        QTest::newRow("POSIX") << QLocale("POSIX") << "vorlo_en.qm"
                               << "File not found.";
    }
    void theCatalogueFollowsTheLocale() {
        QFETCH(QLocale, locale);
        QFETCH(QString, catalogue);
        QFETCH(QString, text);
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        MakeCatalogues(dir);
        QCOMPARE(InstallErrorTexts(translator_, locale, (dir.path() + "/").toStdString()),
                 !catalogue.isEmpty());
        QCOMPARE(QFileInfo(translator_.filePath()).fileName(), catalogue);
        QCOMPARE(InOutText(EInOutError(InOutCode::FileNotFound)), text);
    }

    void theCatalogueTranslatesEveryText() {
        QVERIFY(translator_.load(QString::fromStdString(Catalogue) + "vorlo_en.qm"));
        for (const QByteArray& text : GameTexts()) {
            const QString english = translator_.translate("vorlo::ErrorTexts", text.constData());
            QVERIFY2(!english.isEmpty() && english != QString::fromUtf8(text), text.constData());
        }
    }

    void textsFollowTheLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("text");
        const QString file = "\nvorlo.usr\n/home/ann/.local/share/vorlo/";
        QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << false
                                  << "ファイルが見つかりません。\nファイル: vorlo.usr\nフォルダ: "
                                     "/home/ann/.local/share/vorlo/";
        QTest::newRow("the C locale")
            << QLocale::c() << true
            << "File not found.\nFile: vorlo.usr\nFolder: /home/ann/.local/share/vorlo/";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << true
                                << "File not found.\nFile: vorlo.usr\nFolder: "
                                   "/home/ann/.local/share/vorlo/";
    }
    void textsFollowTheLocale() {
        QFETCH(QLocale, locale);
        QFETCH(bool, english);
        QFETCH(QString, text);
        QCOMPARE(InstallErrorTexts(translator_, locale, Catalogue), english);
        QCOMPARE(InOutText(EInOutError(InOutCode::FileNotFound,
                                       "/home/ann/.local/share/vorlo/vorlo.usr")),
                 text);
    }

    void everyKindOfFailureHasItsEnglishText_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::newRow("a folder alone")
            << InOutCode::AccessDenied << "/home/ann/.local/share/"
            << "Access to the file was denied.\nFolder: /home/ann/.local/share/";
        QTest::newRow("no file named") << InOutCode::ProgressFolderUnknown << ""
                                       << "There is no folder to keep your progress in (neither "
                                          "XDG_DATA_HOME nor HOME is an absolute path).";
        QTest::newRow("a host error") << 1000 + 5 << "/srv/vorlo.dat"
                                      << "I/O error (1005).\nFile: vorlo.dat\nFolder: /srv/";
        QTest::newRow("another user's folder")
            << InOutCode::FolderOfAnotherUser << "/tmp/shared/vorlo/"
            << "The folder belongs to another user, who could replace its files.\nFolder: "
               "/tmp/shared/vorlo/";
        QTest::newRow("a folder others may write")
            << InOutCode::FolderOthersMayWrite << "/tmp/shared/vorlo/"
            << "Other users may write to the folder, and could replace its files.\nFolder: "
               "/tmp/shared/vorlo/";
        QTest::newRow("a link") << InOutCode::SymbolicLink
                                << "/home/ann/.local/share/vorlo/vorlo.usr"
                                << "The file is a symbolic link, through which the game does not "
                                   "write.\nFile: vorlo.usr\nFolder: /home/ann/.local/share/vorlo/";
    }
    void everyKindOfFailureHasItsEnglishText() {
        QFETCH(int, code);
        QFETCH(QString, path);
        QFETCH(QString, text);
        QVERIFY(InstallErrorTexts(translator_, QLocale::c(), Catalogue));
        QCOMPARE(InOutText(EInOutError(code, path.toStdString())), text);
        QCOMPARE(OutOfMemoryText(), "Out of memory.");
        QCOMPARE(UnexpectedFailureText(), "An unexpected error occurred.");
    }

    void withoutTheCatalogueTheTextsStayJapanese() {
        QVERIFY(!InstallErrorTexts(translator_, QLocale::c(), "/nonexistent/"));
        QCOMPARE(InOutText(EInOutError(InOutCode::DiskFull)), "ディスクがいっぱいです。");
    }

    // The real window: a start whose progress file is missing shows the
    // English box naming the file and the folder.
    void aFailedStartNamesItsFileInEnglish() {
        QVERIFY(InstallErrorTexts(translator_, QLocale::c(), Catalogue));
        test::GameWindow window;
        window.files.Remove(ProgressFileName);
        QString shown;
        test::WhenModalOpens([&](QWidget* widget) {
            if (auto* box = qobject_cast<QMessageBox*>(widget))
                shown = box->text();
        });
        QVERIFY(window.Start());
        QCOMPARE(shown, QString::fromStdString("File not found.\nFile: vorlo.usr\nFolder: " +
                                               window.files.Dir()));
    }
};

} // namespace vorlo

QTEST_MAIN(vorlo::ErrorTextsTest)
#include "ErrorTextsTest.moc"
