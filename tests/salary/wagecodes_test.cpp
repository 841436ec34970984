// The wage code tables as an operator keeps them: the four editors of the
// grid kind (TfrmSetJjcp, TfrmSetjjGx, TfrmSetjsgx, TfrmSetTctype), their
// pickers, and a pick copied into a wage entry.
#include "wages_fixture.h"

#include "frame/records/codepicker.h"
#include "frame/records/codetableeditor.h"
#include "platform/ui/dialogplacement.h"

#include <QLabel>
#include <QScreen>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Drives the wage code tables from upkeep to use: rows are entered in the editors, found again in
// the pickers and copied from there into a piecework entry. Most checks go through a window's
// record set, whose current record decides what a button acts on, so the tests place it before
// clicking. Results that must last are read back from the database after saving or closing.
class WageCodeWindows : public WageWindows {
protected:
    static QModelIndex current(CodeTableEditor *e) { return e->grid()->view()->currentIndex(); }
    // Walks the picker's own record set, with records counted from 1, and leaves it on the last
    // one. A test that goes on to pick a row has to set the record again. An empty list gives an
    // empty result.
    static QStringList listed(CodePicker *p, const char *column)
    {
        QStringList values;
        RecordSet &rs = p->recordSet();
        for (int r = 1; r <= rs.recordCount(); ++r) {
            rs.setRecNo(r);
            values << rs.value(QString::fromUtf8(column)).toString();
        }
        return values;
    }
    void insertProducts()
    {
        // Entered as 101, 01, 02, which differs from the code order 01, 02, 101, so the tests can
        // tell the two sortings apart.
        db().exec(u"insert into [计件产品] ([产品编号],[计件产品],[计量单位]) values "
                    "('101','螺栓','个'),('01','螺母','个'),('02','垫片','片')"_s);
    }
};
KORVAN_ENGINES(WageCodeWindows);

TEST_P(WageCodeWindows, TheEditorsShowTheirTablesAndStartNewRowsWithTheirZeros)
{
    db().exec(u"insert into [计件产品] ([产品编号],[计件产品],[计量单位]) values ('P1','螺母','个')"_s);
    db().exec(u"insert into [计件工序] ([工序编号],[计件工序],[工序单价]) values ('G1','车削',1.5)"_s);
    db().exec(u"insert into [计时工序] ([计时编号],[计时工序],[计时单价],[计时单位]) values ('J1','保洁',1234.5,'小时')"_s);
    db().exec(u"insert into [提成类型] ([提成编号],[提成类型],[提成比例]) values ('T1','销售',3)"_s);
    // One editor and its expected look; titles, widths and firstRow run in parallel, one entry per
    // grid column. A title may differ from the field behind it: 产品名称 shows the field 计件产品.
    struct Case {
        const char *window, *caption, *header;
        QStringList titles;
        QList<int> widths;
        QStringList firstRow; // as the grid shows it
        const char *zeroed;   // set to 0 by 添加; null: nothing
    };
    // The same kind of number is shown in three ways: 1.5 as 1.50000000, 1234.5 as ￥1,234.50 and 3
    // as 3.0%.
    const Case cases[] = {
        {"TfrmSetJjcp", "计件产品设置", "计件产品", {u"产品编号"_s, u"产品名称"_s, u"计量单位"_s}, {100, 300, 80},
         {u"P1"_s, u"螺母"_s, u"个"_s}, nullptr},
        {"TfrmSetjjGx", "计件工序设置", "计件工序", {u"工序编号"_s, u"工序名称"_s, u"工序单价"_s}, {100, 300, 100},
         {u"G1"_s, u"车削"_s, u"1.50000000"_s}, "工序单价"},
        {"TfrmSetjsgx", "计时工序设置", "计时工序", {u"计时编号"_s, u"计时工序"_s, u"计时单价"_s, u"计时单位"_s},
         {100, 300, 100, 60}, {u"J1"_s, u"保洁"_s, u"￥1,234.50"_s, u"小时"_s}, "计时单价"},
        {"TfrmSetTctype", "提成类型设置", "提成类型", {u"提成编号"_s, u"提成类型"_s, u"提成比例"_s}, {100, 300, 100},
         {u"T1"_s, u"销售"_s, u"3.0%"_s}, "提成比例"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        auto *e = open<CodeTableEditor>(c.window);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(e->spec().kind, CodeTableSpec::Kind::Grid);
        EXPECT_EQ(e->spec().printHeader, QString::fromUtf8(c.header));
        DataGrid *grid = e->grid();
        for (int i = 0; i < c.titles.size(); ++i) {
            EXPECT_EQ(grid->columnTitle(i + 1), c.titles.at(i));
            EXPECT_EQ(grid->columnWidth(i + 1), c.widths.at(i));
            EXPECT_EQ(grid->cellText(0, i + 1), c.firstRow.at(i));
        }
        // Only the tables with a price or rate have a zeroed field, and it is the third column,
        // index 2, in each of them. The product table has none.
        if (c.zeroed) {
            const GridColumn &value = grid->columns().at(2);
            EXPECT_EQ(value.textColor, QColor(Qt::blue));
            EXPECT_TRUE(value.bold);
        }
        EXPECT_EQ(grid->footerText(1), u"合计"_s);
        // The second footer cell counts the rows, here the single one inserted above.
        EXPECT_EQ(grid->footerText(2), u"1"_s);
        click(e, "SpeedButton4");
        RecordSet &rs = e->recordSet();
        ASSERT_EQ(rs.state(), RecordSet::State::Insert);
        // Goes through every field of the new row, so a default turning up in another column would
        // fail here; only the named one may be 0, the rest are Null.
        for (const QString &f : rs.fieldNames()) {
            if (c.zeroed && f == QString::fromUtf8(c.zeroed))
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
    // G9 has an empty name and G2 below gets none at all, which covers both kinds of nameless row
    // that closing has to remove.
    db().exec(u"insert into [计件工序] ([工序编号],[计件工序],[工序单价]) values ('G1','车削',1.5),('G9','',2)"_s);
    auto *e = open<CodeTableEditor>("TfrmSetjjGx");
    DataGrid *grid = e->grid();
    RecordSet &rs = e->recordSet();
    click(e, "SpeedButton4");
    EXPECT_EQ(current(e).column(), 1);
    rs.setValue(u"工序编号"_s, u"G2"_s);
    QTest::keyClick(grid->view(), Qt::Key_Return);
    EXPECT_EQ(current(e).column(), 2) << "Enter moves right";
    QTest::keyClick(grid->view(), Qt::Key_Return);
    EXPECT_EQ(current(e).column(), 3);
    // On the last column Enter appends a row and selects its first column.
    QTest::keyClick(grid->view(), Qt::Key_Return);
    // G1, G9, G2 and the new row make 4. Enter has let G2 through without a name, unlike the save
    // button further down.
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    EXPECT_EQ(current(e).column(), 1);
    EXPECT_EQ(current(e).row(), 3);

    rs.setValue(u"工序编号"_s, u"G3"_s);
    // The only message so far, so the Enter keys raised none. The refused row stays in Insert and
    // can still be completed.
    click(e, "SpeedButton5");
    EXPECT_EQ(script.texts(), QStringList{u"工序名称必须填写！"_s});
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    // Two blanks are enough to pass the name check, and the same row later survives the purge.
    rs.setValue(u"计件工序"_s, u"  "_s);
    click(e, "SpeedButton5");
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);

    // With No the row G3 stays, which the final comparison needs. Its price of 0 there is the
    // value a new row starts with.
    script.answer(Prompt::Answer::No);
    click(e, "SpeedButton9");
    EXPECT_EQ(script.last().text, u"是否确定删除当前计件工序？"_s);
    click(e, "SpeedButton12");
    EXPECT_EQ(tableRows(db(), u"计件工序"_s, {u"工序编号"_s, u"计件工序"_s, u"工序单价"_s}, u"order by [sid]"_s),
              (QStringList{u"G1|车削|1.5"_s, u"G3|  |0"_s}))
        << "the Null and '' names are purged, a name of blanks stays";
}

TEST_P(WageCodeWindows, PickersFilterByTheBoxChangedLastAndReopenOnTheWholeTable)
{
    insertProducts();
    auto *p = windows->as<CodePicker>(u"TfrmSeljjcp"_s);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), u"选择计件产品"_s);
    // With no close button in the title bar, the tests leave the picker by 选中 or 取消, and isOk
    // tells which it was.
    EXPECT_FALSE(p->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(child<QLabel>(p, "Label1")->text(), u"按产品编号查询："_s);
    EXPECT_EQ(child<QLabel>(p, "Label2")->text(), u"按产品名称查询："_s);
    EXPECT_EQ(child<QAbstractButton>(p, "SpeedButton4")->text(), u"选中"_s);
    EXPECT_EQ(child<QAbstractButton>(p, "SpeedButton9")->text(), u"取消"_s);
    p->show();
    opened << p;
    EXPECT_EQ(listed(p, "产品编号"), (QStringList{u"01"_s, u"02"_s, u"101"_s})) << "code order";
    EXPECT_EQ(p->grid()->columnTitle(2), u"产品名称"_s);
    EXPECT_EQ(p->grid()->footerText(1), u"合计"_s);
    EXPECT_EQ(p->grid()->footerText(2), u"3"_s);

    // The text may stand anywhere in the code, so 01 finds 101 too.
    typeInto(child<QLineEdit>(p, "Edit1"), u"01"_s);
    EXPECT_EQ(listed(p, "产品编号"), (QStringList{u"101"_s, u"01"_s})) << "in the order they were entered";
    // Edit1 still holds 01, which the code 02 does not contain; if both filters applied, the list
    // would be empty.
    typeInto(child<QLineEdit>(p, "Edit2"), u"垫"_s);
    EXPECT_EQ(listed(p, "产品编号"), QStringList{u"02"_s}) << "the name filter alone decides";
    // A quote is a plain character of the pattern.
    typeInto(child<QLineEdit>(p, "Edit2"), u" O'Neil "_s);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(p->recordSet().recordCount(), 0);
    click(p, "SpeedButton4");
    EXPECT_TRUE(p->isVisible()) << "选中 on an empty list does nothing";
    EXPECT_FALSE(p->isOk);

    // Showing the picker again drops the filter but keeps the texts in the boxes, so what they say
    // no longer matches the rows listed.
    p->hide();
    p->show();
    EXPECT_EQ(listed(p, "产品编号"), (QStringList{u"01"_s, u"02"_s, u"101"_s}));
    EXPECT_EQ(child<QLineEdit>(p, "Edit1")->text(), u"01"_s);
    EXPECT_EQ(child<QLineEdit>(p, "Edit2")->text(), u" O'Neil "_s);
    // listed() left the record set on its last row. In code order the second record is 02, 垫片.
    p->recordSet().setRecNo(2);
    click(p, "SpeedButton4");
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(p->isOk);
    EXPECT_EQ(p->recordSet().value(u"计件产品"_s), u"垫片"_s);
    // Each showing sets isOk back to false; otherwise the cancel below would still report the
    // earlier pick.
    p->show();
    EXPECT_FALSE(p->isOk);
    click(p, "SpeedButton9");
    EXPECT_FALSE(p->isVisible());
    EXPECT_FALSE(p->isOk);
}

TEST_P(WageCodeWindows, APickedProcessBringsItsPriceIntoABrowsedEntryAndLeavingTheQuantityTheAmount)
{
    db().exec(u"insert into [计件工序] ([工序编号],[计件工序],[工序单价]) values ('G1','车削',1.5),('G2','铣削',2.25)"_s);
    // Price 1 by quantity 4 gives the amount 4, so the later change to 9 can only come from the
    // picked price.
    db().exec(u"insert into [计件工资档案] ([员工编号],[员工姓名],[所属部门],[计件产品],[单价],[数量],[金额],[日期],[所属月份]) "
                "values ('1001','张三','总公司\\生产部','螺母',1,4,4,'2024-06-03','2024-06')"_s);
    RecordListForm *l = manageList("TfrmGzjj", "计件工资档案");
    auto *p = windows->as<CodePicker>(u"TfrmSelJjgx"_s);
    modify(l, false, [&](RecordEditForm &e) {
        RecordSet &rs = l->recordSet();
        // Takes the row out of editing, so that the pick has to bring it into Edit by itself, as
        // checked below.
        rs.cancel();
        ASSERT_EQ(rs.state(), RecordSet::State::Browse);
        QLineEdit *code = line(e, "DBEdit5");
        auto *button = child<QAbstractButton>(&e, "SpeedButton1");
        EXPECT_EQ(button->toolTip(), u"选择工序"_s);
        QPoint at;
        whenShown(p, [&] {
            // The position is noted before 选中 closes the picker, for the comparison with the code
            // box afterwards.
            at = p->pos();
            p->recordSet().setRecNo(2);
            click(p, "SpeedButton4");
        });
        button->click();
        // Under the code box where the screen has room for it there, else
        // moved onto the screen.
        const QPoint under = code->mapToGlobal(QPoint(0, code->height()));
        const QRect frame(at, DialogPlacement::frameSize(p));
        const QRect room = p->screen()->availableGeometry();
        // Holds on any screen size, while the exact place under the box is checked only if the
        // whole frame fits there.
        EXPECT_TRUE(room.contains(frame));
        if (room.contains(QRect(under, frame.size()))) {
            EXPECT_EQ(at, under) << "under the code box";
        }
        EXPECT_EQ(rs.state(), RecordSet::State::Edit);
        EXPECT_EQ(code->text(), u"G2"_s);
        EXPECT_EQ(line(e, "DBEdit7")->text(), u"铣削"_s);
        EXPECT_EQ(line(e, "DBEdit6")->text(), u"2.25"_s);
        EXPECT_EQ(line(e, "DBNumberEditEh1")->text(), u"4"_s) << "a pick recomputes nothing";
        // Leaving the quantity box works out the amount from the new price: 2.25 by 4 is 9. Until
        // then the old 4 stands beside the picked price.
        leave(line(e, "DBEdit8"), line(e, "DBEdit4"));
        EXPECT_EQ(line(e, "DBNumberEditEh1")->text(), u"9"_s);
        // A cancelled pick changes nothing.
        auto *products = windows->as<CodePicker>(u"TfrmSeljjcp"_s);
        // Closes the product picker with 取消, so its box must still be empty and the process picked
        // before must survive the save.
        whenShown(products, [&] { click(products, "SpeedButton9"); });
        child<QAbstractButton>(&e, "SpeedButton5")->click();
        EXPECT_EQ(line(e, "DBEdit3")->text(), QString());
        save(e);
    });
    // Changed after the entry was saved: an entry that looked its price up would now show 3, but
    // the pick copied 2.25 into it.
    db().exec(u"update [计件工序] set [工序单价]=3"_s);
    EXPECT_EQ(rows("计件工资档案", {u"工序编号"_s, u"计件工序"_s, u"单价"_s, u"数量"_s, u"金额"_s}),
              QStringList{u"G2|铣削|2.25|4|9"_s})
        << "a later price stays in its table";
}

} // namespace
