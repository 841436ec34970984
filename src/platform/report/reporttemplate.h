#pragma once

#include "reportstyle.h"

#include <QList>
#include <QRectF>
#include <QString>

// A report template as stored in report/<name>.json: page setup, a title
// printed once at the start, a page header and footer on every page, and
// either a table of columns bound to fields or a card of placed items that is
// repeated per row. Texts may hold the variables [Date] (today,
// 'yyyy-mm-dd'), [Title], [Page] and [Pages]; card texts also [<field>].

// Which rows of the data a report prints.
enum class RowRange {
    All,     // every row in the data's order
    Current, // the current row only
    None,    // no row: one blank card or an empty table (forms filled in by hand)
};

// Up to three texts across a band: at the left, centred, at the right.
struct BandText {
    QString left;
    QString center;
    QString right;
    FontSpec font;

    bool isEmpty() const { return left.isEmpty() && center.isEmpty() && right.isEmpty(); }
    bool operator==(const BandText &) const = default;
};

enum class ColumnFooter { None, Text, Count, Sum };

struct TableColumn {
    QString field;
    QString caption;
    double width = 25; // mm
    Qt::Alignment align = Qt::AlignLeft;
    // Display format of numbers ("￥,0.00;-￥,0.00"); empty prints values as they are.
    QString format = {};
    ColumnFooter footer = ColumnFooter::None;
    QString footerText = {};

    bool operator==(const TableColumn &) const = default;
};

struct TableLayout {
    QList<TableColumn> columns;
    FontSpec headerFont{QStringLiteral("宋体"), 9, true};
    FontSpec bodyFont{QStringLiteral("宋体"), 9};
    QColor headerFill{0xf0, 0xf0, 0xf0};
    double rowHeight = 6; // mm
    bool frames = true;
    // Leading columns that tell which row a line is (number, name): a table
    // too wide for the page repeats them on each of its pages across.
    int keyColumns = 0;

    bool operator==(const TableLayout &) const = default;
};

enum class CardItemKind {
    Text,    // a fixed text (variables and [<field>] expanded)
    Field,   // the value of a field, through a display format
    Picture, // a JPEG picture field, e.g. the photo view "Picture1" over [Image]
    Line,    // a line from the top-left to the bottom-right corner of its box
};

struct CardItem {
    CardItemKind kind = CardItemKind::Text;
    QString name;
    // The text of a Text item, the field of Field and Picture items.
    QString text;
    QString format = {};
    QRectF rect; // mm, from the top-left corner of the card
    FontSpec font = {};
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool frame = false;
    QColor fill = {}; // invalid: no fill
    double lineWidth = 0.3; // mm, frames and lines

    bool operator==(const CardItem &) const = default;
};

struct CardLayout {
    double height = 100; // mm
    double gap = 0;      // mm between cards
    bool pageBreak = false; // every card on a page of its own
    QList<CardItem> items;

    bool operator==(const CardLayout &) const = default;
};

enum class LayoutKind { Table, Card };

struct ReportTemplate {
    QString title;
    FontSpec titleFont{QStringLiteral("宋体"), 16, true};
    BandText pageHeader;
    BandText pageFooter;
    PageSetup page;
    RowRange rows = RowRange::All;
    // The data the rows come from: empty for the list's rows, "detail" for
    // the second data source (the detail rows of the list's current row).
    QString source;
    LayoutKind kind = LayoutKind::Table;
    TableLayout table;
    CardLayout card;

    bool operator==(const ReportTemplate &) const = default;
};
