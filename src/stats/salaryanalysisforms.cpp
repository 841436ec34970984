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

namespace {

using S = QString;

const QString kMoney = S("￥,0.00;-￥,0.00");
const int kMonthColour = 13106424;

// Label3 "工资帐套：" ComboBox5, Label2 `itemCaption` ComboBox6 before the range.
void placeCombos(QHBoxLayout *row, QWidget *parent, QComboBox *sets, const QString &itemCaption, QComboBox *items)
{
    int at = 0;
    for (QWidget *w : {static_cast<QWidget *>(namedLabel(parent, "Label3", S("工资帐套："))), static_cast<QWidget *>(sets),
                       static_cast<QWidget *>(namedLabel(parent, "Label2", itemCaption)), static_cast<QWidget *>(items)})
        row->insertWidget(at++, w);
}

// One bar per row: the label field's text and the value field's number (0 when empty).
void drawBars(const RecordSet &rows, StatChart *chart, const QString &labelField, const QString &valueField)
{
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
    try {
        for (const StatAggregate &item : salarySetAggregates(db, set, StatAggregate::Kind::Sum))
            items->addItem(item.caption);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
    items->setCurrentIndex(-1);
}

// ------------------------------------------------------------ SetItemStatForm

SetItemStatForm::SetItemStatForm(ShellContext &ctx, GroupStatMember member, const QString &itemLabel, QWidget *parent)
    : GroupStatForm(ctx, std::move(member), parent)
    , m_sets(dropDownList(this, "ComboBox5"))
    , m_items(dropDownList(this, "ComboBox6"))
{
    placeCombos(controlRow(), this, m_sets, itemLabel, m_items);
    connect(m_sets, &QComboBox::activated, this, [this] { chooseSet(); });
}

void SetItemStatForm::chooseSet()
{
    fillSalaryItems(m_ctx.dm.db(), m_sets->currentText(), m_items);
    closeResult();
    m_items->setFocus();
}

void SetItemStatForm::listSets()
{
    fillSalarySets(m_ctx.dm.db(), m_sets);
    m_items->setCurrentIndex(-1);
}

// -------------------------------------------------------------- TfrmfenxiGzGc

GroupStatMember TfrmfenxiGzGc::describe(ShellContext &ctx, TfrmfenxiGzGc *self)
{
    GroupStatMember m;
    m.frame = frameOf(ctx, S("工资构成分析"));
    m.source = S("工资管理");
    m.sideChart = S("工资构成图");
    m.titleSort = false;
    m.print = GroupStatMember::Print::ReportGrid;
    m.checks = [self] {
        return choicesMade({{self->m_sets, S("请先选择工资帐套！")}, {self->m_items, S("请选择占百分比工资项目！")}});
    };
    m.statement = [self, &ctx](const QString &from, const QString &to) -> std::optional<GroupStatement> {
        Db &db = ctx.dm.db();
        const QString opr = ctx.dm.op.oprName;
        const auto composition = salaryComposition(db, self->m_sets->currentText(), self->m_items->currentText(), from, to);
        if (!composition) {
            refuseStatRun(S("请选择占百分比工资项目！"), self->m_items);
            return std::nullopt;
        }
        if (composition->baseIsZero) {
            compositionTable().replace(db, opr, {});
            self->closeResult();
            prompt().message(S("错误！占百分比工资项目为0！"), S("提示"), Prompt::Icon::Exclamation);
            return std::nullopt;
        }
        QList<QVariantList> rows;
        for (const CompositionRow &r : composition->rows)
            rows.append({r.item, r.total, r.percent});
        compositionTable().replace(db, opr, rows);
        return compositionStatement(opr);
    };
    m.columns = [](const GroupStatement &) {
        return QList<GridColumn>{GridColumn{.field = S("工资项目"), .title = S("工资项目"), .width = 200, .color = plainBackground()},
                                 GridColumn{.field = S("总额"), .title = S("总额"), .width = 150},
                                 GridColumn{.field = S("占百分比"), .title = S("占百分比％"), .width = 100}};
    };
    m.afterRun = [](const RecordSet &rows, StatChart *chart) {
        drawBars(rows, chart, S("工资项目"), S("总额"));
        if (QChart *c = chart->builtChart()) {
            c->setPlotAreaBackgroundBrush(Qt::white);
            c->setPlotAreaBackgroundVisible(true);
        }
    };
    m.title = [](const QString &from, const QString &to) { return from + S("至") + to + S(" 工资构成分析"); };
    m.onShow = [self] { self->listSets(); };
    return m;
}

TfrmfenxiGzGc::TfrmfenxiGzGc(ShellContext &ctx, QWidget *parent)
    : SetItemStatForm(ctx, describe(ctx, this), S("占百分比工资项目："), parent)
{
    setObjectName(S("frmfenxiGzGc"));
}

// -------------------------------------------------------------- TfrmfenxiGzZz

GroupStatMember TfrmfenxiGzZz::describe(ShellContext &ctx, TfrmfenxiGzZz *self)
{
    GroupStatMember m;
    m.frame = frameOf(ctx, S("工资增长分析"));
    m.source = S("工资管理");
    m.sideChart = S("工资项目增长分析图");
    m.print = GroupStatMember::Print::ReportGrid;
    m.checks = [self] {
        return choicesMade({{self->m_sets, S("请先选择工资帐套！")}, {self->m_items, S("请选择要分析增长的工资项目！")}});
    };
    m.statement = [self, &ctx](const QString &from, const QString &to) -> std::optional<GroupStatement> {
        const QString set = self->m_sets->currentText();
        const auto item = salaryItemAggregate(ctx.dm.db(), set, self->m_items->currentText(), StatAggregate::Kind::Sum);
        if (!item) {
            refuseStatRun(S("请选择要分析增长的工资项目！"), self->m_items);
            return std::nullopt;
        }
        return salaryGrowthStatement(*item, set, from, to);
    };
    m.columns = [](const GroupStatement &st) {
        return QList<GridColumn>{
            GridColumn{.field = S("所属月份"), .title = S("所属月份"), .width = 100, .footer = GridColumn::Footer::Text,
                       .footerText = S("合计"), .color = winColor(kMonthColour)},
            GridColumn{.field = S("工资项目"), .title = st.captions.value(1), .width = 120, .format = kMoney,
                       .footer = GridColumn::Footer::Sum, .textColor = Qt::blue, .bold = true},
            GridColumn{.field = S("人数"), .title = S("人数"), .width = 60, .footer = GridColumn::Footer::Sum}};
    };
    m.afterRun = [](const RecordSet &rows, StatChart *chart) { drawBars(rows, chart, S("所属月份"), S("工资项目")); };
    // The item of the shown result: the title is fixed when the run succeeds.
    m.title = [self](const QString &from, const QString &to) {
        return from + S("至") + to + S(" ") + self->m_items->currentText() + S(" 增长分析");
    };
    m.onShow = [self] { self->listSets(); };
    return m;
}

TfrmfenxiGzZz::TfrmfenxiGzZz(ShellContext &ctx, QWidget *parent)
    : SetItemStatForm(ctx, describe(ctx, this), S("选择分析工资项目："), parent)
{
    setObjectName(S("frmfenxiGzZz"));
}
