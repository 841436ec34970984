/*
 * Puts two analyses of one salary set on the grouped statistics form. Each describe() fills a
 * GroupStatMember with lambdas; the user picks a set, chooseSet() loads its items, and a run turns
 * the chosen item and the months into a statement. The composition computes its rows, writes them
 * as the operator's scratch rows and returns a statement that reads them back, whereas the growth
 * analysis returns a query on the sheets themselves. Both look the item up again by its caption at
 * the run.
 */
#include "salaryanalysisforms.h"

#include "salaryanalysis.h"
#include "salarystats.h"
#include "scratchtable.h"
#include "statcontrols.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/dberror.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QChart>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>

using namespace Qt::StringLiterals;

namespace {

const QString kMoney = u"￥,0.00;-￥,0.00"_s;
const int kMonthColour = 13106424;

// Label3 "工资帐套：" ComboBox5, Label2 `itemCaption` ComboBox6 before the range.
void placeCombos(QHBoxLayout *row, QWidget *parent, QComboBox *sets, const QString &itemCaption, QComboBox *items)
{
    // Counting up from 0 puts the four widgets in front of whatever the row already holds, in the
    // order listed. The casts give the braced list one element type, which the loop needs.
    int at = 0;
    for (QWidget *w : {static_cast<QWidget *>(namedLabel(parent, "Label3", u"工资帐套："_s)), static_cast<QWidget *>(sets),
                       static_cast<QWidget *>(namedLabel(parent, "Label2", itemCaption)), static_cast<QWidget *>(items)})
        row->insertWidget(at++, w);
}

// One bar per row: the label field's text and the value field's number (0
// when empty), written in `format` as the grid shows the value field.
void drawBars(const RecordSet &rows, StatChart *chart, const QString &labelField, const QString &valueField,
              const QString &format)
{
    chart->setValueFormat(format);
    QList<std::pair<QString, double>> bars;
    for (int r = 0; r < rows.recordCount(); ++r) {
        const QVariant v = rows.valueAt(r, valueField);
        bars.append({rows.valueAt(r, labelField).toString(), v.isNull() ? 0.0 : v.toDouble()});
    }
    chart->setPoints(bars);
}

StatFormConfig frameOf(ShellContext &ctx, const QString &caption)
{
    return StatFormConfig{.caption = caption, .printHeader = caption, .runButton = true, .oddRowColour = ctx.dm.oddRowColor};
}

// The first column keeps the grid's own background on the striped rows.
QColor plainBackground()
{
    return QPalette().color(QPalette::Base);
}

} // namespace

void fillSalaryItems(Db &db, const QString &set, QComboBox *items)
{
    items->clear();
    // The list is emptied before the query and the error ends here, so a failed read leaves no
    // items of the previous set and the caller carries on.
    try {
        for (const StatAggregate &item : salarySetAggregates(db, set, StatAggregate::Kind::Sum))
            items->addItem(item.caption);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取工资帐套【%1】的工资项目失败，列表是空的。"_s.arg(set));
    }
    // Qt selects the first entry added to an empty, non-editable combo; this undoes it, so that
    // the user has to choose.
    items->setCurrentIndex(-1);
}

// ------------------------------------------------------------ SetItemStatForm

SetItemStatForm::SetItemStatForm(ShellContext &ctx, GroupStatMember member, const QString &itemLabel, QWidget *parent)
    : GroupStatForm(ctx, std::move(member), parent)
    , m_sets(dropDownList(this, "ComboBox5"))
    , m_items(dropDownList(this, "ComboBox6"))
{
    placeCombos(controlRow(), this, m_sets, itemLabel, m_items);
    // The signal activated comes only from the user's choice, so filling or resetting the combo in
    // code does not run chooseSet().
    connect(m_sets, &QComboBox::activated, this, [this] { chooseSet(); });
}

void SetItemStatForm::chooseSet()
{
    fillSalaryItems(m_ctx.dm.db(), m_sets->currentText(), m_items);
    // The shown rows belong to the set chosen before, so they must not stay beside the new one.
    closeResult();
    m_items->setFocus();
}

void SetItemStatForm::listSets()
{
    fillSalarySets(m_ctx.dm.db(), m_sets);
    // The old entries stay in the list, merely unselected, until chooseSet() replaces them.
    m_items->setCurrentIndex(-1);
}

// -------------------------------------------------------------- TfrmfenxiGzGc

GroupStatMember TfrmfenxiGzGc::describe(ShellContext &ctx, TfrmfenxiGzGc *self)
{
    // Runs while the base class is still waiting for its arguments, so self's members do not exist
    // yet: only the lambdas may touch them, once the form is built.
    GroupStatMember m;
    m.frame = frameOf(ctx, u"工资构成分析"_s);
    m.source = u"工资管理"_s;
    m.sideChart = u"工资构成图"_s;
    m.titleSort = false;
    m.print = GroupStatMember::Print::ReportGrid;
    m.checks = [self] {
        return choicesMade({{self->m_sets, u"请先选择工资帐套！"_s}, {self->m_items, u"请选择占百分比工资项目！"_s}});
    };
    m.statement = [self, &ctx](const QString &from, const QString &to) -> std::optional<GroupStatement> {
        Db &db = ctx.dm.db();
        const QString opr = ctx.dm.op.oprName;
        const auto composition = salaryComposition(db, self->m_sets->currentText(), self->m_items->currentText(), from, to);
        if (!composition) {
            // No composition means that the set has no item of that caption, for instance because
            // it was renamed after the list was filled.
            refuseStatRun(u"请选择占百分比工资项目！"_s, self->m_items);
            return std::nullopt;
        }
        if (composition->baseIsZero) {
            // The old rows and the old result go before the message, so no shares of an earlier
            // base stay in view.
            compositionTable().replace(db, opr, {});
            self->closeResult();
            prompt().message(u"错误！占百分比工资项目为0！"_s, u"提示"_s, Prompt::Icon::Exclamation);
            return std::nullopt;
        }
        QList<QVariantList> rows;
        for (const CompositionRow &r : composition->rows)
            rows.append({r.item, r.total, r.percent});
        // The rows must be written before the statement is returned, since it reads them from the
        // table. Each row's values follow compositionTable()'s columns, and the order of the rows
        // here is the order shown.
        compositionTable().replace(db, opr, rows);
        return compositionStatement(opr);
    };
    m.columns = [](const GroupStatement &) {
        return QList<GridColumn>{GridColumn{.field = u"工资项目"_s, .title = u"工资项目"_s, .width = 200, .color = plainBackground()},
                                 GridColumn{.field = u"总额"_s, .title = u"总额"_s, .width = 150, .amount = true},
                                 GridColumn{.field = u"占百分比"_s, .title = u"占百分比％"_s, .width = 100}};
    };
    m.afterRun = [](const RecordSet &rows, StatChart *chart) {
        drawBars(rows, chart, u"工资项目"_s, u"总额"_s, kStatAmountFormat);
        // There may be no chart yet, hence the test. Qt does not paint a plot area's background
        // until it is made visible, so the brush alone would change nothing.
        if (QChart *c = chart->builtChart()) {
            c->setPlotAreaBackgroundBrush(Qt::white);
            c->setPlotAreaBackgroundVisible(true);
        }
    };
    m.title = [](const QString &from, const QString &to) { return from + u"至"_s + to + u" 工资构成分析"_s; };
    m.onShow = [self] { self->listSets(); };
    return m;
}

TfrmfenxiGzGc::TfrmfenxiGzGc(ShellContext &ctx, QWidget *parent)
    : SetItemStatForm(ctx, describe(ctx, this), u"占百分比工资项目："_s, parent)
{
    setObjectName(u"frmfenxiGzGc"_s);
}

// -------------------------------------------------------------- TfrmfenxiGzZz

GroupStatMember TfrmfenxiGzZz::describe(ShellContext &ctx, TfrmfenxiGzZz *self)
{
    GroupStatMember m;
    m.frame = frameOf(ctx, u"工资增长分析"_s);
    m.source = u"工资管理"_s;
    m.sideChart = u"工资项目增长分析图"_s;
    m.print = GroupStatMember::Print::ReportGrid;
    m.checks = [self] {
        return choicesMade({{self->m_sets, u"请先选择工资帐套！"_s}, {self->m_items, u"请选择要分析增长的工资项目！"_s}});
    };
    m.statement = [self, &ctx](const QString &from, const QString &to) -> std::optional<GroupStatement> {
        const QString set = self->m_sets->currentText();
        const auto item = salaryItemAggregate(ctx.dm.db(), set, self->m_items->currentText(), StatAggregate::Kind::Sum);
        if (!item) {
            refuseStatRun(u"请选择要分析增长的工资项目！"_s, self->m_items);
            return std::nullopt;
        }
        return salaryGrowthStatement(*item, set, from, to);
    };
    // Field names must equal those of the statement; captions.value(1) is the chosen item's own
    // caption, at the same index as the fixed field 工资项目.
    m.columns = [](const GroupStatement &st) {
        return QList<GridColumn>{
            GridColumn{.field = u"所属月份"_s, .title = u"所属月份"_s, .width = 100, .footer = GridColumn::Footer::Text,
                       .footerText = u"合计"_s, .color = winColor(kMonthColour)},
            GridColumn{.field = u"工资项目"_s, .title = st.captions.value(1), .width = 120, .format = kMoney,
                       .footer = GridColumn::Footer::Sum, .textColor = Qt::blue, .bold = true},
            GridColumn{.field = u"人数"_s, .title = u"人数"_s, .width = 60, .footer = GridColumn::Footer::Sum}};
    };
    m.afterRun = [](const RecordSet &rows, StatChart *chart) {
        drawBars(rows, chart, u"所属月份"_s, u"工资项目"_s, kMoney);
    };
    // The item of the shown result: the title is fixed when the run succeeds.
    m.title = [self](const QString &from, const QString &to) {
        // With 基本工资 from 2024-01 to 2024-06 the title reads "2024-01至2024-06 基本工资 增长分析".
        return from + u"至"_s + to + u" "_s + self->m_items->currentText() + u" 增长分析"_s;
    };
    m.onShow = [self] { self->listSets(); };
    return m;
}

TfrmfenxiGzZz::TfrmfenxiGzZz(ShellContext &ctx, QWidget *parent)
    : SetItemStatForm(ctx, describe(ctx, this), u"选择分析工资项目："_s, parent)
{
    setObjectName(u"frmfenxiGzZz"_s);
}
