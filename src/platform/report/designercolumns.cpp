/*
 * Edits the columns of a table layout in a grid, one grid row per column, with the fonts, row
 * height and frames below it. The grid cells are the working state: load() writes a layout into
 * them, the buttons insert, delete and swap grid rows, and store() reads the cells back. The
 * header fill has no widget and is remembered from the last load(), so store() expects a load()
 * before it.
 */
#include "designercolumns.h"

#include "designerwidgets.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The values are the grid's column numbers, so they follow the order of the titles given to
// designerTable().
enum Column { Field, Caption, Width, Align, Format, Footer, FooterText };
constexpr double kNewColumnWidth = 25;

} // namespace

QStringList footerChoices()
{
    // The position is cast to and from ColumnFooter, so the order here has to match the enum's.
    return {u"无"_s, u"文字"_s, u"计数"_s, u"合计"_s};
}

ColumnsEditor::ColumnsEditor(const QStringList &fields, QWidget *parent)
    : QWidget(parent)
    , m_fields(fields)
    , m_table(designerTable(u"columnsTable"_s,
                            {u"字段"_s, u"标题"_s, u"宽度(毫米)"_s,
                             u"对齐"_s, u"格式"_s, u"表尾"_s,
                             u"表尾文字"_s},
                            Caption, this))
    , m_headerFont(new FontEditor(u"headerFont"_s, this))
    , m_bodyFont(new FontEditor(u"bodyFont"_s, this))
    , m_rowHeight(millimetreBox(u"rowHeight"_s, 2, 50, this))
    , m_frames(new QCheckBox(u"单元格加边框"_s, this))
{
    m_table->setColumnWidth(Field, 140);
    connect(m_table, &QTableWidget::itemChanged, this, &ColumnsEditor::checkWidth);

    auto *buttons = new QHBoxLayout;
    QPushButton *add = namedButton(u"btnAddColumn"_s, u"添加列"_s, this);
    QPushButton *remove = namedButton(u"btnRemoveColumn"_s, u"删除列"_s, this);
    QPushButton *up = namedButton(u"btnColumnUp"_s, u"上移"_s, this);
    QPushButton *down = namedButton(u"btnColumnDown"_s, u"下移"_s, this);
    for (QPushButton *b : {add, remove, up, down})
        buttons->addWidget(b);
    buttons->addStretch();
    connect(add, &QPushButton::clicked, this, &ColumnsEditor::addColumn);
    connect(remove, &QPushButton::clicked, this, &ColumnsEditor::removeColumn);
    connect(up, &QPushButton::clicked, this, [this] { moveColumn(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveColumn(1); });

    m_frames->setObjectName(u"tableFrames"_s);
    auto *form = new QFormLayout;
    form->addRow(u"列标题字体："_s, m_headerFont);
    form->addRow(u"内容字体："_s, m_bodyFont);
    form->addRow(u"行高："_s, m_rowHeight);
    form->addRow(QString(), m_frames);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_table, 1);
    layout->addLayout(form);
}

void ColumnsEditor::setRow(int row, const TableColumn &column)
{
    // Without this, written cells could emit itemChanged and have checkWidth() judge a row that is
    // still half filled.
    const QSignalBlocker quiet(m_table);
    DesignerCells::setChoice(m_table, row, Field, m_fields, column.field, true);
    DesignerCells::setText(m_table, row, Caption, column.caption);
    DesignerCells::setNumber(m_table, row, Width, column.width);
    DesignerCells::setChoice(m_table, row, Align, alignmentChoices(), alignmentChoice(column.align));
    DesignerCells::setText(m_table, row, Format, column.format);
    DesignerCells::setChoice(m_table, row, Footer, footerChoices(), footerChoices().at(static_cast<int>(column.footer)));
    DesignerCells::setText(m_table, row, FooterText, column.footerText);
}

void ColumnsEditor::load(const TableLayout &table)
{
    m_loaded = table;
    // Emptied first so that no cell of the previous layout survives in the new rows.
    m_table->setRowCount(0);
    m_table->setRowCount(static_cast<int>(table.columns.size()));
    for (int r = 0; r < table.columns.size(); ++r)
        setRow(r, table.columns.at(r));
    m_headerFont->setFontSpec(table.headerFont);
    m_bodyFont->setFontSpec(table.bodyFont);
    m_rowHeight->setValue(table.rowHeight);
    m_frames->setChecked(table.frames);
}

void ColumnsEditor::store(TableLayout &table) const
{
    table.columns.clear();
    for (int r = 0; r < m_table->rowCount(); ++r) {
        TableColumn c;
        c.field = DesignerCells::choice(m_table, r, Field);
        c.caption = DesignerCells::text(m_table, r, Caption);
        c.width = DesignerCells::number(m_table, r, Width, kNewColumnWidth);
        // The mask drops the vertical part: right with vertical centre is stored as Qt::AlignRight
        // alone.
        c.align = alignmentFromChoice(DesignerCells::choice(m_table, r, Align), Qt::AlignVCenter) & Qt::AlignHorizontal_Mask;
        c.format = DesignerCells::text(m_table, r, Format).trimmed();
        // indexOf() gives -1 for text outside the list, which becomes 0, the entry 无; 合计 gives 3.
        c.footer = static_cast<ColumnFooter>(std::max<qsizetype>(footerChoices().indexOf(DesignerCells::choice(m_table, r, Footer)), 0));
        c.footerText = DesignerCells::text(m_table, r, FooterText);
        table.columns.append(c);
    }
    table.headerFont = m_headerFont->fontSpec();
    table.bodyFont = m_bodyFont->fontSpec();
    table.rowHeight = m_rowHeight->value();
    table.frames = m_frames->isChecked();
    // Without this line the caller's `table` would keep whatever fill it came with.
    table.headerFill = m_loaded.headerFill;
}

void ColumnsEditor::checkWidth(QTableWidgetItem *item)
{
    if (item->column() == Width)
        DesignerCells::checkNumber(m_table, item, u"宽度输入错误！"_s, 0.1);
}

void ColumnsEditor::addColumn()
{
    // The new column goes below the current one, or to the end when none is current: with row 1
    // current it becomes row 2.
    const int row = m_table->currentRow() < 0 ? m_table->rowCount() : m_table->currentRow() + 1;
    m_table->insertRow(row);
    TableColumn column;
    column.width = kNewColumnWidth;
    setRow(row, column);
    // Makes the new row current, so a further add goes below it and the move buttons act on it.
    m_table->selectRow(row);
}

void ColumnsEditor::removeColumn()
{
    if (m_table->currentRow() >= 0)
        m_table->removeRow(m_table->currentRow());
}

void ColumnsEditor::moveColumn(int step)
{
    const int row = m_table->currentRow();
    const int target = row + step;
    // With nothing current, row is -1. Moving the first row up or the last one down gives a target
    // outside the grid, and nothing happens.
    if (row < 0 || target < 0 || target >= m_table->rowCount())
        return;
    const QSignalBlocker quiet(m_table);
    DesignerCells::swapRows(m_table, row, target);
    // The selection follows the moved column, so repeated clicks carry it on.
    m_table->selectRow(target);
}
