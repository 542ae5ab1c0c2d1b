#include "GameWindow.h"

#include "ui/SpeedButton.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace vorlo::test {

QString BoardText(BoardBits board) {
    QString text;
    for (int n = 1; n <= CellCount; ++n)
        text += CellLit(board, static_cast<CellNumber>(n)) ? '#' : '.';
    return text;
}

GameWindow::GameWindow() {
    WriteLibrary(files, {FirstPuzzle, SecondPuzzle});
}

bool GameWindow::Start() {
    form_ = std::make_unique<TForm1>(SourcesFor(files, 12345));
    form_->FormCreate();
    form_->show();
    const bool shown = QTest::qWaitForWindowExposed(form_.get());
    box_ = std::make_unique<TAbout_vorlo>(form_.get());
    form_->SetMessageBox(*box_);
    return shown;
}

bool GameWindow::StartOn(int current, std::uint8_t best) {
    WriteProgress(files, static_cast<std::int16_t>(current), best);
    return Start();
}

QPoint GameWindow::InWindow(QWidget* widget, QPoint local) const {
    return widget->mapTo(form_.get(), local);
}

QPoint GameWindow::CellCentre(int n) const {
    return InWindow(form_->SpeedButton[n], QPoint(17, 17));
}

void GameWindow::ClickAt(QPoint p, Qt::MouseButton button) {
    QTest::mouseClick(form_->windowHandle(), button, {}, p);
}

void GameWindow::DoubleClickAt(QPoint p) {
    QTest::mouseDClick(form_->windowHandle(), Qt::LeftButton, {}, p);
}

bool GameWindow::OpenMenuByMouse(QMenu* menu) {
    const QRect title = form_->MainMenu1->actionGeometry(menu->menuAction());
    ClickAt(InWindow(form_->MainMenu1, title.center()));
    return QTest::qWaitFor([menu] { return menu->isVisible(); });
}

QString GameWindow::Board() const {
    QString text;
    for (int n = 1; n <= CellCount; ++n) {
        const ScalablePicture& glyph = form_->SpeedButton[n]->Glyph();
        text += glyph.isNull() ? ' ' : glyph == form_->Image2 ? '#' : '.';
    }
    return text;
}

} // namespace vorlo::test
