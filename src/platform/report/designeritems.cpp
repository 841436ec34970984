#include "designeritems.h"

#include "designerwidgets.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Column { Kind, Name, Content, X, Y, W, H, FontFamily, FontSize, Bold, Frame, Align };

} // namespace

QStringList itemKindChoices()
{
    return {QStringLiteral("文字"), QStringLiteral("字段"), QStringLiteral("图片"), QStringLiteral("线条")};
}

CardItemsEditor::CardItemsEditor(const QStringList &fields, QWidget *parent)
    : QWidget(parent)
    , m_fields(fields)
    , m_table(designerTable(QStringLiteral("itemsTable"),
                            {QStringLiteral("类型"), QStringLiteral("名称"), QStringLiteral("文字/字段"), QStringLiteral("左"),
                             QStringLiteral("上"), QStringLiteral("宽"), QStringLiteral("高"), QStringLiteral("字体"),
                             QStringLiteral("字号"), QStringLiteral("粗体"), QStringLiteral("边框"), QStringLiteral("对齐")},
                            Content, this))
    , m_height(millimetreBox(QStringLiteral("cardHeight"), 0, 1000, this))
    , m_gap(millimetreBox(QStringLiteral("cardGap"), 0, 1000, this))
    , m_pageBreak(new QCheckBox(QStringLiteral("每张卡片单独一页"), this))
{
    connect(m_table, &QTableWidget::itemChanged, this, &CardItemsEditor::checkNumber);

    QPushButton *add = namedButton(QStringLiteral("btnAddItem"), QStringLiteral("添加项目"), this);
    QPushButton *remove = namedButton(QStringLiteral("btnRemoveItem"), QStringLiteral("删除项目"), this);
    connect(add, &QPushButton::clicked, this, &CardItemsEditor::addItem);
    connect(remove, &QPushButton::clicked, this, &CardItemsEditor::removeItem);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();

    m_pageBreak->setObjectName(QStringLiteral("cardPageBreak"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("卡片高度："), m_height);
    form->addRow(QStringLiteral("卡片间距："), m_gap);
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
        item.align = alignmentFromChoice(choice(m_table, r, Align), item.align);
        card.items.append(item);
    }
    card.height = m_height->value();
    card.gap = m_gap->value();
    card.pageBreak = m_pageBreak->isChecked();
}

void CardItemsEditor::checkNumber(QTableWidgetItem *item)
{
    if (item->column() >= X && item->column() <= H)
        DesignerCells::checkNumber(m_table, item, QStringLiteral("位置或大小输入错误！"), 0);
    else if (item->column() == FontSize)
        DesignerCells::checkNumber(m_table, item, QStringLiteral("字号输入错误！"), 4);
}

void CardItemsEditor::addItem()
{
    const int row = m_table->currentRow() < 0 ? m_table->rowCount() : m_table->currentRow() + 1;
    m_table->insertRow(row);
    CardItem item;
    item.rect = QRectF(0, 0, 30, 8);
    setRow(row, item, -1);
    m_table->selectRow(row);
}

void CardItemsEditor::removeItem()
{
    if (m_table->currentRow() >= 0)
        m_table->removeRow(m_table->currentRow());
}
