/*
 * Presents the map's grid to QAccessible as one group whose tiles, which have no widgets of their
 * own, are its children. The factory turns a PuzzleGrid into an AccessibleGrid, whose child()
 * makes and registers a tile's interface at the first request and afterwards finds it by its id. A
 * tile keeps only the grid and its number, and reads name, place and state from the grid at each
 * query. The factory has to be installed before the grid's interface is first asked for, since Qt
 * keeps the interface it then makes.
 */
#include "ui/AccessiblePuzzleGrid.h"

#include "model/PuzzleFiles.h"
#include "ui/PuzzleGrid.h"
#include "ui/PuzzleTiles.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

namespace vorlo {

namespace {

class AccessibleTile : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleTile(PuzzleGrid* grid, int number) : grid_(grid), number_(number) {}

    int Number() const { return number_; }

    bool isValid() const override { return grid_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // Asked of Qt rather than stored: Qt keeps one interface per widget, so indexOfChild can
    // compare this pointer with its own.
    QAccessibleInterface* parent() const override {
        return grid_ ? QAccessible::queryAccessibleInterface(grid_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !grid_)
            return {};
        return TileName(number_, grid_->Figures(number_), number_ == grid_->Current());
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!grid_)
            return {};
        const QRect tile = grid_->TileRect(number_);
        // TileRect is in the viewport's coordinates and clients expect the screen's; only the
        // corner moves, the size stays.
        return {grid_->viewport()->mapToGlobal(tile.topLeft()), tile.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!grid_) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.focused = grid_->hasFocus() && grid_->Focused() == number_;
        // A tile scrolled out of view is still a child, with a rectangle outside the viewport, so
        // the state has to say so.
        state.offscreen = !grid_->TileInView(number_);
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString& action) override {
        if (!grid_)
            return;
        if (action == setFocusAction()) {
            grid_->setFocus(Qt::OtherFocusReason);
            grid_->SetFocused(number_);
        } else if (action == pressAction()) {
            grid_->Activate(number_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Becomes null when the grid is destroyed; a client may still hold the tile then, so every use
    // tests it first.
    QPointer<PuzzleGrid> grid_;
    const int number_;
};

class AccessibleGrid : public QAccessibleWidget {
public:
    explicit AccessibleGrid(PuzzleGrid* grid) : QAccessibleWidget(grid, QAccessible::Grouping) {}
    ~AccessibleGrid() override {
        // Qt owns the registered interfaces, so they are released by id; 0 marks a tile never
        // made.
        for (const QAccessible::Id id : tiles_)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return PuzzleCount; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= PuzzleCount)
            return nullptr;
        // A reference, so that the new id is stored in tiles_ and the next call finds it. Index 0
        // is tile 1.
        QAccessible::Id& id = tiles_[index];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new AccessibleTile(Grid(), index + 1));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* tile = dynamic_cast<const AccessibleTile*>(child);
        // Tile 5 of this grid gives 4; a tile of another grid, or one whose grid is gone, gives
        // -1.
        return tile && tile->parent() == this ? tile->Number() - 1 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const int number = Grid()->TileAt(Grid()->viewport()->mapFromGlobal(QPointF(x, y)));
        return number ? child(number - 1) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return Grid()->hasFocus() ? child(Grid()->Focused() - 1) : nullptr;
    }

    // Whether a client has been given tile number's item.
    bool Made(int number) const { return tiles_[number - 1] != 0; }

private:
    PuzzleGrid* Grid() const { return static_cast<PuzzleGrid*>(widget()); }

    mutable std::vector<QAccessible::Id> tiles_ = std::vector<QAccessible::Id>(PuzzleCount, 0);
};

QAccessibleInterface* AccessibleGridFor(const QString& className, QObject* object) {
    // Qt tries an object's class name and then those of its base classes; null passes the object
    // on to other factories. The match also makes the cast below valid.
    if (className != QLatin1String(PuzzleGrid::staticMetaObject.className()))
        return nullptr;
    return new AccessibleGrid(static_cast<PuzzleGrid*>(object));
}

void Tell(PuzzleGrid& grid, int number, QAccessible::Event type) {
    // Tested first, so that with no client listening neither the grid's interface nor the tile is
    // made. The number must be from 1 to PuzzleCount, as child() gives null outside that.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(QAccessible::queryAccessibleInterface(&grid)->child(number - 1), type);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void InstallAccessiblePuzzleGrid() {
    // The static's initialiser runs once, so repeated calls register the factory a single time;
    // the comma expression only supplies its value.
    static const bool installed = (QAccessible::installFactory(AccessibleGridFor), true);
    Q_UNUSED(installed);
}

void TellAccessibleTileFocused(PuzzleGrid& grid, int number) {
    Tell(grid, number, QAccessible::Focus);
}

void TellAccessibleTileRenamed(PuzzleGrid& grid, int number) {
    if (!QAccessible::isActive())
        return;
    const auto* list = dynamic_cast<AccessibleGrid*>(QAccessible::queryAccessibleInterface(&grid));
    // Tell would make the tile through child(); one never handed out has no old name to correct.
    if (list && list->Made(number))
        Tell(grid, number, QAccessible::NameChanged);
}

} // namespace vorlo
