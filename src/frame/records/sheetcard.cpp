/*
 * Shows one row of a monthly sheet as a card of labelled edits and lets the operator move through
 * the rows, type values and post them. The constructor lays out one hidden label and edit for each
 * number up to itemCount; setRecordSet ties the edits to the row's columns, and each opening reads
 * the item list to decide which pairs appear. The card shares its record set with the sheet's
 * grid, so it borrows the set's field titles while open and gives them back when hidden. A new
 * group or record set has to be in place before exec, because the show event already uses both.
 */
#include "sheetcard.h"

#include "frame/dm.h"
#include "frame/shell/modules.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/binders.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/navigationstrip.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QHideEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Three columns of twenty items.
constexpr int kItemsPerColumn = 20;
constexpr int kLabelWidth = 90;
constexpr int kEditWidth = 90;
constexpr int kRowHeight = 24;

QLineEdit *readOnlyBox(const char *objectName, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setReadOnly(true);
    return box;
}

} // namespace

namespace SheetCard {

// Column and table names cannot be bound as parameters, so they are written into the statement
// from the sheet's description; the group is a value and is bound. A sheet without a group column
// gets neither the condition nor a value, which keeps placeholders and values equal in number.
QList<Item> items(Db &db, const MonthlySheet &sheet, const QString &group)
{
    QString where;
    QVariantList values;
    if (!sheet.groupColumn.isEmpty()) {
        where = u"where [%1]=? "_s.arg(sheet.groupColumn);
        values << group;
    }
    const Rows rows = db.query(u"select [序号],[%1] from [%2] %3order by [序号]"_s.arg(sheet.itemNameColumn, sheet.itemTable, where),
                               values, u"read the sheet's items"_s);
    QList<Item> out;
    for (const QVariantList &row : rows.data) {
        const int number = row.at(0).toInt();
        // The number later serves as an index into the card's labels and edits, so only
        // 1..itemCount may pass. With an itemCount of 60, numbers 0 and 61 are dropped, as is a
        // row without a number.
        if (row.at(0).isNull() || number < 1 || number > sheet.itemCount)
            continue;
        out.append(Item{number, row.at(1).toString()});
    }
    return out;
}

} // namespace SheetCard

SheetCardForm::SheetCardForm(ShellContext &ctx, MonthlySheet sheet, const QString &name, const QString &caption,
                             QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_sheet(std::move(sheet))
{
    setObjectName(name);
    setWindowTitle(caption);
    auto *column = new QVBoxLayout(this);
    column->addWidget(buildTopPanel());
    column->addWidget(buildValuePanel(), 1);
}

SheetCardForm::~SheetCardForm()
{
    // The record set belongs to the caller and may outlive the card, so its connections and
    // bindings are released while the card's members still exist.
    unbind();
}

QWidget *SheetCardForm::buildTopPanel()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(u"Panel1"_s);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *rows = new QVBoxLayout(panel);

    auto *buttons = new QHBoxLayout;
    m_strip = new NavigationStrip({NavigationStrip::Button{"firstButton", u"第一个"_s},
                                   NavigationStrip::Button{"priorButton", u"上一个(&d)"_s},
                                   NavigationStrip::Button{"nextButton", u"下一个(&c)"_s},
                                   NavigationStrip::Button{"lastButton", u"最后一个"_s}},
                                  panel);
    buttons->addWidget(m_strip);
    buttons->addStretch();
    QPushButton *save = dialogButton(panel, "saveButton", u"保存信息"_s);
    connect(save, &QPushButton::clicked, this, &SheetCardForm::saveRow);
    buttons->addWidget(save);
    QPushButton *close = dialogButton(panel, "closeButton", u"关闭窗口"_s);
    connect(close, &QPushButton::clicked, this, &SheetCardForm::reject);
    buttons->addWidget(close);
    rows->addLayout(buttons);

    auto *identity = new QHBoxLayout;
    m_number = readOnlyBox("numberEdit", panel);
    m_name = readOnlyBox("nameEdit", panel);
    m_department = readOnlyBox("departmentEdit", panel);
    m_number->setFixedWidth(100);
    m_name->setFixedWidth(100);
    for (const auto &[caption, box] : {std::pair{"员工编号：", m_number}, std::pair{"员工姓名：", m_name},
                                       std::pair{"所属部门：", m_department}}) {
        auto *label = new QLabel(QString::fromUtf8(caption), panel);
        label->setBuddy(box);
        identity->addWidget(label);
        // The number and name boxes have a fixed width, so the department box takes the rest of
        // the line.
        identity->addWidget(box, box == m_department ? 1 : 0);
    }
    rows->addLayout(identity);
    return panel;
}

QWidget *SheetCardForm::buildValuePanel()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(u"Panel2"_s);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(panel);
    grid->setVerticalSpacing(2);
    // Every place keeps its position whichever items exist, as on a form
    // laid out once: the columns and rows hold their size when empty.
    const int columns = (m_sheet.itemCount + kItemsPerColumn - 1) / kItemsPerColumn;
    // Each column of items uses three grid columns: label, edit and a gap of 16, with no gap after
    // the last. The count is rounded up: 45 items give (45 + 19) / 20 = 3 columns.
    for (int c = 0; c < columns; ++c) {
        grid->setColumnMinimumWidth(3 * c, kLabelWidth);
        grid->setColumnMinimumWidth(3 * c + 1, kEditWidth);
        if (c + 1 < columns)
            grid->setColumnMinimumWidth(3 * c + 2, 16);
    }
    for (int r = 0; r < std::min(kItemsPerColumn, m_sheet.itemCount); ++r)
        grid->setRowMinimumHeight(r, kRowHeight);
    for (int n = 1; n <= m_sheet.itemCount; ++n) {
        // Items run down a column before starting the next. Item 20 gets row 19, column 0; item 21
        // gets row 0, column 3, with its edit in column 4.
        const int row = (n - 1) % kItemsPerColumn;
        const int col = 3 * ((n - 1) / kItemsPerColumn);
        auto *label = new QLabel(panel);
        label->setObjectName(u"Label%1"_s.arg(n));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->hide();
        auto *edit = new QLineEdit(panel);
        edit->setObjectName(u"DBEdit%1"_s.arg(n));
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(kEditWidth);
        edit->hide();
        label->setBuddy(edit);
        grid->addWidget(label, row, col);
        grid->addWidget(edit, row, col + 1);
        // Appended in number order, so item n sits at index n - 1 in both lists. The binding,
        // showItems and the header's accessors all count on that.
        m_labels.append(label);
        m_edits.append(edit);
    }
    // Room to spare goes below and to the right of the items.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), kItemsPerColumn, 0);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3 * columns);
    m_values = panel;
    return panel;
}

// Calling this again with the set already bound changes nothing, so repeated openings do not
// double the bindings or connections. Another set first releases the old one, and null just leaves
// the card unbound.
void SheetCardForm::setRecordSet(RecordSet *rows)
{
    if (rows == m_rows && m_bindings)
        return;
    unbind();
    m_rows = rows;
    m_strip->setRecordSet(rows);
    if (!rows)
        return;
    m_bindings = new FieldBindings(rows, this);
    m_bindings->bind(m_number, u"员工编号"_s);
    m_bindings->bind(m_name, u"员工姓名"_s);
    m_bindings->bind(m_department, u"所属部门"_s);
    // Every numbered edit is bound, whether its item exists or not, since the item list is read
    // only at showing and may differ between openings. Edit index 20 gets the column of the prefix
    // followed by 21.
    for (int n = 1; n <= m_sheet.itemCount; ++n)
        m_bindings->bind(m_edits.at(n - 1), m_sheet.itemPrefix + QString::number(n));
    m_bindings->loadAll();
    connect(rows, &RecordSet::currentChanged, this, &SheetCardForm::followLock);
    connect(rows, &RecordSet::reset, this, &SheetCardForm::followLock);
    // A record set that goes takes its bindings with it.
    connect(rows, &QObject::destroyed, this, &SheetCardForm::unbind);
}

void SheetCardForm::unbind()
{
    // When the record set's destroyed signal leads here, the QPointer is already null and this is
    // skipped; Qt drops the connections of a dying object itself.
    if (m_rows)
        disconnect(m_rows, nullptr, this, nullptr);
    if (m_bindings) {
        // The bindings belong to their edits; they go with the record set.
        for (FieldBinding *binding : m_bindings->bindings())
            delete binding;
        // Deleted after the loop, which still reads the list of bindings from it. Clearing the
        // pointer lets setRecordSet bind afresh and makes a second unbind harmless.
        delete m_bindings;
        m_bindings = nullptr;
    }
    m_rows = nullptr;
    if (m_strip)
        m_strip->setRecordSet(nullptr);
}

// The group and the record set are stored before exec, because exec triggers showEvent, and
// showItems reads the items of m_group and writes titles into m_rows. The call returns once the
// card is closed.
void SheetCardForm::edit(RecordSet &rows, const QString &group)
{
    m_group = group;
    setRecordSet(&rows);
    // The row the sheet hands over decides, a pending edit or not.
    m_values->setEnabled(rows.isEmpty() || !rows.value(m_sheet.lockColumn).toBool());
    exec();
}

// Runs when the current row changes or the set is reset. During an edit the panel keeps its state,
// so typing a value cannot disable the boxes under the operator; on an empty set it also stays as
// it was.
void SheetCardForm::followLock()
{
    if (!m_rows || m_rows->isEmpty() || m_rows->isEditing())
        return;
    m_values->setEnabled(!m_rows->value(m_sheet.lockColumn).toBool());
}

void SheetCardForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A minimised card shown again keeps the grid's titles it took.
    if (m_rows && !event->spontaneous())
        m_listTitles = m_rows->fieldTitles();
    // Must come after the titles are saved: showItems replaces them with the card's own, and
    // hideEvent would otherwise hand those to the grid.
    showItems();
}

void SheetCardForm::hideEvent(QHideEvent *event)
{
    // A value typed in the sheet's grid is named and checked by the item the
    // grid shows over it, not by the card's labels read later.
    if (m_rows && !event->spontaneous())
        m_rows->setFieldTitles(m_listTitles);
    QDialog::hideEvent(event);
}

// Hides all pairs before reading, so items of an earlier group do not linger and a failed read
// leaves an empty card. The items then supply both the field titles and the visible labels.
void SheetCardForm::showItems()
{
    for (int i = 0; i < m_labels.size(); ++i) {
        m_labels.at(i)->hide();
        m_edits.at(i)->hide();
    }
    QList<SheetCard::Item> items;
    try {
        items = SheetCard::items(m_ctx.dm.db(), m_sheet, m_group);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取卡片中的项目失败，卡片是空的。"_s);
        // Leaves before setFieldTitles, so after a failed read the record set keeps the titles it
        // had.
        return;
    }
    // A typed value the row cannot hold is named by its item, as labelled here.
    QHash<QString, QString> titles;
    for (const SheetCard::Item &item : std::as_const(items))
        titles.insert(m_sheet.itemPrefix + QString::number(item.number), item.name);
    if (m_rows)
        m_rows->setFieldTitles(titles);
    for (const SheetCard::Item &item : std::as_const(items)) {
        // The index stays in range because SheetCard::items drops numbers outside 1..itemCount,
        // and there is one label and one edit for each number.
        QLabel *label = m_labels.at(item.number - 1);
        label->setText(item.name + QLatin1Char(':'));
        label->show();
        m_edits.at(item.number - 1)->show();
    }
}

void SheetCardForm::saveRow()
{
    if (!m_rows || !m_rows->isEditing())
        return;
    // The failure is caught here because an exception must not pass out of a slot into Qt's event
    // loop.
    try {
        m_rows->post();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"保存当前行失败，没有保存任何内容。"_s);
    }
}

void registerSheetCard(WindowRegistry &windows, const QString &name, const QString &caption, const MonthlySheet &sheet)
{
    // The texts and the sheet are captured by value, so the factory can make the card long after
    // this call's arguments are gone.
    windows.add(name, [name, caption, sheet](ShellContext &ctx) { return new SheetCardForm(ctx, sheet, name, caption); });
}

void editSheetCard(ShellContext &ctx, RecordSet &rows, const QString &window, const QString &group)
{
    // The name has to be one given to registerSheetCard; a window that cannot be had as a card
    // ends in a message and no edit.
    auto *card = ctx.windows.as<SheetCardForm>(window);
    if (!card) {
        sayNotAvailable(u"卡片修改"_s);
        return;
    }
    card->edit(rows, group);
}
