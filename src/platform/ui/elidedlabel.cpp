/*
 * Keeps the whole text in QLabel and cuts it only while painting, so each repaint elides afresh
 * for the label's current width.
 */
#include "elidedlabel.h"

#include <QPainter>
#include <QStyle>

using namespace Qt::StringLiterals;

ElidedLabel::ElidedLabel(QWidget *parent)
    : QLabel(parent)
{
}

void ElidedLabel::setFullText(const QString &text)
{
    setText(text);
    setToolTip(text);
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for the ellipsis alone; the height of one line.
    const QMargins m = contentsMargins();
    // QLabel's own minimum is as wide as its unwrapped text, which would stop a layout from
    // shrinking the label.
    return {fontMetrics().horizontalAdvance(u"…"_s) + m.left() + m.right(),
            QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}
