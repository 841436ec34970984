/*
 * Steps a record set's current row when a button is clicked. The strip asks the window's check,
 * then hands over to RecordNavigation, which tests the position, posts a pending edit and moves
 * the cursor. Listeners hear moved() only after all of that has gone through.
 */
#include "navigationstrip.h"

#include "barbutton.h"
#include "korvanapplication.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace RecordNavigation {

bool canMove(const RecordSet &rows, Move move)
{
    if (rows.state() == RecordSet::State::Insert || rows.recNo() == 0)
        return false;
    if (move == Move::First || move == Move::Prior)
        return rows.recNo() > 1;
    // Row numbers count from 1: with 5 rows, Next and Last work from rows 1 to 4.
    return rows.recNo() < rows.recordCount();
}

bool move(RecordSet &rows, Move move)
{
    if (!canMove(rows, move))
        return false;
    // Posted before the move, so that a refusal leaves the row in place.
    rows.post();
    switch (move) {
    case Move::First:
        rows.first();
        break;
    case Move::Prior:
        rows.prior();
        break;
    case Move::Next:
        rows.next();
        break;
    case Move::Last:
        rows.last();
        break;
    }
    return true;
}

} // namespace RecordNavigation

NavigationStrip::NavigationStrip(const std::array<Button, 4> &buttons, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Index 2 becomes Move::Next, so reordering the enum rewires the buttons.
        const auto how = static_cast<RecordNavigation::Move>(i);
        m_buttons[i] = dialogButton(this, buttons[i].objectName, buttons[i].caption);
        connect(m_buttons[i], &QPushButton::clicked, this, [this, how] { move(how); });
        row->addWidget(m_buttons[i]);
    }
}

void NavigationStrip::setRecordSet(RecordSet *rows)
{
    m_rows = rows;
}

bool NavigationStrip::move(RecordNavigation::Move how)
{
    if (!m_rows)
        return false;
    // Asked before canMove, so the check also runs for a click that then goes nowhere, such as
    // Next on the last row.
    if (m_before && !m_before(how))
        return false;
    try {
        if (!RecordNavigation::move(*m_rows, how))
            return false;
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"移动到其他记录前保存当前记录失败，没有保存任何内容。"_s);
        return false;
    }
    Q_EMIT moved();
    return true;
}
