// The error box in the player's language: the game's Japanese texts under a
// Japanese locale, their English equivalents from the built catalogue under
// any other, and beneath the message the file and folder it concerns.

#include "ui/ErrorTexts.h"

#include "GameWindow.h"
#include "model/InOutError.h"
#include "model/PuzzleFiles.h"
#include "ui/ErrorBox.h"

#include <QCoreApplication>
#include <QMessageBox>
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

} // namespace

class ErrorTextsTest : public QObject {
    Q_OBJECT

private:
    QTranslator translator_;

private slots:
    void cleanup() { QCoreApplication::removeTranslator(&translator_); }

    void theCatalogueTranslatesEveryText() {
        QVERIFY(translator_.load(QString::fromStdString(Catalogue + ErrorTextsCatalogue)));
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
