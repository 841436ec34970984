/*
 * Builds the small controls of the report designer and moves values in and out of its table cells.
 * Texts, numbers and ticks live in table items, while choices are combo boxes set as cell widgets,
 * so a column has to be read with the counterpart of the function that filled it. A number cell
 * also keeps its last accepted value in user data, stored by setNumber and used by checkNumber to
 * undo a refused edit. The reading functions accept a cell that holds nothing, so callers need not
 * test for one.
 */
#include "designerwidgets.h"
#include "platform/text/textutil.h"

#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

FontEditor::FontEditor(const QString &prefix, QWidget *parent)
    : QWidget(parent)
    , m_family(new QComboBox(this))
    , m_size(new QDoubleSpinBox(this))
    , m_bold(new QCheckBox(u"粗体"_s, this))
{
    m_family->setObjectName(prefix + u"Family"_s);
    // Only an editable box can show a family outside the list; otherwise setCurrentText would
    // ignore an unknown name.
    m_family->setEditable(true);
    m_family->addItems({u"宋体"_s, u"黑体"_s, u"楷体_GB2312"_s,
                        u"仿宋_GB2312"_s, u"Arial"_s, u"Times New Roman"_s});
    m_size->setObjectName(prefix + u"Size"_s);
    // Values set from a font are held to this range too: a size of 3 is shown and read back as 4,
    // one of 80 as 72.
    m_size->setRange(4, 72);
    m_size->setDecimals(1);
    m_size->setSuffix(u" 磅"_s);
    m_bold->setObjectName(prefix + u"Bold"_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_family, 1);
    layout->addWidget(m_size);
    layout->addWidget(m_bold);
}

void FontEditor::setFontSpec(const FontSpec &font)
{
    // The controls cover only part of a font, so the whole is kept as the base that fontSpec
    // starts from.
    m_font = font;
    m_family->setCurrentText(font.family);
    m_size->setValue(font.size);
    m_bold->setChecked(font.bold);
}

FontSpec FontEditor::fontSpec() const
{
    FontSpec f = m_font;
    // A blank box, or one with only spaces, falls back to the family last set.
    f.family = m_family->currentText().trimmed().isEmpty() ? m_font.family : m_family->currentText().trimmed();
    f.size = m_size->value();
    f.bold = m_bold->isChecked();
    return f;
}

QPushButton *namedButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QDoubleSpinBox *millimetreBox(const QString &name, double minimum, double maximum, QWidget *parent)
{
    auto *spin = new QDoubleSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(minimum, maximum);
    spin->setDecimals(1);
    spin->setSuffix(u" 毫米"_s);
    return spin;
}

QTableWidget *designerTable(const QString &name, const QStringList &headers, int stretchColumn, QWidget *parent)
{
    auto *table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setSectionResizeMode(stretchColumn, QHeaderView::Stretch);
    return table;
}

namespace DesignerCells {

void setText(QTableWidget *table, int row, int column, const QString &text)
{
    // The table owns the new item and deletes the one it replaces, so pointers to the old cell
    // item must not be kept across this call.
    table->setItem(row, column, new QTableWidgetItem(text));
}

QString text(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

void setNumber(QTableWidget *table, int row, int column, double value)
{
    // QString::number gives at most six significant digits, so 123.45678 shows as 123.457. The
    // function number reads this text, not the stored value.
    auto *item = new QTableWidgetItem(QString::number(value));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setData(Qt::UserRole, value);
    table->setItem(row, column, item);
}

void checkNumber(QTableWidget *table, QTableWidgetItem *item, const QString &message, double minimum)
{
    if (const std::optional<double> value = plainNumber(item->text()); value && *value >= minimum) {
        // Storing a changed value raises itemChanged again while signals are on. The second pass
        // stores an equal value, which the item ignores, so it ends there.
        item->setData(Qt::UserRole, *value);
        return;
    }
    prompt().message(message, u"提示"_s, Prompt::Icon::Exclamation);
    // Blocked so that the restored text does not come back here as another edit. With 12 stored
    // and a minimum of 4, a typed 3 turns back into 12.
    const QSignalBlocker quiet(table);
    item->setText(QString::number(item->data(Qt::UserRole).toDouble()));
}

double number(const QTableWidget *table, int row, int column, double fallback)
{
    return plainNumber(text(table, row, column)).value_or(fallback);
}

QComboBox *setChoice(QTableWidget *table, int row, int column, const QStringList &choices, const QString &current,
                     bool editable)
{
    auto *combo = new QComboBox(table);
    // Must come before setCurrentText: a box that is not editable ignores a text outside its
    // choices and stays on the first one.
    combo->setEditable(editable);
    combo->addItems(choices);
    combo->setCurrentText(current);
    table->setCellWidget(row, column, combo);
    return combo;
}

QString choice(const QTableWidget *table, int row, int column)
{
    const auto *combo = qobject_cast<const QComboBox *>(table->cellWidget(row, column));
    return combo ? combo->currentText().trimmed() : QString();
}

void setTick(QTableWidget *table, int row, int column, bool ticked)
{
    auto *item = new QTableWidgetItem;
    // Qt::ItemIsEditable is left out, so the cell can be ticked but not typed into.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    table->setItem(row, column, item);
}

bool tick(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item && item->checkState() == Qt::Checked;
}

void swapRows(QTableWidget *table, int a, int b)
{
    for (int c = 0; c < table->columnCount(); ++c) {
        // Both items are taken out before either is put back, because setItem deletes whatever
        // item still occupies the cell. User data moves along with the items.
        QTableWidgetItem *itemA = table->takeItem(a, c);
        QTableWidgetItem *itemB = table->takeItem(b, c);
        table->setItem(a, c, itemB);
        table->setItem(b, c, itemA);
        auto *comboA = qobject_cast<QComboBox *>(table->cellWidget(a, c));
        auto *comboB = qobject_cast<QComboBox *>(table->cellWidget(b, c));
        if (comboA && comboB) {
            // Cell widgets cannot be taken out; swap what they show instead.
            const QString textA = comboA->currentText();
            // A box that is not editable can only take a text from its own list, so both rows need
            // the same choices in this column.
            comboA->setCurrentText(comboB->currentText());
            comboB->setCurrentText(textA);
        }
    }
}

} // namespace DesignerCells

QStringList alignmentChoices()
{
    return {u"左"_s, u"中"_s, u"右"_s};
}

QString alignmentChoice(Qt::Alignment align)
{
    if (align & Qt::AlignHCenter)
        return alignmentChoices().at(1);
    if (align & Qt::AlignRight)
        return alignmentChoices().at(2);
    // Left, justified and unset alignments all end up here.
    return alignmentChoices().at(0);
}

Qt::Alignment alignmentFromChoice(const QString &choice, Qt::Alignment vertical)
{
    // An unknown caption gives -1 and so means left. The mask drops the old horizontal part: 右
    // with AlignLeft | AlignVCenter gives AlignRight | AlignVCenter.
    const qsizetype i = alignmentChoices().indexOf(choice);
    const Qt::Alignment h = i == 1 ? Qt::AlignHCenter : i == 2 ? Qt::AlignRight : Qt::AlignLeft;
    return h | (vertical & Qt::AlignVertical_Mask);
}
