// What assistive technology is told of the map: every accessibility event it
// sends, with what a client reads from its object at that moment. The focus
// is told on the tile it lands on, with the tile's name; a tile whose
// figures change is told renamed, and no other.

#include "FakeMapSource.h"
#include "model/PuzzleFiles.h"
#include "ui/MapWindow.h"
#include "ui/PuzzleGrid.h"

#include <QAccessible>
#include <QMetaEnum>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace vorlo {

namespace {

QStringList recorded;

// Only the tiles' events: the window and its other widgets tell of
// themselves as any window does.
void Record(QAccessibleEvent* event) {
    QAccessibleInterface* object = event->accessibleInterface();
    if (!object || object->role() != QAccessible::ListItem)
        return;
    recorded << QString::fromLatin1(
                    QMetaEnum::fromType<QAccessible::Event>().valueToKey(event->type())) +
                    ' ' + object->text(QAccessible::Name) +
                    (object->state().focused ? QStringLiteral(" focused") : QString());
}

} // namespace

class MapWindowScreenReaderTest : public QObject {
    Q_OBJECT

private:
    test::FakeMapSource* source_ = nullptr; // the map's own
    std::unique_ptr<MapWindow> map_;
    QAccessible::UpdateHandler previous_ = nullptr;

    QStringList EventsOf(const std::function<void()>& act) {
        recorded.clear();
        act();
        return recorded;
    }

    void Key(Qt::Key key) { QTest::keyClick(map_->Grid, key); }

private slots:
    void initTestCase() {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        QVERIFY(QAccessible::isActive());
    }

    void init() {
        auto source = std::make_unique<test::FakeMapSource>();
        source->current = 42;
        source_ = source.get();
        map_ = std::make_unique<MapWindow>(std::move(source), nullptr);
        recorded.clear();
        previous_ = QAccessible::installUpdateHandler(Record);
    }
    void cleanup() {
        QAccessible::installUpdateHandler(previous_);
        map_.reset();
    }

    // After the toolkit has told of the grid's own focus.
    void openingTellsTheCurrentPuzzleFocused() {
        map_->Open();
        QTRY_COMPARE(recorded.value(recorded.size() - 1),
                     "Focus Puzzle 42, not solved, best 50, fewest 1, current focused");
    }

    void eachMoveTellsTheNewTileOnly() {
        map_->Open();
        QTRY_COMPARE(recorded.size(), 1);
        QCOMPARE(EventsOf([this] { Key(Qt::Key_Right); }),
                 QStringList{"Focus Puzzle 43, not solved, best 50, fewest 1 focused"});
        QCOMPARE(EventsOf([this] { Key(Qt::Key_Home); }),
                 QStringList{"Focus Puzzle 1, not solved, best 10, fewest 1 focused"});
        QCOMPARE(EventsOf([this] { Key(Qt::Key_Left); }), QStringList());
    }

    // The focused tile solved, and the current mark moved on to a tile that
    // a client has read; a tile that no client has read is no news.
    void aRefreshRenamesWhatChanged() {
        map_->Open();
        QTRY_COMPARE(recorded.size(), 1);
        QAccessible::queryAccessibleInterface(map_->Grid)->child(43 - 1)->text(QAccessible::Name);
        source_->Record(42, 9);
        source_->Record(1500, 1);
        source_->current = 43;
        QCOMPARE(EventsOf([this] { map_->Refresh(); }),
                 (QStringList{"NameChanged Puzzle 42, solved in 9, fewest 1 focused",
                              "NameChanged Puzzle 43, not solved, best 50, fewest 1, current"}));
        QCOMPARE(EventsOf([this] { map_->Refresh(); }), QStringList());
    }
};

} // namespace vorlo

QTEST_MAIN(vorlo::MapWindowScreenReaderTest)
#include "MapWindowScreenReaderTest.moc"
