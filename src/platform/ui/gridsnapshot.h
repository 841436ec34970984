#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// What a grid shows, taken out of it: the visible bound columns with their
// titles and display formats, and every row in the grid's current order.
// Exports and grid printing work on this, never on the widget.
struct GridSnapshot {
    struct Column {
        QString title;
        // A display format such as "￥,0.00;-￥,0.00" or "0.00"; empty for none.
        QString format;
        // Numbers keep their value in a workbook; text columns stay text.
        bool numeric = false;
        // Width in pixels as the grid shows it.
        int width = 80;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    QString title;
    QList<Column> columns;
    // Raw values, one list per row, one value per column.
    QList<QVariantList> rows;
    // The footer line as the grid shows it, one text per column; empty when
    // the grid shows no footer.
    QStringList footer;
    // The leading columns that name a row: those of the grid's frozen
    // columns that show. A print too wide for one page repeats them on each.
    int keyColumns = 0;

    // The text a cell shows: numbers through the column's format, null as
    // empty text, everything else as its text.
    QString displayText(qsizetype row, qsizetype column) const;
};
