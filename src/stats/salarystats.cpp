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

namespace {

using S = QString;
using Kind = StatAggregate::Kind;


} // namespace

GroupStatMember salaryStatMember(const QString &caption)
{
    GroupStatMember m;
    m.frame.caption = caption;
    m.frame.printHeader = caption;
    m.frame.runButton = true;
    m.source = S("工资管理");
    const QList<std::pair<const char *, const char *>> pages = {
        {"按编号统计", "员工编号"}, {"按姓名统计", "员工姓名"}, {"按部门统计", "所属部门"}, {"按月份统计", "所属月份"},
        {"按职称统计", "职称"},     {"按职务统计", "职务"},     {"按工种统计", "工种"},     {"按等级统计", "等级"},
    };
    for (const auto &[page, column] : pages) {
        const QString c = S::fromUtf8(column);
        m.pages.append({S::fromUtf8(page), {c}, c != S("员工编号") && c != S("员工姓名")});
    }
    m.pages.append({S("自定义组合统计"), {}, true});
    m.pickerFields = salaryGroupingColumns();
    m.grid.groupingColumns = salaryGroupingColumns();
    return m;
}

// ---------------------------------------------------------------- TfrmFenxiGz

GroupStatMember TfrmFenxiGz::describe(TfrmFenxiGz *self)
{
    GroupStatMember m = salaryStatMember(S("工资汇总统计"));
    m.checks = [self] {
        if (self->m_sets->currentIndex() < 0 || self->m_chosenSet->text().isEmpty()) {
            refuseStatRun(S("请先选择工资帐套！"), self->m_sets);
            return false;
        }
        return true;
    };
    m.prepare = [self] {
        return std::optional<GroupStatMember::Part>(
            GroupStatMember::Part{S("[工资帐套]=?"), {self->m_chosenSet->text()}, self->m_items});
    };
    m.title = [self](const QString &from, const QString &to) {
        return from + S("至") + to + self->m_type->text() + S("统计");
    };
    m.onShow = [self] {
        self->m_chosenSet->clear();
        fillSalarySets(self->m_ctx.dm.db(), self->m_sets);
    };
    return m;
}

TfrmFenxiGz::TfrmFenxiGz(ShellContext &ctx, QWidget *parent)
    : GroupStatForm(ctx, describe(this), parent)
    , m_type(namedLabel(this, "Label2", S("工资汇总")))
    , m_chosenSet(namedLabel(this, "Label4", {}))
    , m_sets(dropDownList(this, "ComboBox5"))
{
    setObjectName(S("frmFenxiGz"));
    m_chosenSet->hide();
    QHBoxLayout *row = controlRow();
    int at = 0;
    for (QWidget *w : {static_cast<QWidget *>(namedLabel(this, "Label1", S("统计类型："))), static_cast<QWidget *>(m_type),
                       static_cast<QWidget *>(namedLabel(this, "Label3", S("工资帐套："))), static_cast<QWidget *>(m_sets)})
        row->insertWidget(at++, w);
    QFont bold = m_type->font();
    bold.setBold(true);
    m_type->setFont(bold);
    m_type->setStyleSheet(S("color: red"));
    connect(m_sets, &QComboBox::activated, this, [this] { chooseSet(); });
}

void TfrmFenxiGz::chooseSet()
{
    const QString set = m_sets->currentText();
    m_chosenSet->setText(set);
    m_items.clear();
    const QString type = m_type->text();
    try {
        if (type == S("工资汇总"))
            m_items = salarySetAggregates(m_ctx.dm.db(), set, Kind::Sum);
        else if (type == S("平均工资"))
            m_items = salarySetAggregates(m_ctx.dm.db(), set, Kind::Average);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
    closeResult();
}

// -------------------------------------------------------------- TfrmfenxiGzXm

GroupStatMember TfrmfenxiGzXm::describe(TfrmfenxiGzXm *self)
{
    GroupStatMember m = salaryStatMember(S("工资项目统计"));
    m.grid.extraWidth = 35;
    m.checks = [self] {
        return choicesMade({{self->m_sets, S("请先选择工资帐套！")},
                            {self->m_items, S("请选择工资项目！")},
                            {self->m_kinds, S("请选择统计类型！")}});
    };
    m.prepare = [self]() -> std::optional<GroupStatMember::Part> {
        const QString set = self->m_sets->currentText();
        const Kind kind = self->m_kinds->currentText() == S("平均统计") ? Kind::Average : Kind::Sum;
        // The item's number is read now: a renumbered item counts from the next run.
        const auto item = salaryItemAggregate(self->m_ctx.dm.db(), set, self->m_items->currentText(), kind);
        if (!item) {
            refuseStatRun(S("请选择工资项目！"), self->m_items);
            return std::nullopt;
        }
        return GroupStatMember::Part{S("[工资帐套]=?"), {set}, {*item}};
    };
    m.title = [self](const QString &from, const QString &to) {
        return from + S("至") + to + S(" ") + self->m_items->currentText() + S(" ") + self->m_kinds->currentText();
    };
    m.onShow = [self] {
        fillSalarySets(self->m_ctx.dm.db(), self->m_sets);
        self->m_items->setCurrentIndex(-1);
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
    setObjectName(S("frmfenxiGzXm"));
    m_kinds->addItems({S("汇总统计"), S("平均统计")});
    m_kinds->setCurrentIndex(-1);
    QHBoxLayout *row = controlRow();
    int at = 0;
    for (QWidget *w : {static_cast<QWidget *>(namedLabel(this, "Label3", S("工资帐套："))), static_cast<QWidget *>(m_sets),
                       static_cast<QWidget *>(namedLabel(this, "Label2", S("工资项目："))), static_cast<QWidget *>(m_items),
                       static_cast<QWidget *>(namedLabel(this, "Label4", S("统计类型："))), static_cast<QWidget *>(m_kinds)})
        row->insertWidget(at++, w);
    connect(m_sets, &QComboBox::activated, this, [this] { chooseSet(); });
    connect(m_items, &QComboBox::activated, this, [this] { m_kinds->setFocus(); });
}

void TfrmfenxiGzXm::chooseSet()
{
    m_items->clear();
    try {
        for (const StatAggregate &item : salarySetAggregates(m_ctx.dm.db(), m_sets->currentText(), Kind::Sum))
            m_items->addItem(item.caption);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
    m_items->setCurrentIndex(-1);
    closeResult();
    m_items->setFocus();
}

void fillSalarySets(Db &db, QComboBox *sets)
{
    sets->clear();
    try {
        sets->addItems(salarySetNames(db));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
    sets->setCurrentIndex(-1);
}
