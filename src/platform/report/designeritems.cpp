/*
 * Lets the user edit a card layout as a table, one placed item per row, with three controls for
 * the card itself. load fills the table and remembers the items; store walks the rows in table
 * order and rebuilds the list, starting each loaded row from its remembered item so that values
 * without a column survive. A row finds that item through an index kept in its name cell's user
 * data, which holds however rows are added or removed. Edits of number cells are checked through
 * the table's itemChanged signal, so setRow blocks that signal while it fills cells.
 */
#include "designeritems.h"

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

// X to H must stay consecutive: setRow writes the geometry cells as X + i and checkNumber tests
// the range X to H. The order must also match the captions given to designerTable below.
enum Column { Kind, Name, Content, X, Y, W, H, FontFamily, FontSize, Bold, Frame, Align };

} // namespace

// Indexed by the number of a CardItemKind: setRow looks the caption up by it and store turns the
// caption's position back into a kind, so the order must follow the enum.
QStringList itemKindChoices()
{
    return {u"文字"_s, u"字段"_s, u"图片"_s, u"线条"_s};
}

CardItemsEditor::CardItemsEditor(const QStringList &fields, QWidget *parent)
    : QWidget(parent)
    , m_fields(fields)
    , m_table(designerTable(u"itemsTable"_s,
                            {u"类型"_s, u"名称"_s, u"文字/字段"_s, u"左"_s,
                             u"上"_s, u"宽"_s, u"高"_s, u"字体"_s,
                             u"字号"_s, u"粗体"_s, u"边框"_s, u"对齐"_s},
                            Content, this))
    , m_height(millimetreBox(u"cardHeight"_s, 0, 1000, this))
    , m_gap(millimetreBox(u"cardGap"_s, 0, 1000, this))
    , m_pageBreak(new QCheckBox(u"每张卡片单独一页"_s, this))
{
    // Reaches the cells made of table items only; kind, content and alignment are combo boxes,
    // whose edits do not raise itemChanged.
    connect(m_table, &QTableWidget::itemChanged, this, &CardItemsEditor::checkNumber);

    QPushButton *add = namedButton(u"btnAddItem"_s, u"添加项目"_s, this);
    QPushButton *remove = namedButton(u"btnRemoveItem"_s, u"删除项目"_s, this);
    connect(add, &QPushButton::clicked, this, &CardItemsEditor::addItem);
    connect(remove, &QPushButton::clicked, this, &CardItemsEditor::removeItem);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();

    m_pageBreak->setObjectName(u"cardPageBreak"_s);
    auto *form = new QFormLayout;
    form->addRow(u"卡片高度："_s, m_height);
    form->addRow(u"卡片间距："_s, m_gap);
    form->addRow(QString(), m_pageBreak);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_table, 1);
    layout->addLayout(form);
}

void CardItemsEditor::setRow(int row, const CardItem &item, int origin)
{
    using namespace DesignerCells;
    const QSignalBlocker quiet(m_table);
    setChoice(m_table, row, Kind, itemKindChoices(), itemKindChoices().at(static_cast<int>(item.kind)));
    setText(m_table, row, Name, item.name);
    // Has to follow setText, which puts a new item into the cell and would drop the index.
    m_table->item(row, Name)->setData(Qt::UserRole, origin);
    // Field and picture items name a field; text items hold their text.
    setChoice(m_table, row, Content, m_fields, item.text, true);
    const double geometry[] = {item.rect.x(), item.rect.y(), item.rect.width(), item.rect.height()};
    for (int i = 0; i < 4; ++i)
        setNumber(m_table, row, X + i, geometry[i]);
    setText(m_table, row, FontFamily, item.font.family);
    setNumber(m_table, row, FontSize, item.font.size);
    setTick(m_table, row, Bold, item.font.bold);
    setTick(m_table, row, Frame, item.frame);
    setChoice(m_table, row, Align, alignmentChoices(), alignmentChoice(item.align));
}

void CardItemsEditor::load(const CardLayout &card)
{
    m_loaded = card.items;
    // Going through zero rows discards the old cells and combo boxes, so nothing of the previous
    // card remains.
    m_table->setRowCount(0);
    m_table->setRowCount(static_cast<int>(card.items.size()));
    for (int r = 0; r < card.items.size(); ++r)
        setRow(r, card.items.at(r), r);
    m_height->setValue(card.height);
    m_gap->setValue(card.gap);
    m_pageBreak->setChecked(card.pageBreak);
}

void CardItemsEditor::store(CardLayout &card) const
{
    using namespace DesignerCells;
    card.items.clear();
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const QTableWidgetItem *name = m_table->item(r, Name);
        const int origin = name ? name->data(Qt::UserRole).toInt() : -1;
        CardItem item = origin >= 0 ? m_loaded.value(origin) : CardItem();
        // A caption not in the list gives -1, which becomes 0, the first kind.
        item.kind = static_cast<CardItemKind>(std::max<qsizetype>(itemKindChoices().indexOf(choice(m_table, r, Kind)), 0));
        item.name = text(m_table, r, Name);
        item.text = choice(m_table, r, Content);
        item.rect = QRectF(number(m_table, r, X, 0), number(m_table, r, Y, 0), number(m_table, r, W, 0),
                           number(m_table, r, H, 0));
        item.font.family = text(m_table, r, FontFamily).trimmed().isEmpty() ? item.font.family
                                                                           : text(m_table, r, FontFamily).trimmed();
        item.font.size = number(m_table, r, FontSize, item.font.size);
        item.font.bold = tick(m_table, r, Bold);
        item.frame = tick(m_table, r, Frame);
        // The old alignment is passed along for its vertical part, which has no column.
        item.align = alignmentFromChoice(choice(m_table, r, Align), item.align);
        card.items.append(item);
    }
    card.height = m_height->value();
    card.gap = m_gap->value();
    card.pageBreak = m_pageBreak->isChecked();
}

// Positions and sizes must be at least 0, font sizes at least 4; other columns pass unchecked.
// With 8 stored as a height, typing -2 shows the message and brings 8 back.
void CardItemsEditor::checkNumber(QTableWidgetItem *item)
{
    if (item->column() >= X && item->column() <= H)
        DesignerCells::checkNumber(m_table, item, u"位置或大小输入错误！"_s, 0);
    else if (item->column() == FontSize)
        DesignerCells::checkNumber(m_table, item, u"字号输入错误！"_s, 4);
}

void CardItemsEditor::addItem()
{
    // With no current row the item goes to the end, otherwise just below the current one: current
    // row 2 gives row 3.
    const int row = m_table->currentRow() < 0 ? m_table->rowCount() : m_table->currentRow() + 1;
    m_table->insertRow(row);
    CardItem item;
    item.rect = QRectF(0, 0, 30, 8);
    setRow(row, item, -1);
    m_table->selectRow(row);
}

void CardItemsEditor::removeItem()
{
    // m_loaded is left alone, since shortening it would shift the places the remaining rows point
    // to.
    if (m_table->currentRow() >= 0)
        m_table->removeRow(m_table->currentRow());
}
