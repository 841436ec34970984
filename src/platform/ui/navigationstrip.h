#pragma once

#include "platform/db/recordset.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QPushButton;

// Walking a record set one row at a time, as the record windows' first,
// previous, next and last buttons do.
namespace RecordNavigation {

enum class Move { First, Prior, Next, Last };

// Whether `move` goes anywhere: never while a new row is being typed (or
// without a row); First and Prior not from the first row, Next and Last not
// from the last.
bool canMove(const RecordSet &rows, Move move);

// Moves the current row unless canMove says no; a pending edit is posted
// first. A refused post throws DbError and leaves the row where it was,
// still pending. Returns whether the row moved.
bool move(RecordSet &rows, Move move);

} // namespace RecordNavigation

// The four navigation buttons of a record window over a RecordSet, with the
// captions and objectNames the window gives them. A click moves the record
// set (RecordNavigation::move); a post the database or the record set
// refuses is shown in the program's error box and the row stays pending.
class NavigationStrip : public QWidget {
    Q_OBJECT
public:
    struct Button {
        const char *objectName; // "firstButton"
        QString caption;        // "第一个"
    };
    // The buttons in the order First, Prior, Next, Last.
    explicit NavigationStrip(const std::array<Button, 4> &buttons, QWidget *parent = nullptr);

    void setRecordSet(RecordSet *rows);
    // Asked before every move; false: no move (the window's own checks).
    void setBeforeMove(std::function<bool(RecordNavigation::Move)> before) { m_before = std::move(before); }
    RecordSet *recordSet() const { return m_rows; }
    QPushButton *button(RecordNavigation::Move move) const { return m_buttons.at(static_cast<size_t>(move)); }

    // What a click does; false when the row did not move.
    bool move(RecordNavigation::Move move);

Q_SIGNALS:
    // The current row changed through one of the buttons.
    void moved();

private:
    QPointer<RecordSet> m_rows;
    std::function<bool(RecordNavigation::Move)> m_before;
    std::array<QPushButton *, 4> m_buttons{};
};
