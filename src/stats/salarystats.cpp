/*
 * Sets up the salary statistics that group [工资管理] by employee, department, month and the like.
 * salaryStatMember() gives both forms the same pages, and each describe() adds its own checks,
 * filter and title. TfrmFenxiGz fixes the aggregates of all items when a set is chosen and reuses
 * them at each run; TfrmfenxiGzXm lists only captions and looks up its one item at the run. Both
 * refill the sets at every show through fillSalarySets(), so a set must be chosen again first.
 */
#include "salarystats.h"

#include "statcontrols.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/dberror.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

using Kind = StatAggregate::Kind;


} // namespace

GroupStatMember salaryStatMember(const QString &caption)
{
    GroupStatMember m;
    m.frame.caption = caption;
    m.frame.printHeader = caption;
    m.frame.runButton = true;
    m.source = u"工资管理"_s;
    const QList<std::pair<const char *, const char *>> pages = {
        {"按编号统计", "员工编号"}, {"按姓名统计", "员工姓名"}, {"按部门统计", "所属部门"}, {"按月份统计", "所属月份"},
        {"按职称统计", "职称"},     {"按职务统计", "职务"},     {"按工种统计", "工种"},     {"按等级统计", "等级"},
    };
    for (const auto &[page, column] : pages) {
        const QString c = QString::fromUtf8(column);
        // The third value is true unless the page groups by 员工编号 or 员工姓名; the test reads the
        // column, not the page's title.
        m.pages.append({QString::fromUtf8(page), {c}, c != u"员工编号"_s && c != u"员工姓名"_s});
    }
    // No fixed column here: the grouping is left to the fields picked from pickerFields.
    m.pages.append({u"自定义组合统计"_s, {}, true});
    m.pickerFields = salaryGroupingColumns();
    m.grid.groupingColumns = salaryGroupingColumns();
    return m;
}

// ---------------------------------------------------------------- TfrmFenxiGz

GroupStatMember TfrmFenxiGz::describe(TfrmFenxiGz *self)
{
    // The form is not constructed yet when this runs, so nothing but the lambdas may read its
    // members.
    GroupStatMember m = salaryStatMember(u"工资汇总统计"_s);
    m.checks = [self] {
        // An index alone is not enough: m_chosenSet is filled by chooseSet(), which also loads
        // m_items, so an empty text means that no aggregates were read since the form was shown.
        if (self->m_sets->currentIndex() < 0 || self->m_chosenSet->text().isEmpty()) {
            refuseStatRun(u"请先选择工资帐套！"_s, self->m_sets);
            return false;
        }
        return true;
    };
    m.prepare = [self] {
        // The filter uses the set stored by chooseSet(), the one m_items was read for, so columns
        // and filter agree.
        return std::optional<GroupStatMember::Part>(
            GroupStatMember::Part{u"[工资帐套]=?"_s, {self->m_chosenSet->text()}, self->m_items});
    };
    m.title = [self](const QString &from, const QString &to) {
        // For 工资汇总 from 2024-01 to 2024-03 the title is "2024-01至2024-03工资汇总统计".
        return from + u"至"_s + to + self->m_type->text() + u"统计"_s;
    };
    m.onShow = [self] {
        self->m_chosenSet->clear();
        fillSalarySets(self->m_ctx.dm.db(), self->m_sets);
    };
    return m;
}

TfrmFenxiGz::TfrmFenxiGz(ShellContext &ctx, QWidget *parent)
    : GroupStatForm(ctx, describe(this), parent)
    , m_type(namedLabel(this, "Label2", u"工资汇总"_s))
    , m_chosenSet(namedLabel(this, "Label4", {}))
    , m_sets(dropDownList(this, "ComboBox5"))
{
    setObjectName(u"frmFenxiGz"_s);
    // Hidden, since the label only stores the chosen set's name.
    m_chosenSet->hide();
    QHBoxLayout *row = controlRow();
    int at = 0;
    for (QWidget *w : {static_cast<QWidget *>(namedLabel(this, "Label1", u"统计类型："_s)), static_cast<QWidget *>(m_type),
                       static_cast<QWidget *>(namedLabel(this, "Label3", u"工资帐套："_s)), static_cast<QWidget *>(m_sets)})
        row->insertWidget(at++, w);
    QFont bold = m_type->font();
    bold.setBold(true);
    m_type->setFont(bold);
    m_type->setStyleSheet(u"color: red"_s);
    connect(m_sets, &QComboBox::activated, this, [this] { chooseSet(); });
}

void TfrmFenxiGz::chooseSet()
{
    const QString set = m_sets->currentText();
    m_chosenSet->setText(set);
    // Emptied before the read, so a failure leaves no columns of the previous set.
    m_items.clear();
    const QString type = m_type->text();
    try {
        // The type is read here and not at the run: Label2 must hold its text before the set is
        // chosen, and a text other than these two leaves m_items empty.
        if (type == u"工资汇总"_s)
            m_items = salarySetAggregates(m_ctx.dm.db(), set, Kind::Sum);
        else if (type == u"平均工资"_s)
            m_items = salarySetAggregates(m_ctx.dm.db(), set, Kind::Average);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取工资帐套【%1】的工资项目失败，列表是空的。"_s.arg(set));
    }
    closeResult();
}

// -------------------------------------------------------------- TfrmfenxiGzXm

GroupStatMember TfrmfenxiGzXm::describe(TfrmfenxiGzXm *self)
{
    GroupStatMember m = salaryStatMember(u"工资项目统计"_s);
    m.grid.extraWidth = 35;
    m.checks = [self] {
        return choicesMade({{self->m_sets, u"请先选择工资帐套！"_s},
                            {self->m_items, u"请选择工资项目！"_s},
                            {self->m_kinds, u"请选择统计类型！"_s}});
    };
    m.prepare = [self]() -> std::optional<GroupStatMember::Part> {
        const QString set = self->m_sets->currentText();
        // Every text but 平均统计 means a sum.
        const Kind kind = self->m_kinds->currentText() == u"平均统计"_s ? Kind::Average : Kind::Sum;
        // The item's number is read now: a renumbered item counts from the next run.
        const auto item = salaryItemAggregate(self->m_ctx.dm.db(), set, self->m_items->currentText(), kind);
        if (!item) {
            refuseStatRun(u"请选择工资项目！"_s, self->m_items);
            return std::nullopt;
        }
        return GroupStatMember::Part{u"[工资帐套]=?"_s, {set}, {*item}};
    };
    m.title = [self](const QString &from, const QString &to) {
        return from + u"至"_s + to + u" "_s + self->m_items->currentText() + u" "_s + self->m_kinds->currentText();
    };
    m.onShow = [self] {
        fillSalarySets(self->m_ctx.dm.db(), self->m_sets);
        self->m_items->setCurrentIndex(-1);
        // The kinds are a fixed list and stay; only the selection goes, so each showing starts
        // with no choice made.
        self->m_kinds->setCurrentIndex(-1);
    };
    return m;
}

TfrmfenxiGzXm::TfrmfenxiGzXm(ShellContext &ctx, QWidget *parent)
    : GroupStatForm(ctx, describe(this), parent)
    , m_sets(dropDownList(this, "ComboBox5"))
    , m_items(dropDownList(this, "ComboBox6"))
    , m_kinds(dropDownList(this, "ComboBox7"))
{
    setObjectName(u"frmfenxiGzXm"_s);
    m_kinds->addItems({u"汇总统计"_s, u"平均统计"_s});
    // Without this the first kind, a sum, would count as chosen as soon as the list is filled.
    m_kinds->setCurrentIndex(-1);
    QHBoxLayout *row = controlRow();
    int at = 0;
    for (QWidget *w : {static_cast<QWidget *>(namedLabel(this, "Label3", u"工资帐套："_s)), static_cast<QWidget *>(m_sets),
                       static_cast<QWidget *>(namedLabel(this, "Label2", u"工资项目："_s)), static_cast<QWidget *>(m_items),
                       static_cast<QWidget *>(namedLabel(this, "Label4", u"统计类型："_s)), static_cast<QWidget *>(m_kinds)})
        row->insertWidget(at++, w);
    connect(m_sets, &QComboBox::activated, this, [this] { chooseSet(); });
    // Leads the user on from the item to the kind, as chooseSet() does from the set to the item.
    connect(m_items, &QComboBox::activated, this, [this] { m_kinds->setFocus(); });
}

void TfrmfenxiGzXm::chooseSet()
{
    m_items->clear();
    try {
        // Only the captions are kept; prepare asks again for the item with the chosen kind.
        for (const StatAggregate &item : salarySetAggregates(m_ctx.dm.db(), m_sets->currentText(), Kind::Sum))
            m_items->addItem(item.caption);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取工资帐套【%1】的工资项目失败，列表是空的。"_s.arg(m_sets->currentText()));
    }
    m_items->setCurrentIndex(-1);
    closeResult();
    m_items->setFocus();
}

void fillSalarySets(Db &db, QComboBox *sets)
{
    sets->clear();
    try {
        // The names are read in full before the first is added, so an error leaves the combo empty
        // rather than half filled.
        sets->addItems(salarySetNames(db));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【工资帐套】失败，列表是空的。"_s);
    }
    sets->setCurrentIndex(-1);
}
