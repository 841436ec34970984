/*
 * Sets up two salary statistics that merge several salary sets over a month range. Each window
 * hands GroupStatForm a GroupStatMember whose callbacks do the specific work: onShow fills the
 * lists, checks refuses an empty selection, and prepare turns the selection into a condition, its
 * binds and the aggregates. One window filters by the chosen sets directly, the other first piles
 * the listed items into [工资汇总表] and reads that. The list widgets themselves hold the selection, so
 * the callbacks read them afresh at each run.
 */
#include "mergedstats.h"

#include "monthrange.h"
#include "salaryanalysis.h"
#include "salaryanalysisforms.h"
#include "salarystats.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/dberror.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

using Kind = StatAggregate::Kind;

// Without root decoration the tree reads as a flat list. Whole rows are selected because moving
// and removing act on a row, not on a cell.
QTreeWidget *listView(QWidget *parent, const char *name, const QStringList &columns)
{
    auto *l = new QTreeWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setRootIsDecorated(false);
    l->setHeaderLabels(columns);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->setMaximumWidth(200);
    return l;
}

// The merged statistics write their range label without the colon.
void labelMergedRange(MonthRangeBar *range)
{
    // "Label5" is the object name MonthRangeBar gives its caption label; renaming it there would
    // leave the caption unchanged here without any error.
    if (auto *caption = range->findChild<QLabel *>(u"Label5"_s))
        caption->setText(u"统计月份"_s);
}

QToolButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    return b;
}

QRadioButton *radio(QWidget *parent, const char *name, const QString &caption)
{
    auto *r = new QRadioButton(caption, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

// The salary member's pages without 人数, its picker and getGrid, titled for the merge.
GroupStatMember mergedMember(const QString &caption)
{
    GroupStatMember m = salaryStatMember(caption);
    // The loop needs the reference: it changes the pages inside the copy `m`, which is then
    // returned. With a by-value loop variable the count would stay on.
    for (GroupStatPage &p : m.pages)
        p.count = false;
    m.print = GroupStatMember::Print::ReportGrid;
    m.title = [](const QString &from, const QString &to) { return from + u"至"_s + to + u"帐套合并统计"_s; };
    return m;
}

// 汇总统计 (selected at first) and 平均统计 beside the range.
QRadioButton *placeKinds(QHBoxLayout *row, QWidget *parent)
{
    // Inserting at count() - 1 keeps the row's last item last. In a row of five items the first
    // button goes to index 4 and the second, the row now being six long, to index 5. Radio buttons
    // under one parent exclude each other, so returning the sum button is enough: unchecked means
    // average.
    QRadioButton *sum = radio(parent, "RadioButton1", u"汇总统计"_s);
    sum->setChecked(true);
    row->insertWidget(row->count() - 1, sum);
    row->insertWidget(row->count() - 1, radio(parent, "RadioButton2", u"平均统计"_s));
    return sum;
}

// The selected row of a list moved to the end of another; nothing selected does nothing.
void moveSelected(QTreeWidget *from, QTreeWidget *to)
{
    // A tree can have a current item that is not selected, so both are tested before anything
    // moves.
    QTreeWidgetItem *item = from->currentItem();
    if (!item || !item->isSelected())
        return;
    // A new item is built from the text of column 0, so data in further columns or roles would not
    // travel along. Deleting the old item also takes it out of its list.
    to->addTopLevelItem(new QTreeWidgetItem(QStringList{item->text(0)}));
    delete item;
}

} // namespace

// -------------------------------------------------------------- TfrmFenxiGzhb

GroupStatMember TfrmFenxiGzhb::describe(TfrmFenxiGzhb *self)
{
    // Called while the base class is still being initialised, when the members of `self` do not
    // exist yet. `self` may therefore be captured here but dereferenced only inside the callbacks,
    // which must not run before the constructor is done.
    GroupStatMember m = mergedMember(u"相同工资项目帐套合并统计"_s);
    m.checks = [self] {
        // prepare takes the first chosen set without testing for one, so it depends on this
        // refusal.
        if (self->m_chosen->topLevelItemCount() == 0) {
            refuseStatRun(u"请先选择工资帐套！"_s, self->m_available);
            return false;
        }
        return true;
    };
    m.prepare = [self]() -> std::optional<GroupStatMember::Part> {
        const QStringList sets = self->chosenSets();
        QStringList marks;
        QVariantList binds;
        // Marks and binds grow in step, which keeps the placeholders matched to their values.
        // Three chosen sets give "[工资帐套] in (?,?,?)" and three binds in list order.
        for (const QString &set : sets) {
            marks << u"?"_s;
            binds << set;
        }
        const Kind kind = self->m_sum->isChecked() ? Kind::Sum : Kind::Average;
        // The aggregates come from the first chosen set alone, so the order of the list matters:
        // the same sets with another one in front can give other column names.
        return GroupStatMember::Part{u"[工资帐套] in (%1)"_s.arg(marks.join(QLatin1Char(','))), binds,
                                     salarySetAggregates(self->m_ctx.dm.db(), sets.first(), kind)};
    };
    // Both lists are emptied before the read, so a set chosen earlier cannot remain in one list
    // and appear in the other again. Choices do not survive a new showing.
    m.onShow = [self] {
        self->m_available->clear();
        self->m_chosen->clear();
        try {
            for (const QString &set : salarySetNames(self->m_ctx.dm.db()))
                self->m_available->addTopLevelItem(new QTreeWidgetItem(QStringList{set}));
        } catch (const DbError &e) {
            KorvanApplication::showFailure(e, u"读取【工资帐套】失败，列表是空的。"_s);
        }
    };
    return m;
}

TfrmFenxiGzhb::TfrmFenxiGzhb(ShellContext &ctx, QWidget *parent)
    : GroupStatForm(ctx, describe(this), parent)
    , m_available(listView(this, "ListView1", {u"可选帐套"_s}))
    , m_chosen(listView(this, "ListView2", {u"已选帐套"_s}))
{
    setObjectName(u"frmFenxiGzhb"_s);
    labelMergedRange(range());
    m_available->setToolTip(u"双击"_s);
    m_chosen->setToolTip(u"双击"_s);
    auto *moves = new QVBoxLayout;
    QToolButton *add = button(this, "SpeedButton2", u">"_s);
    QToolButton *back = button(this, "SpeedButton3", u"<"_s);
    moves->addStretch();
    moves->addWidget(add);
    moves->addWidget(back);
    moves->addStretch();
    auto *lists = new QHBoxLayout;
    lists->addWidget(m_available);
    lists->addLayout(moves);
    lists->addWidget(m_chosen);
    lists->addStretch();
    m_available->setMaximumHeight(120);
    m_chosen->setMaximumHeight(120);
    // Index 0 puts the lists above whatever the base class has already placed in the grid column.
    gridColumn()->insertLayout(0, lists);
    m_sum = placeKinds(controlRow(), this);
    // Buttons and double clicks share the slots. A double click makes its row current and selected
    // first, so moveSelected() finds the row that was clicked.
    connect(add, &QToolButton::clicked, this, &TfrmFenxiGzhb::addItems);
    connect(back, &QToolButton::clicked, this, &TfrmFenxiGzhb::removeItems);
    connect(m_available, &QTreeWidget::itemDoubleClicked, this, &TfrmFenxiGzhb::addItems);
    connect(m_chosen, &QTreeWidget::itemDoubleClicked, this, &TfrmFenxiGzhb::removeItems);
}

QStringList TfrmFenxiGzhb::chosenSets() const
{
    QStringList sets;
    for (int i = 0; i < m_chosen->topLevelItemCount(); ++i)
        sets << m_chosen->topLevelItem(i)->text(0);
    return sets;
}

void TfrmFenxiGzhb::addItems()
{
    moveSelected(m_available, m_chosen);
}

void TfrmFenxiGzhb::removeItems()
{
    moveSelected(m_chosen, m_available);
}

// ------------------------------------------------------------ TfrmfenxiGzhbUn

GroupStatMember TfrmfenxiGzhbUn::describe(ShellContext &ctx, TfrmfenxiGzhbUn *self)
{
    // `ctx` is captured by reference in the callbacks and has to outlive the window. As in the
    // other window, `self` is not yet constructed here and may be used only once the callbacks
    // run.
    GroupStatMember m = mergedMember(u"不同工资项目帐套合并统计"_s);
    // The pages read this table instead of the salary member's own source; prepare fills it anew
    // for each run.
    m.source = u"工资汇总表"_s;
    m.checks = [self] {
        // prepare names the amount after items.first(), which needs at least one row.
        if (self->m_list->topLevelItemCount() == 0) {
            refuseStatRun(u"请先选择要统计的工资项目！"_s, self->m_sets);
            return false;
        }
        return true;
    };
    // getData: the operator's rows refilled for the listed items before any page runs.
    m.prepare = [self, &ctx]() -> std::optional<GroupStatMember::Part> {
        QList<MergedItem> items;
        for (int i = 0; i < self->m_list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = self->m_list->topLevelItem(i);
            // The item number is read from the data addItem() stored under UserRole in column 2,
            // not from that column's text, which holds the full column name.
            items.append({row->text(0), row->text(1), row->data(2, Qt::UserRole).toInt()});
        }
        const auto [from, to] = self->runningRange();
        const QString opr = ctx.dm.op.oprName;
        // Must come before the Part is returned, since the pages then read the filled rows.
        // Filling and filtering use the same `opr` value, so the condition selects just the rows
        // written under that operator.
        fillMergedRows(ctx.dm.db(), opr, items, from, to);
        const Kind kind = self->m_sum->isChecked() ? Kind::Sum : Kind::Average;
        // One aggregate covers all listed items, as their amounts share the column 金额. If 基本工资 is
        // listed first and 底薪 second, both go into a single column titled 基本工资.
        return GroupStatMember::Part{u"[opr]=?"_s, {opr}, {StatAggregate{u"金额"_s, items.first().item, kind}}};
    };
    m.onShow = [self, &ctx] {
        self->m_list->clear();
        self->m_items->clear();
        fillSalarySets(ctx.dm.db(), self->m_sets);
    };
    return m;
}

TfrmfenxiGzhbUn::TfrmfenxiGzhbUn(ShellContext &ctx, QWidget *parent)
    : GroupStatForm(ctx, describe(ctx, this), parent)
    , m_sets(new QComboBox(this))
    , m_items(new QComboBox(this))
    , m_list(listView(this, "ListView1", {u"工资帐套"_s, u"工资项目"_s, u"gzid"_s}))
{
    setObjectName(u"frmfenxiGzhbUn"_s);
    labelMergedRange(range());
    m_sets->setObjectName(u"ComboBox5"_s);
    m_items->setObjectName(u"ComboBox6"_s);
    m_list->setColumnWidth(0, 80);
    m_list->setColumnWidth(1, 80);
    // Hidden from the user but needed: its UserRole data carries the item number that prepare
    // hands to fillMergedRows().
    m_list->setColumnHidden(2, true);
    auto *left = new QVBoxLayout;
    auto *setLabel = new QLabel(u"工资帐套："_s, this);
    setLabel->setObjectName(u"Label1"_s);
    auto *itemLabel = new QLabel(u"工资项目："_s, this);
    itemLabel->setObjectName(u"Label2"_s);
    QToolButton *add = button(this, "SpeedButton2", u"↓添加"_s);
    QToolButton *remove = button(this, "SpeedButton3", u"↑删除"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    for (QWidget *w : {static_cast<QWidget *>(setLabel), static_cast<QWidget *>(m_sets), static_cast<QWidget *>(itemLabel),
                       static_cast<QWidget *>(m_items)})
        left->addWidget(w);
    left->addLayout(buttons);
    left->addWidget(m_list, 1);
    auto *leftPane = new QWidget(this);
    leftPane->setLayout(left);
    leftPane->setMaximumWidth(200);
    controlRow()->insertWidget(0, leftPane);
    m_sum = placeKinds(controlRow(), this);
    // `activated` fires on a user's choice and not on changes made in code, so the
    // setCurrentIndex(-1) in addItem() does not start chooseSet() with an empty set name.
    connect(m_sets, &QComboBox::activated, this, [this] { chooseSet(); });
    connect(add, &QToolButton::clicked, this, &TfrmfenxiGzhbUn::addItem);
    connect(remove, &QToolButton::clicked, this, &TfrmfenxiGzhbUn::removeItem);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &TfrmfenxiGzhbUn::removeItem);
}

void TfrmfenxiGzhbUn::chooseSet()
{
    // The items depend on the set, so the second box is refilled for each set chosen; the focus
    // then moves on to it as the next step.
    fillSalaryItems(m_ctx.dm.db(), m_sets->currentText(), m_items);
    m_items->setFocus();
}

void TfrmfenxiGzhbUn::addItem()
{
    if (!choicesMade({{m_sets, u"请选择工资帐套！"_s}, {m_items, u"请选择工资项目！"_s}}))
        return;
    std::optional<StatAggregate> item;
    try {
        // Kind::Sum is only a filler here: the caption and the column are used, while the choice
        // between total and average is read in prepare at run time.
        item = salaryItemAggregate(m_ctx.dm.db(), m_sets->currentText(), m_items->currentText(), Kind::Sum);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取工资项目失败，没有加入任何项目。"_s);
        return;
    }
    if (!item) {
        refuseStatRun(u"请选择工资项目！"_s, m_items);
        return;
    }
    auto *row = new QTreeWidgetItem(QStringList{m_sets->currentText(), item->caption, item->column});
    // Drops the two-character prefix of the column name and keeps the number: "xx12" is stored as
    // 12. toInt() gives 0 if the rest is no number.
    row->setData(2, Qt::UserRole, item->column.mid(2).toInt());
    m_list->addTopLevelItem(row);
    // The items belong to the set just used, so they go together with its selection. The next row
    // starts with choosing a set again, even if it is the same one.
    m_items->clear();
    m_sets->setCurrentIndex(-1);
    m_sets->setFocus();
}

void TfrmfenxiGzhbUn::removeItem()
{
    QTreeWidgetItem *item = m_list->currentItem();
    if (item && item->isSelected())
        delete item;
}
