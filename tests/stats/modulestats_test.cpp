// The field statistics of the affairs modules on both engines: the grouping
// rows cell by cell, the windows' trees, grid, footer and chart points, the
// cross-tab and picker items, the template print and a failed run.
#include "modulestats_fixture.h"

#include "support/previewcapture.h"

#include "platform/report/templatefile.h"
#include "stats/crosstabform.h"
#include "stats/crosstabpicker.h"

#include <QComboBox>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

KORVAN_ENGINES(ModuleStats);

// Null is the last group on both engines and gets no chart point; the empty
// text is a group of its own with an empty label.
TEST_P(ModuleStats, TheGroupingListsValuesDescendingWithNullLast)
{
    addContracts();
    const FieldStatResult result =
        runFieldStat(db(), fieldStatStatement(FieldStatQuery{.table = u"合同管理"_s, .field = u"合同名称"_s}, db().dialect()));
    ASSERT_EQ(result.rows.size(), 5);
    const QList<QVariantList> expected = {{u"P"_s, 1}, {u"M"_s, 4}, {u"K"_s, 2}, {u""_s, 1}, {QVariant(), 1}};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(result.rows.at(r).at(0).isNull(), expected.at(r).at(0).isNull()) << r;
        EXPECT_EQ(result.rows.at(r).at(0).toString(), expected.at(r).at(0).toString()) << r;
        EXPECT_EQ(result.rows.at(r).at(1).toInt(), expected.at(r).at(1).toInt()) << r;
    }
    const auto points = fieldStatPoints(result);
    QStringList pointLabels;
    for (const auto &p : points)
        pointLabels << p.first;
    EXPECT_EQ(pointLabels, (QStringList{u"P"_s, u"M"_s, u"K"_s, QString()}));

    auto *form = open("TfrmfenxiHetong");
    click(form, u"合同名称"_s);
    EXPECT_EQ(rows(form), (QStringList{u"P|1"_s, u"M|4"_s, u"K|2"_s, u"|1"_s, u"|1"_s}));
    EXPECT_EQ(footer(form), (QStringList{u"合计"_s, u"9"_s}));
    EXPECT_EQ(form->grid()->columnTitle(1), u"合同名称"_s);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(labels(form->chart(i)), (QStringList{u"P"_s, u"M"_s, u"K"_s, QString()}));
    EXPECT_TRUE(prompts.shown().isEmpty());
}

// The training statistic sums the fees beside the count; grouped by the fee
// itself, the values stay in column 0 and the sums under 培训费用.
TEST_P(ModuleStats, TrainingCountsAndSumsTheFees)
{
    addTraining("安全", 450);
    addTraining("质量", 300);
    addTraining("质量", 300);
    auto *form = open("TfrmFenxiPx");
    click(form, u"培训课程"_s);
    EXPECT_EQ(form->grid()->columnTitle(2), u"人数"_s);
    EXPECT_EQ(form->grid()->columnTitle(3), u"培训费用"_s);
    ASSERT_EQ(form->lastResult().rows.size(), 2);
    EXPECT_EQ(form->lastResult().rows.at(0).at(0).toString(), u"质量"_s);
    EXPECT_EQ(form->lastResult().rows.at(0).at(2).toDouble(), 600.0);
    EXPECT_EQ(footer(form).mid(0, 2), (QStringList{u"合计"_s, u"3"_s}));
    EXPECT_EQ(form->grid()->footerText(3).toDouble(), 1050.0);

    click(form, u"培训费用"_s);
    const FieldStatResult &r = form->lastResult();
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows.at(0).at(0).toDouble(), 450.0);
    EXPECT_EQ(r.rows.at(0).at(1).toInt(), 1);
    EXPECT_EQ(r.rows.at(0).at(2).toDouble(), 450.0);
    EXPECT_EQ(r.rows.at(1).at(0).toDouble(), 300.0);
    EXPECT_EQ(r.rows.at(1).at(1).toInt(), 2);
    EXPECT_EQ(r.rows.at(1).at(2).toDouble(), 600.0);
    EXPECT_EQ(form->grid()->columnTitle(1), u"培训费用"_s);
    EXPECT_EQ(form->grid()->cellText(0, 1).toDouble(), 450.0);
    EXPECT_EQ(form->grid()->cellText(1, 3).toDouble(), 600.0);
    EXPECT_EQ(labels(form->chart(0)), (QStringList{u"450"_s, u"300"_s}));
    EXPECT_EQ(form->chart(0)->points().at(1).value, 2.0);
}

// The trees of the members: the contract tree in full, the insurance cross-tab
// items alternating; a root click changes nothing.
TEST_P(ModuleStats, TheTreesFollowTheMembers)
{
    auto *form = open("TfrmfenxiHetong");
    QTreeWidget *tree = form->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), u"简单统计分析"_s);
    EXPECT_EQ(children(tree->topLevelItem(0)),
              u"合同类型,合同状态,是否转正,合同名称,有无期限,签约时间,试用期限,合同期限,试用期基本工资,转正后基本工资"_s.split(QLatin1Char(',')));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), u"高级统计分析"_s);
    EXPECT_EQ(children(tree->topLevelItem(1)),
              u"按一级部门|合同类型,按一级部门|合同状态,按一级部门|是否转正,按展开部门|合同类型,按展开部门|合同状态,按展开部门|是否转正"_s
                  .split(QLatin1Char(',')));
    EXPECT_EQ(children(tree->topLevelItem(2)), QStringList{u"用户自定义高级分类统计"_s});

    addContracts();
    click(form, u"合同状态"_s);
    const QStringList before = rows(form);
    EXPECT_EQ(before, (QStringList{u"终止|3"_s, u"执行中|6"_s}));
    for (int i = 0; i < 3; ++i)
        clickListRow(tree, tree->topLevelItem(i));
    EXPECT_EQ(rows(form), before);
    EXPECT_EQ(form->chart(0)->points().size(), 2);
    EXPECT_TRUE(prompts.shown().isEmpty());

    auto *bx = open("TfrmFenxiBaoxian");
    EXPECT_EQ(bx->windowTitle(), u"保险统计分析"_s);
    EXPECT_EQ(bx->grid()->columnTitle(1), u"保险类型"_s);
    EXPECT_EQ(children(bx->tree()->topLevelItem(0)), (QStringList{u"保险类型"_s, u"投保等级"_s, u"保险周期"_s}));
    EXPECT_EQ(children(bx->tree()->topLevelItem(1)), (QStringList{u"按一级部门|保险类型"_s, u"按展开部门|保险类型"_s,
                                                                  u"按一级部门|投保等级"_s, u"按展开部门|投保等级"_s}));
    EXPECT_EQ(moduleStatMember(u"TfrmfenxiZhengzhao"_s)->pickerColumns, QStringList{u"证照类型"_s});
    EXPECT_EQ(open("TfrmFenxiKaohe")->grid()->columnTitle(2), u"人数"_s);
}

// "按展开部门|投保等级" opens the module cross-tab over [保险管理] with expanded
// rows, one column per row of [投保等级] and no footer; the certificate
// window's picker offers only 证照类型.
TEST_P(ModuleStats, TheAdvancedItemsOpenTheModuleCrossTab)
{
    for (const char *level : {"一级", "二级"})
        db().exec(u"insert into [投保等级] ([投保等级]) values (?)"_s, {QString::fromUtf8(level)});
    db().exec(u"insert into [保险管理] ([员工编号],[员工姓名],[所属部门],[保险类型],[投保等级]) values ('1','甲','总公司','养老','二级')"_s);
    auto *bx = open("TfrmFenxiBaoxian");
    auto *crossTab = windows->as<CrossTabForm>(u"TfrmfenxiGjelse"_s);
    ASSERT_NE(crossTab, nullptr);
    QStringList titles;
    bool footer = true;
    whenShown(crossTab, [&] {
        titles = crossTab->lastRun().titles;
        footer = crossTab->statFooterShown();
        crossTab->close();
    });
    click(bx, u"按展开部门|投保等级"_s);
    EXPECT_EQ(crossTab->windowTitle(), u"按展开部门|投保等级"_s);
    EXPECT_EQ(crossTab->rowField, u"展开部门"_s);
    EXPECT_EQ(crossTab->colField, u"投保等级"_s);
    EXPECT_EQ(crossTab->tabName, u"保险管理"_s);
    EXPECT_EQ(titles, (QStringList{u"一级"_s, u"二级"_s}));
    EXPECT_FALSE(footer);

    auto *zz = open("TfrmfenxiZhengzhao");
    auto *picker = windows->as<CrossTabPicker>(u"TfrmfenxiZdyElse"_s);
    ASSERT_NE(picker, nullptr);
    QStringList offered;
    whenShown(picker, [&] {
        for (int i = 0; i < picker->categoryBox()->count(); ++i)
            offered << picker->categoryBox()->itemText(i);
        picker->close();
    });
    clickListRow(zz->tree(), zz->tree()->topLevelItem(2)->child(0));
    EXPECT_EQ(offered, QStringList{u"证照类型"_s});
    EXPECT_EQ(crossTab->tabName, u"证照管理"_s);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

// The shipped templates title their first column by Memo6 and bind it by
// Memo12: printed after a 合同状态 run, it lists the states under 合同状态.
TEST_P(ModuleStats, TheTemplatePrintTakesTheLastGrouping)
{
    for (const FieldStatMember &m : moduleStatMembers()) {
        const TemplateLoad load = loadTemplate(QString::fromUtf8(KORVAN_REPORT_DIR "/%1.json").arg(m.report));
        ASSERT_TRUE(load.tpl.has_value()) << m.report.toStdString() << load.error.toStdString();
        ASSERT_FALSE(load.tpl->table.columns.isEmpty());
        EXPECT_EQ(load.tpl->table.columns.first().field, u"Memo12"_s);
        EXPECT_EQ(load.tpl->table.columns.first().caption, u"Memo6"_s);
    }
    TempProgramFolder folder;
    const TemplateLoad shipped = loadTemplate(QString::fromUtf8(KORVAN_REPORT_DIR "/fenxihetong.json"));
    ASSERT_EQ(saveTemplate(*shipped.tpl, templatePath(u"fenxihetong"_s)), QString());
    addContracts();
    auto *form = open("TfrmfenxiHetong");
    click(form, u"合同状态"_s);
    auto *print = form->findChild<QToolButton *>(u"SpeedButton10"_s);
    ASSERT_NE(print, nullptr);
    const ReportDocument doc = previewOf([&] { print->click(); });
    ASSERT_TRUE(doc.table.has_value());
    const GridSnapshot &printed = *doc.table;
    ASSERT_EQ(printed.columns.size(), 2);
    EXPECT_EQ(printed.columns.at(0).title, u"合同状态"_s);
    ASSERT_EQ(printed.rows.size(), 2);
    EXPECT_EQ(printed.displayText(0, 0), u"终止"_s);
    EXPECT_EQ(printed.displayText(1, 0), u"执行中"_s);
    EXPECT_EQ(printed.displayText(1, 1), u"6"_s);
}

// A database error of a click is shown with the database's message; the grid
// and the charts keep the last result.
TEST_P(ModuleStats, AFailedRunShowsTheMessageAndKeepsTheLastResult)
{
    db().exec(u"insert into [证照管理] ([员工编号],[员工姓名],[证照类型]) values ('1','甲','驾照')"_s);
    auto *form = open("TfrmfenxiZhengzhao");
    click(form, u"证照类型"_s);
    ASSERT_EQ(rows(form), QStringList{u"驾照|1"_s});
    db().exec(u"drop table [证照管理]"_s);
    click(form, u"证照名称"_s);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, u"错误"_s);
    EXPECT_FALSE(prompts.last().text.isEmpty());
    EXPECT_EQ(rows(form), QStringList{u"驾照|1"_s});
    EXPECT_EQ(form->grid()->columnTitle(1), u"证照类型"_s);
    EXPECT_EQ(labels(form->chart(0)), QStringList{u"驾照"_s});
}

} // namespace
