#include "UiTestSupport.h"

#include "model/PuzzleFiles.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

namespace vorlo::test {

void WriteLibrary(const ScratchDir& dir, const std::vector<BoardBits>& first) {
    dir.Write(PuzzleLibraryName, LibraryOf([&first](int k) {
                  return k <= static_cast<int>(first.size()) ? first[k - 1] : PressMask(13);
              }));
}

void WriteProgress(const ScratchDir& dir, std::int16_t current, std::uint8_t best) {
    Bytes progress(ProgressFileSize, best);
    SetNumber(progress, current);
    dir.Write(ProgressFileName, progress);
}

namespace {

void SendKey(QWindow* window, QEvent::Type type, int key, bool autoRepeat) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(window, &event);
}

// A box may open only after the events queued before it (a menu opening
// first, for instance), and it takes the focus only once the platform has
// made it the active window, which on a busy machine may come later: so an
// early look tries again for a while.
void InspectModal(std::function<void(QWidget* box)> inspect, int triesLeft) {
    QWidget* box = QApplication::activeModalWidget();
    if ((!box || !box->isActiveWindow()) && triesLeft > 0) {
        QTimer::singleShot(10, [inspect = std::move(inspect), triesLeft]() mutable {
            InspectModal(std::move(inspect), triesLeft - 1);
        });
        return;
    }
    inspect(box);
    if (auto* dialog = qobject_cast<QDialog*>(box); dialog && dialog->isVisible())
        dialog->done(0);
}

} // namespace

void WhenModalOpens(std::function<void(QWidget* box)> inspect) {
    QTimer::singleShot(
        0, [inspect = std::move(inspect)]() mutable { InspectModal(std::move(inspect), 300); });
}

void HandleQueuedEvents() {
    // Twice: the platform's events are handled after the posted ones, and
    // what they post waits for the next turn.
    for (int round = 0; round < 2; ++round) {
        bool reached = false;
        QMetaObject::invokeMethod(
            qApp, [&reached] { reached = true; }, Qt::QueuedConnection);
        while (!reached)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void PressKey(QWindow* window, int key) {
    SendKey(window, QEvent::KeyPress, key, false);
}

void RepeatKey(QWindow* window, int key, Repeats how, int count) {
    for (int i = 0; i < count; ++i) {
        if (how == Repeats::FlaggedPairs)
            SendKey(window, QEvent::KeyRelease, key, true);
        SendKey(window, QEvent::KeyPress, key, how != Repeats::PlainPresses);
    }
}

void ReleaseKey(QWindow* window, int key) {
    SendKey(window, QEvent::KeyRelease, key, false);
}

} // namespace vorlo::test
