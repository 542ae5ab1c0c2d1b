// Playing through the main window's real widgets: presses, wins and the box,
// the menus' enabling, the label's double click and a failed start.

#include "GameWindow.h"
#include "ui/Label.h"

#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <map>

namespace vorlo {

using test::BoardText;
using test::FirstPuzzle;
using test::SecondPuzzle;

class WindowPlayTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::GameWindow> game_;

    TForm1& Form() const { return game_->Form(); }

private slots:
    void init() { game_ = std::make_unique<test::GameWindow>(); }
    void cleanup() { game_.reset(); }

    void startShowsTheSavedPuzzleAndLeavesTheFilesAlone() {
        test::WriteProgress(game_->files, 1);
        const test::Bytes progress = game_->files.Read("vorlo.usr");
        QVERIFY(game_->Start());
        QCOMPARE(Form().Label1->text(), "No.0001");
        QCOMPARE(Form().Label2->text(), "Step 000/010");
        QCOMPARE(game_->Board(), BoardText(FirstPuzzle));
        QVERIFY(game_->files.Read("vorlo.usr") == progress);
    }

    void clickOnACellPressesIt() {
        QVERIFY(game_->StartOn(1));
        game_->ClickCell(1);
        QCOMPARE(game_->Board(), BoardText(FirstPuzzle ^ PressMask(1)));
        QCOMPARE(Form().Label2->text(), "Step 001/010");
    }

    void doubleClickOnACellPressesItTwice() {
        QVERIFY(game_->StartOn(1));
        game_->DoubleClickAt(game_->CellCentre(1));
        QCOMPARE(game_->Board(), BoardText(FirstPuzzle));
        QCOMPARE(Form().Label2->text(), "Step 002/010");
    }

    void clicksBesideTheCellsDoNothing() {
        QVERIFY(game_->StartOn(1));
        QWidget* client = Form().centralWidget();
        game_->ClickAt(game_->CellCentre(1), Qt::RightButton);
        game_->ClickAt(game_->InWindow(Form().Label2, QPoint(10, 10)));
        game_->DoubleClickAt(game_->InWindow(Form().Label2, QPoint(10, 10)));
        game_->ClickAt(game_->CellCentre(1) + QPoint(18, 0)); // the gap between cells 1 and 2
        game_->ClickAt(game_->InWindow(client, QPoint(2, 100)));
        game_->ClickAt(game_->InWindow(client, QPoint(100, 205)));
        QCOMPARE(game_->Board(), BoardText(FirstPuzzle));
        QCOMPARE(Form().Label2->text(), "Step 000/010");
    }

    void solvingClickShowsTheBoxBeforeTheNextPuzzle_data() {
        QTest::addColumn<int>("best");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("storedBest");
        QTest::newRow("fewer than the best") << 10 << "It's a new Record !" << 1;
        QTest::newRow("as many as the best") << 1 << "Congratulations." << 1;
        QTest::newRow("best of 0") << 0 << "Congratulations." << 0;
    }

    void solvingClickShowsTheBoxBeforeTheNextPuzzle() {
        QFETCH(int, best);
        QFETCH(QString, message);
        QFETCH(int, storedBest);
        QVERIFY(game_->StartOn(1, static_cast<std::uint8_t>(best)));
        QString shown, problem, steps, board, stepsAfterBlockedClick;
        test::WhenModalOpens([&](QWidget* box) {
            if (box != &game_->Box())
                return;
            shown = game_->Box().Comment->text();
            problem = Form().Label1->text();
            steps = Form().Label2->text();
            board = game_->Board();
            game_->ClickCell(1); // the main window takes no input meanwhile
            stepsAfterBlockedClick = Form().Label2->text();
            QTest::mouseClick(game_->Box().OKButton, Qt::LeftButton);
        });
        game_->ClickCell(7);
        QCOMPARE(shown, message);
        QCOMPARE(problem, "No.0001");
        QCOMPARE(steps, QString("Step 001/%1").arg(best, 3, 10, QChar('0')));
        QCOMPARE(board, BoardText(0));
        QCOMPARE(stepsAfterBlockedClick, steps);
        QCOMPARE(Form().Label1->text(), "No.0002");
        QCOMPARE(game_->Board(), BoardText(SecondPuzzle));
        const test::Bytes progress = game_->files.Read("vorlo.usr");
        QCOMPARE(int(progress.at(0)), 2);
        QCOMPARE(int(progress.at(1)), 0);
        QCOMPARE(int(progress.at(2)), storedBest);
    }

    void aboutShowsTheRuleAndChangesNothing() {
        QVERIFY(game_->StartOn(1));
        game_->ClickCell(1);
        QVERIFY(game_->OpenMenuByMouse(Form().Help1));
        QString shown;
        test::WhenModalOpens([&](QWidget* box) {
            if (box != &game_->Box())
                return;
            shown = game_->Box().Comment->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::mouseClick(Form().Help1, Qt::LeftButton, {},
                          Form().Help1->actionGeometry(Form().About1).center());
        QCOMPARE(shown, "Rule : Turn all the buttons off.");
        QCOMPARE(game_->Board(), BoardText(FirstPuzzle ^ PressMask(1)));
        QCOMPARE(Form().Label2->text(), "Step 001/010");
    }

    void fileMenuFollowsTheCurrentNumber_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("random");
        QTest::addColumn<bool>("next");
        QTest::addColumn<bool>("previous");
        QTest::newRow("1") << 1 << false << true << false;
        QTest::newRow("2") << 2 << false << true << true;
        QTest::newRow("1999") << 1999 << false << true << true;
        QTest::newRow("2000") << 2000 << false << false << true;
        QTest::newRow("random after 1") << 1 << true << true << false;
        QTest::newRow("random after 2000") << 2000 << true << false << true;
    }

    void fileMenuFollowsTheCurrentNumber() {
        QFETCH(int, current);
        QFETCH(bool, random);
        QFETCH(bool, next);
        QFETCH(bool, previous);
        QVERIFY(game_->StartOn(current));
        if (random)
            Form().Level201->trigger();
        QVERIFY(Form().Next1->isEnabled() && Form().Previous1->isEnabled());
        QVERIFY(game_->OpenMenuByMouse(Form().File1));
        QCOMPARE(Form().Next1->isEnabled(), next);
        QCOMPARE(Form().Previous1->isEnabled(), previous);
        QVERIFY(Form().Restart1->isEnabled());
        Form().File1->hide();
    }

    void randomRestartIsEnabledOnlyInRandomPlay() {
        QVERIFY(game_->StartOn(5));
        const auto openByKeyboard = [this] {
            Form().activateWindow();
            if (!QTest::qWaitForWindowActive(&Form()))
                return false;
            QTest::keyClick(&Form(), Qt::Key_R, Qt::AltModifier);
            return QTest::qWaitFor([this] { return Form().Random1->isVisible(); });
        };
        QVERIFY(openByKeyboard());
        QVERIFY(!Form().Restart2->isEnabled());
        QTest::mouseClick(Form().Random1, Qt::LeftButton, {},
                          Form().Random1->actionGeometry(Form().Level51).center());
        QCOMPARE(Form().Label1->text(), "Random5");
        QCOMPARE(Form().Label2->text(), "Step 000/005");
        QVERIFY(openByKeyboard());
        QVERIFY(Form().Restart2->isEnabled());
        Form().Random1->hide();
        Form().Restart1->trigger();
        QCOMPARE(Form().Label1->text(), "No.0005");
        QVERIFY(openByKeyboard());
        QVERIFY(!Form().Restart2->isEnabled());
        Form().Random1->hide();
    }

    // Each level's item makes a puzzle of its own level, and both restarts
    // bring back that random puzzle, not the numbered one played before.
    void randomPlayRestartsTheRandomPuzzle_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("byLabel");
        QTest::newRow("Level5, Random > Restart") << 5 << false;
        QTest::newRow("Level10, the label's double click") << 10 << true;
        QTest::newRow("Level20, Random > Restart") << 20 << false;
        QTest::newRow("Level50, the label's double click") << 50 << true;
    }

    void randomPlayRestartsTheRandomPuzzle() {
        QFETCH(int, level);
        QFETCH(bool, byLabel);
        QVERIFY(game_->StartOn(5));
        const std::map<int, QAction*> levels = {{5, Form().Level51},
                                                {10, Form().Level101},
                                                {20, Form().Level201},
                                                {50, Form().Level501}};
        levels.at(level)->trigger();
        const QString caption = QString("Random%1").arg(level);
        const QString steps = QString("Step 000/%1").arg(level, 3, 10, QChar('0'));
        QCOMPARE(Form().Label1->text(), caption);
        QCOMPARE(Form().Label2->text(), steps);
        const QString board = game_->Board();
        const test::Bytes progress = game_->files.Read("vorlo.usr");
        game_->ClickCell(1);
        QVERIFY(game_->Board() != board);
        if (byLabel)
            game_->DoubleClickAt(game_->InWindow(Form().Label1, QPoint(10, 9)));
        else
            Form().Restart2->trigger();
        QCOMPARE(Form().Label1->text(), caption);
        QCOMPARE(Form().Label2->text(), steps);
        QCOMPARE(game_->Board(), board);
        QVERIFY(game_->files.Read("vorlo.usr") == progress);
    }

    void labelDoubleClickRestartsAndSingleOrRightClicksDoNothing() {
        QVERIFY(game_->StartOn(1));
        game_->ClickCell(1);
        const test::Bytes progress = game_->files.Read("vorlo.usr");
        const QPoint label = game_->InWindow(Form().Label1, QPoint(10, 9));
        game_->ClickAt(label);
        QTest::mouseDClick(Form().windowHandle(), Qt::RightButton, {}, label);
        QCOMPARE(Form().Label2->text(), "Step 001/010");
        game_->DoubleClickAt(label);
        QCOMPARE(Form().Label2->text(), "Step 000/010");
        QCOMPARE(game_->Board(), BoardText(FirstPuzzle));
        QVERIFY(game_->files.Read("vorlo.usr") == progress);
    }

    void failedStartShowsTheErrorBoxThenTheDesignTexts_data() {
        QTest::addColumn<QByteArray>("progress");
        QTest::addColumn<bool>("library");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("file");
        const QString missing = "ファイルが見つかりません。";
        const QString beyondEnd = "ファイルの末尾以降を読み込みました。";
        const QByteArray bests(2000, '\x0A');
        QTest::newRow("progress file missing") << QByteArray() << true << missing << "vorlo.usr";
        QTest::newRow("progress file empty") << QByteArray("") << true << beyondEnd << "vorlo.usr";
        QTest::newRow("saved number 2001")
            << QByteArray("\xD1\x07", 2) + bests << true << beyondEnd << "vorlo.dat";
        QTest::newRow("library missing")
            << QByteArray("\x01\x00", 2) + bests << false << missing << "vorlo.dat";
    }

    void failedStartShowsTheErrorBoxThenTheDesignTexts() {
        QFETCH(QByteArray, progress);
        QFETCH(bool, library);
        QFETCH(QString, message);
        QFETCH(QString, file);
        if (progress.isNull())
            game_->files.Remove("vorlo.usr");
        else
            game_->files.Write("vorlo.usr", test::Bytes(progress.begin(), progress.end()));
        if (!library)
            game_->files.Remove("vorlo.dat");
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        bool modal = false, windowShown = true;
        test::WhenModalOpens([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box)
                return;
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            modal = box->windowModality() == Qt::ApplicationModal;
            windowShown = game_->Form().isVisible();
            box->button(QMessageBox::Ok)->click();
        });
        QVERIFY(game_->Start());
        QCOMPARE(caption, "Vorlo for Windows");
        QCOMPARE(text, message + "\nファイル: " + file +
                           "\nフォルダ: " + QString::fromStdString(game_->files.Dir()));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, QMessageBox::Ok);
        QVERIFY(modal);
        QVERIFY(!windowShown);
        QCOMPARE(Form().Label1->text(), "No.0000");
        QCOMPARE(Form().Label2->text(), "Step000/000");
        QCOMPARE(game_->Board(), QString(25, ' '));
    }

    void afterAFailedStartRandomPlayWorksAndNextTriesAgain() {
        game_->files.Remove("vorlo.usr");
        test::WhenModalOpens([](QWidget*) {});
        QVERIFY(game_->Start());
        Form().Level51->trigger();
        QCOMPARE(Form().Label1->text(), "Random5");
        QVERIFY(!game_->Board().contains(' '));
        QString text;
        test::WhenModalOpens([&](QWidget* widget) {
            if (auto* box = qobject_cast<QMessageBox*>(widget))
                text = box->text();
        });
        Form().Next1->trigger();
        QVERIFY2(text.startsWith("ファイルが見つかりません。\nファイル: vorlo.usr\n"),
                 qPrintable(text));
        QCOMPARE(Form().Label1->text(), "Random5");
    }
};

} // namespace vorlo

QTEST_MAIN(vorlo::WindowPlayTest)
#include "WindowPlayTest.moc"
