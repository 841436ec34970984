#include "designercolumns.h"

#include "designerwidgets.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Column { Field, Caption, Width, Align, Format, Footer, FooterText };
constexpr double kNewColumnWidth = 25;

} // namespace

QStringList footerChoices()
{
    return {QStringLiteral("无"), QStringLiteral("文字"), QStringLiteral("计数"), QStringLiteral("合计")};
}

ColumnsEditor::ColumnsEditor(const QStringList &fields, QWidget *parent)
    : QWidget(parent)
    , m_fields(fields)
    , m_table(designerTable(QStringLiteral("columnsTable"),
                            {QStringLiteral("字段"), QStringLiteral("标题"), QStringLiteral("宽度(毫米)"),
                             QStringLiteral("对齐"), QStringLiteral("格式"), QStringLiteral("表尾"),
                             QStringLiteral("表尾文字")},
                            Caption, this))
    , m_headerFont(new FontEditor(QStringLiteral("headerFont"), this))
    , m_bodyFont(new FontEditor(QStringLiteral("bodyFont"), this))
    , m_rowHeight(millimetreBox(QStringLiteral("rowHeight"), 2, 50, this))
    , m_frames(new QCheckBox(QStringLiteral("单元格加边框"), this))
{
    m_table->setColumnWidth(Field, 140);
    connect(m_table, &QTableWidget::itemChanged, this, &ColumnsEditor::checkWidth);

    auto *buttons = new QHBoxLayout;
    QPushButton *add = namedButton(QStringLiteral("btnAddColumn"), QStringLiteral("添加列"), this);
    QPushButton *remove = namedButton(QStringLiteral("btnRemoveColumn"), QStringLiteral("删除列"), this);
    QPushButton *up = namedButton(QStringLiteral("btnColumnUp"), QStringLiteral("上移"), this);
    QPushButton *down = namedButton(QStringLiteral("btnColumnDown"), QStringLiteral("下移"), this);
    for (QPushButton *b : {add, remove, up, down})
        buttons->addWidget(b);
    buttons->addStretch();
    connect(add, &QPushButton::clicked, this, &ColumnsEditor::addColumn);
    connect(remove, &QPushButton::clicked, this, &ColumnsEditor::removeColumn);
    connect(up, &QPushButton::clicked, this, [this] { moveColumn(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveColumn(1); });

    m_frames->setObjectName(QStringLiteral("tableFrames"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("列标题字体："), m_headerFont);
    form->addRow(QStringLiteral("内容字体："), m_bodyFont);
    form->addRow(QStringLiteral("行高："), m_rowHeight);
    form->addRow(QString(), m_frames);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_table, 1);
    layout->addLayout(form);
}

void ColumnsEditor::setRow(int row, const TableColumn &column)
{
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
        c.align = alignmentFromChoice(DesignerCells::choice(m_table, r, Align), Qt::AlignVCenter) & Qt::AlignHorizontal_Mask;
        c.format = DesignerCells::text(m_table, r, Format).trimmed();
        c.footer = static_cast<ColumnFooter>(std::max<qsizetype>(footerChoices().indexOf(DesignerCells::choice(m_table, r, Footer)), 0));
        c.footerText = DesignerCells::text(m_table, r, FooterText);
        table.columns.append(c);
    }
    table.headerFont = m_headerFont->fontSpec();
    table.bodyFont = m_bodyFont->fontSpec();
    table.rowHeight = m_rowHeight->value();
    table.frames = m_frames->isChecked();
    table.headerFill = m_loaded.headerFill;
}

void ColumnsEditor::checkWidth(QTableWidgetItem *item)
{
    if (item->column() == Width)
        DesignerCells::checkNumber(m_table, item, QStringLiteral("宽度输入错误！"), 0.1);
}

void ColumnsEditor::addColumn()
{
    const int row = m_table->currentRow() < 0 ? m_table->rowCount() : m_table->currentRow() + 1;
    m_table->insertRow(row);
    TableColumn column;
    column.width = kNewColumnWidth;
    setRow(row, column);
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
    if (row < 0 || target < 0 || target >= m_table->rowCount())
        return;
    const QSignalBlocker quiet(m_table);
    DesignerCells::swapRows(m_table, row, target);
    m_table->selectRow(target);
}
