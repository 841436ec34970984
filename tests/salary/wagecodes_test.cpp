// The wage code tables as an operator keeps them: the four editors of the
// grid kind (TfrmSetJjcp, TfrmSetjjGx, TfrmSetjsgx, TfrmSetTctype), their
// pickers, and a pick copied into a wage entry.
#include "wages_fixture.h"

#include "frame/records/codepicker.h"
#include "frame/records/codetableeditor.h"

#include <QLabel>
#include <QTableView>

namespace {

class WageCodeWindows : public WageWindows {
protected:
    static QModelIndex current(CodeTableEditor *e) { return e->grid()->view()->currentIndex(); }
    static QStringList listed(CodePicker *p, const char *column)
    {
        QStringList values;
        RecordSet &rs = p->recordSet();
        for (int r = 1; r <= rs.recordCount(); ++r) {
            rs.setRecNo(r);
            values << rs.value(S::fromUtf8(column)).toString();
        }
        return values;
    }
    void insertProducts()
    {
        db().exec(S("insert into [计件产品] ([产品编号],[计件产品],[计量单位]) values "
                    "('101','螺栓','个'),('01','螺母','个'),('02','垫片','片')"));
    }
};
KORVAN_ENGINES(WageCodeWindows);

TEST_P(WageCodeWindows, TheEditorsShowTheirTablesAndStartNewRowsWithTheirZeros)
{
    db().exec(S("insert into [计件产品] ([产品编号],[计件产品],[计量单位]) values ('P1','螺母','个')"));
    db().exec(S("insert into [计件工序] ([工序编号],[计件工序],[工序单价]) values ('G1','车削',1.5)"));
    db().exec(S("insert into [计时工序] ([计时编号],[计时工序],[计时单价],[计时单位]) values ('J1','保洁',1234.5,'小时')"));
    db().exec(S("insert into [提成类型] ([提成编号],[提成类型],[提成比例]) values ('T1','销售',3)"));
    struct Case {
        const char *window, *caption, *header;
        QStringList titles;
        QList<int> widths;
        QStringList firstRow; // as the grid shows it
        const char *zeroed;   // set to 0 by 添加; null: nothing
    };
    const Case cases[] = {
        {"TfrmSetJjcp", "计件产品设置", "计件产品", {S("产品编号"), S("产品名称"), S("计量单位")}, {100, 300, 80},
         {S("P1"), S("螺母"), S("个")}, nullptr},
        {"TfrmSetjjGx", "计件工序设置", "计件工序", {S("工序编号"), S("工序名称"), S("工序单价")}, {100, 300, 100},
         {S("G1"), S("车削"), S("1.50000000")}, "工序单价"},
        {"TfrmSetjsgx", "计时工序设置", "计时工序", {S("计时编号"), S("计时工序"), S("计时单价"), S("计时单位")},
         {100, 300, 100, 60}, {S("J1"), S("保洁"), S("￥1,234.50"), S("小时")}, "计时单价"},
        {"TfrmSetTctype", "提成类型设置", "提成类型", {S("提成编号"), S("提成类型"), S("提成比例")}, {100, 300, 100},
         {S("T1"), S("销售"), S("3.0%")}, "提成比例"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        auto *e = open<CodeTableEditor>(c.window);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->windowTitle(), S::fromUtf8(c.caption));
        EXPECT_EQ(e->spec().kind, CodeTableSpec::Kind::Grid);
        EXPECT_EQ(e->spec().printHeader, S::fromUtf8(c.header));
        DataGrid *grid = e->grid();
        for (int i = 0; i < c.titles.size(); ++i) {
            EXPECT_EQ(grid->columnTitle(i + 1), c.titles.at(i));
            EXPECT_EQ(grid->columnWidth(i + 1), c.widths.at(i));
            EXPECT_EQ(grid->cellText(0, i + 1), c.firstRow.at(i));
        }
        if (c.zeroed) {
            const GridColumn &value = grid->columns().at(2);
            EXPECT_EQ(value.textColor, QColor(Qt::blue));
            EXPECT_TRUE(value.bold);
        }
        EXPECT_EQ(grid->footerText(1), S("合计"));
        EXPECT_EQ(grid->footerText(2), S("1"));
        click(e, "SpeedButton4");
        RecordSet &rs = e->recordSet();
        ASSERT_EQ(rs.state(), RecordSet::State::Insert);
        for (const QString &f : rs.fieldNames()) {
            if (c.zeroed && f == S::fromUtf8(c.zeroed))
                EXPECT_EQ(rs.value(f).toDouble(), 0.0) << f.toStdString();
            else
                EXPECT_TRUE(rs.value(f).isNull()) << f.toStdString();
        }
        click(e, "SpeedButton12");
        EXPECT_FALSE(e->isVisible());
    }
}

TEST_P(WageCodeWindows, EnterWalksTheRowAndClosingPurgesTheNamelessRows)
{
    db().exec(S("insert into [计件工序] ([工序编号],[计件工序],[工序单价]) values ('G1','车削',1.5),('G9','',2)"));
    auto *e = open<CodeTableEditor>("TfrmSetjjGx");
    DataGrid *grid = e->grid();
    RecordSet &rs = e->recordSet();
    click(e, "SpeedButton4");
    EXPECT_EQ(current(e).column(), 1);
    rs.setValue(S("工序编号"), S("G2"));
    QTest::keyClick(grid->view(), Qt::Key_Return);
    EXPECT_EQ(current(e).column(), 2) << "Enter moves right";
    QTest::keyClick(grid->view(), Qt::Key_Return);
    EXPECT_EQ(current(e).column(), 3);
    // On the last column Enter appends a row and selects its first column.
    QTest::keyClick(grid->view(), Qt::Key_Return);
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    EXPECT_EQ(current(e).column(), 1);
    EXPECT_EQ(current(e).row(), 3);

    rs.setValue(S("工序编号"), S("G3"));
    click(e, "SpeedButton5");
    EXPECT_EQ(script.texts(), QStringList{S("工序名称必须填写！")});
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    rs.setValue(S("计件工序"), S("  "));
    click(e, "SpeedButton5");
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);

    script.answer(Prompt::Answer::No);
    click(e, "SpeedButton9");
    EXPECT_EQ(script.last().text, S("是否确定删除当前计件工序？"));
    click(e, "SpeedButton12");
    EXPECT_EQ(tableRows(db(), S("计件工序"), {S("工序编号"), S("计件工序"), S("工序单价")}, S("order by [sid]")),
              (QStringList{S("G1|车削|1.5"), S("G3|  |0")}))
        << "the Null and '' names are purged, a name of blanks stays";
}

TEST_P(WageCodeWindows, PickersFilterByTheBoxChangedLastAndReopenOnTheWholeTable)
{
    insertProducts();
    auto *p = windows->as<CodePicker>(S("TfrmSeljjcp"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), S("选择计件产品"));
    EXPECT_FALSE(p->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(child<QLabel>(p, "Label1")->text(), S("按产品编号查询："));
    EXPECT_EQ(child<QLabel>(p, "Label2")->text(), S("按产品名称查询："));
    EXPECT_EQ(child<QAbstractButton>(p, "SpeedButton4")->text(), S("选中"));
    EXPECT_EQ(child<QAbstractButton>(p, "SpeedButton9")->text(), S("取消"));
    p->show();
    opened << p;
    EXPECT_EQ(listed(p, "产品编号"), (QStringList{S("01"), S("02"), S("101")})) << "code order";
    EXPECT_EQ(p->grid()->columnTitle(2), S("产品名称"));
    EXPECT_EQ(p->grid()->footerText(1), S("合计"));
    EXPECT_EQ(p->grid()->footerText(2), S("3"));

    typeInto(child<QLineEdit>(p, "Edit1"), S("01"));
    EXPECT_EQ(listed(p, "产品编号"), (QStringList{S("101"), S("01")})) << "in the order they were entered";
    typeInto(child<QLineEdit>(p, "Edit2"), S("垫"));
    EXPECT_EQ(listed(p, "产品编号"), QStringList{S("02")}) << "the name filter alone decides";
    // A quote is a plain character of the pattern.
    typeInto(child<QLineEdit>(p, "Edit2"), S(" O'Neil "));
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(p->recordSet().recordCount(), 0);
    click(p, "SpeedButton4");
    EXPECT_TRUE(p->isVisible()) << "选中 on an empty list does nothing";
    EXPECT_FALSE(p->isOk);

    p->hide();
    p->show();
    EXPECT_EQ(listed(p, "产品编号"), (QStringList{S("01"), S("02"), S("101")}));
    EXPECT_EQ(child<QLineEdit>(p, "Edit1")->text(), S("01"));
    EXPECT_EQ(child<QLineEdit>(p, "Edit2")->text(), S(" O'Neil "));
    p->recordSet().setRecNo(2);
    click(p, "SpeedButton4");
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(p->isOk);
    EXPECT_EQ(p->recordSet().value(S("计件产品")), S("垫片"));
    p->show();
    EXPECT_FALSE(p->isOk);
    click(p, "SpeedButton9");
    EXPECT_FALSE(p->isVisible());
    EXPECT_FALSE(p->isOk);
}

TEST_P(WageCodeWindows, APickedProcessBringsItsPriceIntoABrowsedEntryAndLeavingTheQuantityTheAmount)
{
    db().exec(S("insert into [计件工序] ([工序编号],[计件工序],[工序单价]) values ('G1','车削',1.5),('G2','铣削',2.25)"));
    db().exec(S("insert into [计件工资档案] ([员工编号],[员工姓名],[所属部门],[计件产品],[单价],[数量],[金额],[日期],[所属月份]) "
                "values ('1001','张三','总公司\\生产部','螺母',1,4,4,'2024-06-03','2024-06')"));
    RecordListForm *l = manageList("TfrmGzjj", "计件工资档案");
    auto *p = windows->as<CodePicker>(S("TfrmSelJjgx"));
    modify(l, false, [&](RecordEditForm &e) {
        RecordSet &rs = l->recordSet();
        rs.cancel();
        ASSERT_EQ(rs.state(), RecordSet::State::Browse);
        QLineEdit *code = line(e, "DBEdit5");
        auto *button = child<QAbstractButton>(&e, "SpeedButton1");
        EXPECT_EQ(button->toolTip(), S("选择工序"));
        QPoint at;
        whenShown(p, [&] {
            at = p->pos();
            p->recordSet().setRecNo(2);
            click(p, "SpeedButton4");
        });
        button->click();
        EXPECT_EQ(at, code->mapToGlobal(QPoint(0, code->height()))) << "under the code box";
        EXPECT_EQ(rs.state(), RecordSet::State::Edit);
        EXPECT_EQ(code->text(), S("G2"));
        EXPECT_EQ(line(e, "DBEdit7")->text(), S("铣削"));
        EXPECT_EQ(line(e, "DBEdit6")->text(), S("2.25"));
        EXPECT_EQ(line(e, "DBNumberEditEh1")->text(), S("4")) << "a pick recomputes nothing";
        leave(line(e, "DBEdit8"), line(e, "DBEdit4"));
        EXPECT_EQ(line(e, "DBNumberEditEh1")->text(), S("9"));
        // A cancelled pick changes nothing.
        auto *products = windows->as<CodePicker>(S("TfrmSeljjcp"));
        whenShown(products, [&] { click(products, "SpeedButton9"); });
        child<QAbstractButton>(&e, "SpeedButton5")->click();
        EXPECT_EQ(line(e, "DBEdit3")->text(), S());
        save(e);
    });
    db().exec(S("update [计件工序] set [工序单价]=3"));
    EXPECT_EQ(rows("计件工资档案", {S("工序编号"), S("计件工序"), S("单价"), S("数量"), S("金额")}),
              QStringList{S("G2|铣削|2.25|4|9")})
        << "a later price stays in its table";
}

} // namespace
