/*
 * Two dialogs let the operator choose what a salary copy should read: one takes several items from
 * another month of the same set, the other a single item from a month of another set. Neither
 * writes to the database; they list months and items, check that the choice is complete, ask for a
 * Yes and then hold the choice for the accessors to hand out. The caller has to call prepare()
 * before showing a dialog, because showEvent() fills the lists from the set and month stored
 * there. Each item's column travels unseen beside its name, so the accessors give values in the
 * form SalaryCopy takes.
 */
#include "salarycopydialogs.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kCaption = u"提示"_s;

// The set's months, newest first.
QStringList monthsOf(Db &db, const QString &set)
{
    // The table holds a row per employee, so distinct folds a month's many rows into one entry.
    const Rows rows = db.query(u"select distinct [所属月份] from [工资管理] where [工资帐套]=? order by [所属月份] desc"_s, {set},
                               u"list the salary months of the set"_s);
    QStringList months;
    for (const QVariantList &row : rows.data)
        months << row.at(0).toString();
    return months;
}

// The set's items in 序号 order: the item name and its column 工资<序号>.
QList<std::pair<QString, QString>> itemsOf(Db &db, const QString &set)
{
    const Rows rows = db.query(u"select [工资项目],[序号] from [工资帐套项目] where [工资帐套]=? order by [序号]"_s, {set},
                               u"list the salary items of the set"_s);
    QList<std::pair<QString, QString>> items;
    // The column name is built from the stored number: 序号 7 gives 工资7. The range 1..60 is not
    // checked here but by SalaryCopy::isItemColumn when the copy runs.
    for (const QVariantList &row : rows.data)
        items.append({row.at(0).toString(), u"工资"_s + row.at(1).toString()});
    return items;
}

QComboBox *choiceBox(QWidget *parent, const char *objectName)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    // With typing ruled out, the text shown is always an entry of the list, so a current index
    // below 0 is a sufficient test for "nothing chosen".
    box->setEditable(false);
    box->setMinimumWidth(150);
    return box;
}

void fillItems(QComboBox *box, const QList<std::pair<QString, QString>> &items)
{
    for (const auto &[name, column] : items)
        box->addItem(name, column);
    // A combo box selects its first entry as soon as one is added to an empty list. Going back to
    // -1 makes the operator choose, and lets refusedEmpty() notice when they did not.
    box->setCurrentIndex(-1);
}

// Says `message` and focuses `box` when nothing is chosen in it.
bool refusedEmpty(QComboBox *box, const char *message)
{
    if (box->currentIndex() >= 0)
        return false;
    // The messages arrive as plain char literals with Chinese text, so they must be decoded as
    // UTF-8.
    prompt().message(QString::fromUtf8(message), kCaption, Prompt::Icon::Exclamation);
    box->setFocus();
    return true;
}

bool confirmed(const QString &question)
{
    // Any answer other than Yes counts as a refusal.
    return prompt().ask(question, kCaption, Prompt::Buttons::YesNo) == Prompt::Answer::Yes;
}

} // namespace

// ---- TfrmGongziRead ----

TfrmGongziRead::TfrmGongziRead(Db &db, QWidget *parent)
    : PickerCall(parent)
    , m_db(db)
    , m_setLabel(new QLabel(this))
    , m_months(choiceBox(this, "ComboBox1"))
    , m_items(new QTreeWidget(this))
{
    setObjectName(u"frmGongziRead"_s);
    setWindowTitle(u"读取本帐套其他月份工资数据"_s);
    clearOnShow(true);
    m_setLabel->setObjectName(u"Label2"_s);
    m_items->setObjectName(u"ListView1"_s);
    m_items->setColumnCount(2);
    m_items->setHeaderLabels({u"标题名"_s, u"列名"_s});
    // The hidden column carries 工资<序号>; columns() and items() read it back through text(1), so its
    // position must stay 1.
    m_items->setColumnHidden(1, true);
    m_items->setRootIsDecorated(false);
    m_items->setAllColumnsShowFocus(true);
    m_items->setEditTriggers(QAbstractItemView::NoEditTriggers);

    QPushButton *all = dialogButton(this, "BitBtn3", u"全选"_s);
    QPushButton *invert = dialogButton(this, "BitBtn4", u"反选"_s);
    QPushButton *read = dialogButton(this, "BitBtn1", u"读取数据"_s);
    read->setDefault(true);
    QPushButton *cancel = dialogButton(this, "BitBtn2", u"取消关闭"_s);
    connect(read, &QPushButton::clicked, this, &TfrmGongziRead::readItems);
    connect(cancel, &QPushButton::clicked, this, &TfrmGongziRead::cancel);
    connect(all, &QPushButton::clicked, this, &TfrmGongziRead::checkAll);
    connect(invert, &QPushButton::clicked, this, &TfrmGongziRead::invertChecks);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u"工资帐套："_s, this), 0, 0);
    grid->addWidget(m_setLabel, 0, 1);
    grid->addWidget(new QLabel(u"选择月份："_s, this), 1, 0);
    grid->addWidget(m_months, 1, 1);
    grid->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(listWithButtons(m_items, {all, invert}));
    layout->addLayout(closingButtons({read, cancel}));
    resize(360, 400);
}

// `month` is the month copied into. fill() needs both values, so this has to come before the
// dialog is shown.
void TfrmGongziRead::prepare(const QString &set, const QString &month)
{
    m_set = set;
    m_month = month;
    m_setLabel->setText(set);
}

void TfrmGongziRead::showEvent(QShowEvent *event)
{
    // The lists are read again on showing, so months and items changed since the last time appear
    // and earlier ticks are gone.
    PickerCall::showEvent(event);
    fill();
}

void TfrmGongziRead::fill()
{
    // Clearing comes before the queries, so a failed query cannot leave entries of an earlier set
    // on offer.
    m_months->clear();
    m_items->clear();
    try {
        for (const QString &month : monthsOf(m_db, m_set)) {
            // The month copied into is no source for itself: with months 3, 2 and 1 stored and 2
            // as the target, 3 and 1 are offered.
            if (month != m_month)
                m_months->addItem(month);
        }
        m_months->setCurrentIndex(-1);
        for (const auto &[name, column] : itemsOf(m_db, m_set)) {
            auto *row = new QTreeWidgetItem({name, column});
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            // A tree item shows a check box only once it has a check state, so the unticked state
            // is set explicitly.
            row->setCheckState(0, Qt::Unchecked);
            m_items->addTopLevelItem(row);
        }
    } catch (const DbError &e) {
        // The failure is reported here instead of leaving the event handler as an exception. The
        // dialog stays open, and readItems() refuses as long as no month or no item can be chosen.
        KorvanApplication::showFailure(e, u"读取【工资项目】失败，列表是空的。"_s);
    }
}

QString TfrmGongziRead::sourceMonth() const
{
    return m_months->currentIndex() < 0 ? QString() : m_months->currentText();
}

QStringList TfrmGongziRead::columns() const
{
    // The result follows the list, that is 序号 order: ticking the items numbered 12 and 3 gives
    // 工资3, 工资12.
    QStringList ticked;
    for (int i = 0; i < m_items->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m_items->topLevelItem(i);
        if (row->checkState(0) == Qt::Checked)
            ticked << row->text(1);
    }
    return ticked;
}

QList<SalaryCopy::ShownItem> TfrmGongziRead::items() const
{
    // Gives the same rows in the same order as columns(), with the name as it was when the list
    // was filled. SalaryCopy::requireItems compares that pair with the stored item and so notices
    // a change made in the meantime.
    QList<SalaryCopy::ShownItem> ticked;
    for (int i = 0; i < m_items->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m_items->topLevelItem(i);
        if (row->checkState(0) == Qt::Checked)
            ticked.append({row->text(0), row->text(1)});
    }
    return ticked;
}

void TfrmGongziRead::readItems()
{
    // Each refusal returns with the dialog still open and the focus on what is missing.
    // acceptWithResult() is reached only with a month, at least one ticked item and a Yes.
    if (refusedEmpty(m_months, "请选择要读取数据的工资月份！"))
        return;
    if (columns().isEmpty()) {
        prompt().message(u"请选择要读取的工资项目！"_s, kCaption, Prompt::Icon::Exclamation);
        m_items->setFocus();
        return;
    }
    if (!confirmed(u"是否确定读取【%1】中所选工资项目的数据到【%2】！"_s.arg(sourceMonth(), m_month)))
        return;
    acceptWithResult();
}

void TfrmGongziRead::cancel()
{
    // Cleared before reject(), so the flag is already false when the dialog's closing is
    // signalled.
    isOk = false;
    reject();
}

void TfrmGongziRead::checkAll()
{
    for (int i = 0; i < m_items->topLevelItemCount(); ++i)
        m_items->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void TfrmGongziRead::invertChecks()
{
    for (int i = 0; i < m_items->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_items->topLevelItem(i);
        // With two of five items ticked, the other three end up ticked.
        row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

// ---- TfrmGongziReadElse ----

TfrmGongziReadElse::TfrmGongziReadElse(Db &db, QWidget *parent)
    : PickerCall(parent)
    , m_db(db)
    , m_setLabel(new QLabel(this))
    , m_monthLabel(new QLabel(this))
    , m_sourceSet(choiceBox(this, "ComboBox1"))
    , m_sourceMonth(choiceBox(this, "ComboBox2"))
    , m_sourceItem(choiceBox(this, "ComboBox3"))
    , m_targetItem(choiceBox(this, "ComboBox4"))
{
    setObjectName(u"frmGongziReadElse"_s);
    setWindowTitle(u"读取其他帐套工资数据"_s);
    clearOnShow(true);
    m_setLabel->setObjectName(u"Label7"_s);
    m_monthLabel->setObjectName(u"Label8"_s);
    // The month and item boxes on the source side depend on the chosen set and are refilled
    // whenever it changes.
    connect(m_sourceSet, &QComboBox::currentIndexChanged, this, &TfrmGongziReadElse::ComboBox1Change);

    auto *source = new QGroupBox(u"其他帐套信息"_s, this);
    source->setObjectName(u"GroupBox1"_s);
    auto *sourceGrid = new QGridLayout(source);
    sourceGrid->addWidget(new QLabel(u"工资帐套："_s, source), 0, 0);
    sourceGrid->addWidget(m_sourceSet, 0, 1);
    sourceGrid->addWidget(new QLabel(u"工资月份："_s, source), 1, 0);
    sourceGrid->addWidget(m_sourceMonth, 1, 1);
    sourceGrid->addWidget(new QLabel(u"工资项目："_s, source), 2, 0);
    sourceGrid->addWidget(m_sourceItem, 2, 1);
    sourceGrid->setColumnStretch(1, 1);

    auto *target = new QGroupBox(u"当前帐套信息"_s, this);
    target->setObjectName(u"GroupBox2"_s);
    auto *targetGrid = new QGridLayout(target);
    targetGrid->addWidget(new QLabel(u"工资帐套："_s, target), 0, 0);
    targetGrid->addWidget(m_setLabel, 0, 1);
    targetGrid->addWidget(new QLabel(u"工资月份："_s, target), 1, 0);
    targetGrid->addWidget(m_monthLabel, 1, 1);
    targetGrid->addWidget(new QLabel(u"工资项目："_s, target), 2, 0);
    targetGrid->addWidget(m_targetItem, 2, 1);
    targetGrid->setColumnStretch(1, 1);

    QPushButton *read = dialogButton(this, "BitBtn1", u"读取数据"_s);
    read->setDefault(true);
    QPushButton *cancel = dialogButton(this, "BitBtn2", u"取消关闭"_s);
    connect(read, &QPushButton::clicked, this, &TfrmGongziReadElse::readItem);
    connect(cancel, &QPushButton::clicked, this, &TfrmGongziReadElse::cancel);

    auto *groups = new QHBoxLayout;
    groups->addWidget(source);
    groups->addWidget(target);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(closingButtons({read, cancel}));
    resize(520, 200);
}

void TfrmGongziReadElse::prepare(const QString &set, const QString &month)
{
    // Only stored here; fill() puts both into the labels when the dialog is shown.
    m_set = set;
    m_month = month;
}

void TfrmGongziReadElse::showEvent(QShowEvent *event)
{
    PickerCall::showEvent(event);
    fill();
    m_sourceSet->setFocus();
}

void TfrmGongziReadElse::fill()
{
    // Without the blocker, adding the first set would select it and run ComboBox1Change(), which
    // would query that set and move the focus. It holds until the end of the function, so the
    // return to -1 is silent too; the dependent boxes are therefore cleared by hand below.
    const QSignalBlocker blockSets(m_sourceSet);
    for (QComboBox *box : {m_sourceSet, m_sourceMonth, m_sourceItem, m_targetItem})
        box->clear();
    m_setLabel->setText(m_set);
    m_monthLabel->setText(m_month);
    try {
        const Rows sets = m_db.query(u"select [工资帐套] from [工资帐套] order by [sid]"_s, {}, u"list the salary sets"_s);
        for (const QVariantList &row : sets.data) {
            // The dialog's own set is left out, as its other months are what TfrmGongziRead
            // offers.
            if (row.at(0).toString() != m_set)
                m_sourceSet->addItem(row.at(0).toString());
        }
        m_sourceSet->setCurrentIndex(-1);
        // The target items belong to the fixed current set and can be listed at once; the source
        // items wait until a set is chosen.
        fillItems(m_targetItem, itemsOf(m_db, m_set));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【工资帐套】和【工资项目】失败，列表是空的。"_s);
    }
}

void TfrmGongziReadElse::ComboBox1Change()
{
    // Emptied first, so that a month or item of the previous set can never be paired with the new
    // one, even when a query below fails.
    m_sourceMonth->clear();
    m_sourceItem->clear();
    if (m_sourceSet->currentIndex() < 0)
        return;
    const QString set = m_sourceSet->currentText();
    try {
        m_sourceMonth->addItems(monthsOf(m_db, set));
        m_sourceMonth->setCurrentIndex(-1);
        fillItems(m_sourceItem, itemsOf(m_db, set));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取工资帐套【%1】的月份和工资项目失败，列表是空的。"_s.arg(set));
    }
    m_sourceMonth->setFocus();
}

QString TfrmGongziReadElse::sourceSet() const
{
    return m_sourceSet->currentIndex() < 0 ? QString() : m_sourceSet->currentText();
}

QString TfrmGongziReadElse::sourceMonth() const
{
    return m_sourceMonth->currentIndex() < 0 ? QString() : m_sourceMonth->currentText();
}

QString TfrmGongziReadElse::sourceColumn() const
{
    // With nothing chosen the data is an invalid QVariant, which converts to an empty string, so
    // no index test is needed.
    return m_sourceItem->currentData().toString();
}

QString TfrmGongziReadElse::targetColumn() const
{
    return m_targetItem->currentData().toString();
}

SalaryCopy::ShownItem TfrmGongziReadElse::sourceItem() const
{
    // The name and column of one entry, as listed when the box was filled; this is the form
    // requireItems() checks against the stored item.
    return {m_sourceItem->currentText(), sourceColumn()};
}

SalaryCopy::ShownItem TfrmGongziReadElse::targetItem() const
{
    return {m_targetItem->currentText(), targetColumn()};
}

void TfrmGongziReadElse::readItem()
{
    // The tests stop at the first empty box, so one message appears at a time: with set and month
    // chosen but both items missing, only the source item is asked for.
    if (refusedEmpty(m_sourceSet, "请选择其他帐套！") || refusedEmpty(m_sourceMonth, "请选择其他帐套工资月份！")
        || refusedEmpty(m_sourceItem, "请选择其他帐套工资项目！") || refusedEmpty(m_targetItem, "请选择当前帐套工资项目！"))
        return;
    // All four values go into one arg() call, which replaces the markers in a single pass. In
    // chained calls, a set name containing "%2" would itself be taken for a marker.
    if (!confirmed(u"是否确定读取【%1】，【%2】，【%3】的数据到当前帐套的【%4】中？"_s
                       .arg(sourceSet(), sourceMonth(), m_sourceItem->currentText(), m_targetItem->currentText())))
        return;
    acceptWithResult();
}

void TfrmGongziReadElse::cancel()
{
    isOk = false;
    reject();
}

void registerSalaryCopy(WindowRegistry &windows)
{
    // The factories know only the database, so whoever obtains a dialog this way still has to call
    // prepare() with the set and month.
    windows.add(u"TfrmGongziRead"_s, [](ShellContext &ctx) { return new TfrmGongziRead(ctx.dm.db()); });
    windows.add(u"TfrmGongziReadElse"_s, [](ShellContext &ctx) { return new TfrmGongziReadElse(ctx.dm.db()); });
}
