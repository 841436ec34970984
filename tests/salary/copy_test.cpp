// 读取数据 of the salary sheet: the copy from another month of the set and
// from one item of another set, matched by 员工编号, and its two dialogs as
// an operator drives them.
#include "setup_fixture.h"

#include "salary/payroll/salarycopy.h"
#include "salary/payroll/salarycopydialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Each test seeds a small salary sheet, runs SalaryCopy or drives one of its two dialogs, and
// compares text snapshots of [工资管理] taken before and after. The dialogs only collect a choice,
// readable from them once isOk is set, and the copy is a separate call made with that choice. The
// snapshots are addressed by position, so the order in which the fixture inserts its rows is part
// of what the tests rely on. One set name holds an apostrophe, which would break a statement that
// had the name written into its text.
const QString kCopySet = u"生产人员"_s;
const QString kOther = u"管理人员"_s;
const QString kQuoted = u"王's班组"_s;
const QString kJune = u"2024-06"_s;
const QString kMay = u"2024-05"_s;

// 生产人员 (基本工资, 绩效奖金, 实发工资) with June rows A001..A004, May rows
// A001..A003 and A009 (no June row) and an April row; 管理人员 (基本工资,
// 岗位津贴, 绩效奖金, 实发工资) with June and March rows; 王's班组 without rows.
class SalaryCopyTest : public SalarySetup {
protected:
    // Sets come first, then their items, then the rows. The order of the row inserts matters: the
    // tests take the first four entries of rows() to be the June rows of A001..A004, so a new row
    // belongs after them.
    void prepare() override
    {
        SalarySetup::prepare();
        for (const QString &set : {kCopySet, kOther, kQuoted})
            insertSet(set);
        // The number goes up only in the second insert, so both sets number their items alike:
        // 基本工资 1, 绩效奖金 2, 实发工资 3.
        int n = 1;
        for (const char *item : {"基本工资", "绩效奖金", "实发工资"}) {
            insertItem(kCopySet, n, QString::fromUtf8(item));
            insertItem(kQuoted, n++, QString::fromUtf8(item));
        }
        // The extra 岗位津贴 shifts the later items: 绩效奖金 is 工资3 here and 工资2 in the other sets, so
        // equal names and equal columns do not coincide and a mix-up shows in the amounts.
        n = 1;
        for (const char *item : {"基本工资", "岗位津贴", "绩效奖金", "实发工资"})
            insertItem(kOther, n++, QString::fromUtf8(item));
        insertRow(kCopySet, kJune, u"A001"_s, {6000, 100, 6100});
        insertRow(kCopySet, kJune, u"A002"_s, {5000, 200, 5200});
        insertRow(kCopySet, kJune, u"A003"_s, {4000, 300, 4300});
        insertRow(kCopySet, kJune, u"A004"_s, {3000, 400, 3400});
        // Each month has its own range of amounts, so a copied value tells its source: 工资2 of A001
        // is 100 in June, 1100 in May and 2100 in April.
        insertRow(kCopySet, kMay, u"A001"_s, {6100, 1100, 7200});
        insertRow(kCopySet, kMay, u"A002"_s, {5100, 1200, 6300});
        insertRow(kCopySet, kMay, u"A003"_s, {4100, 1300, 5400});
        insertRow(kCopySet, kMay, u"A009"_s, {900, 1900, 2800});
        insertRow(kCopySet, u"2024-04"_s, u"A001"_s, {6200, 2100, 8300});
        insertRow(kOther, kJune, u"A001"_s, {8000, 500, 600, 9100});
        insertRow(kOther, kJune, u"A003"_s, {7000, 700, 800, 8500});
        insertRow(kOther, u"2024-03"_s, u"A002"_s, {7500, 750, 850, 9100});
    }
    // The amounts go by position, the first into 工资1, the second into 工资2 and so on. Columns
    // beyond the list are left to the table.
    void insertRow(const QString &set, const QString &month, const QString &number, const QList<double> &values)
    {
        QStringList columns{u"[工资帐套]"_s, u"[所属月份]"_s, u"[员工编号]"_s};
        QVariantList binds{set, month, number};
        for (int i = 0; i < values.size(); ++i) {
            columns << u"[工资%1]"_s.arg(i + 1);
            binds << values.at(i);
        }
        // Column names cannot be bound, so they are joined into the text, while each value gets
        // its own question mark. Three amounts make six columns, six marks and six binds; the
        // lists must grow together.
        db().exec(u"insert into [工资管理] (%1) values (%2)"_s
                      .arg(columns.join(QLatin1Char(',')), QStringList(binds.size(), u"?"_s).join(QLatin1Char(','))),
                  binds);
    }
    // Every salary row: set|month|employee|工资1..工资4, in 编号 order.
    QStringList rows()
    {
        // Only 工资1 to 工资4 are read, so a change in a later pay column would not show in the
        // comparisons.
        const Rows r = db().query(
            u"select [工资帐套],[所属月份],[员工编号],[工资1],[工资2],[工资3],[工资4] from [工资管理] order by [编号]"_s);
        QStringList out;
        for (const QVariantList &row : r.data) {
            QStringList cells{row.at(0).toString(), row.at(1).toString(), row.at(2).toString()};
            // The first three cells are the keys, so the amounts start at index 3. They are
            // written without decimals, which gives the same text on both engines; a null amount
            // reads as 0, and a difference in the fraction can be lost to rounding.
            for (int i = 3; i < row.size(); ++i)
                cells << QString::number(row.at(i).toDouble(), 'f', 0);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // The rows of one set's month as employee|工资1|工资2|工资3|工资4.
    QStringList month(const QString &set, const QString &m)
    {
        QStringList out;
        // The closing bar makes the match end at the whole month, and the cut at the prefix length
        // leaves the text starting with the employee number.
        const QString prefix = set + u"|"_s + m + u"|"_s;
        for (const QString &row : rows()) {
            if (row.startsWith(prefix))
                out << row.mid(prefix.size());
        }
        return out;
    }
    // Plants a trigger that refuses updates of one employee's rows and lets the others through.
    // Inserts are not affected, so rows can still be added afterwards. The number is written into
    // the trigger text, so it must be free of quotes.
    void failOnRow(const char *number)
    {
        const QString no = QString::fromLatin1(number);
        if (engine() == Engine::Sqlite) {
            db().execRaw(u"create trigger \"拒绝\" before update on \"工资管理\" when new.\"员工编号\"='%1' "
                           "begin select raise(abort, '该员工工资不能修改'); end"_s
                             .arg(no));
        } else {
            // PostgreSQL needs the function to exist before the trigger can name it. Returning new
            // lets the update of every other employee go ahead.
            db().execRaw(u"create function \"拒绝\"() returns trigger language plpgsql as $$ begin "
                           "if new.\"员工编号\"='%1' then raise exception '该员工工资不能修改'; end if; return new; end $$"_s
                             .arg(no));
            db().execRaw(u"create trigger \"拒绝\" before update on \"工资管理\" for each row execute function \"拒绝\"()"_s);
        }
    }
    static QStringList texts(const QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
};
KORVAN_ENGINES(SalaryCopyTest);

// ---- The copy ----

TEST_P(SalaryCopyTest, FromMonthCopiesTheTickedItemsOfEachEmployeeWithARow)
{
    const QStringList before = rows();
    // The result counts the rows written, not the source rows: May has four, but A009 has no June
    // row to receive anything, which leaves 3.
    EXPECT_EQ(SalaryCopy::fromMonth(db(), u"总公司"_s, kCopySet, kMay, kJune, {u"工资2"_s}), 3);
    // A001..A003 take May's 绩效奖金; A004 (absent in May) keeps its own; the
    // other items, May, April and the other sets stay as they were; A009 of
    // May gains no row.
    EXPECT_EQ(month(kCopySet, kJune),
              (QStringList{u"A001|6000|1100|6100|0"_s, u"A002|5000|1200|5200|0"_s, u"A003|4000|1300|4300|0"_s,
                           u"A004|3000|400|3400|0"_s}));
    // The three changed rows were checked just above, so they are taken over from the new state.
    // What the comparison then proves is that every other row is still as it was before the copy.
    QStringList expected = before;
    for (int i = 0; i < 3; ++i)
        expected[i] = rows().at(i);
    EXPECT_EQ(rows(), expected);

    // Several items at once; no item changes nothing.
    EXPECT_EQ(SalaryCopy::fromMonth(db(), u"总公司"_s, kCopySet, u"2024-04"_s, kJune, {u"工资1"_s, u"工资3"_s}), 1);
    // 6200 and 8300 come from April, while 1100 is still the value of the first copy, since 工资2
    // was not among the items this time. Only A001 has an April row, hence the count of 1.
    EXPECT_EQ(month(kCopySet, kJune).first(), u"A001|6200|1100|8300|0"_s);
    const QStringList copied = rows();
    EXPECT_EQ(SalaryCopy::fromMonth(db(), u"总公司"_s, kCopySet, kMay, kJune, {}), 0);
    EXPECT_EQ(rows(), copied);
}

// The source and target columns are given separately, so amounts can move between items of
// different name and number. An employee without a row in the source month is passed over.
TEST_P(SalaryCopyTest, FromSetCopiesOnlyTheChosenPair)
{
    const QStringList before = rows();
    // 管理人员's 实发工资 (工资4) into 生产人员's 绩效奖金 (工资2): items of the
    // same name (管理人员's 绩效奖金, 工资3) are not matched.
    EXPECT_EQ(SalaryCopy::fromSet(db(), u"总公司"_s, kOther, kJune, u"工资4"_s, kCopySet, kJune, u"工资2"_s), 2);
    // A001 takes 9100 and A003 takes 8500. A002 keeps 200 because its only row in the other set is
    // for March. 工资3 stays at 6100 for A001: the copy does not work out the total again.
    EXPECT_EQ(month(kCopySet, kJune),
              (QStringList{u"A001|6000|9100|6100|0"_s, u"A002|5000|200|5200|0"_s, u"A003|4000|8500|4300|0"_s,
                           u"A004|3000|400|3400|0"_s}));
    // Entries 0 and 2 are the June rows of A001 and A003, the two that were written; all the rest
    // must equal the snapshot.
    QStringList expected = before;
    expected[0] = rows().at(0);
    expected[2] = rows().at(2);
    EXPECT_EQ(rows(), expected);
}

// The rows a copy leaves for the operator's scope are those the archive
// holds outside it or without a department; each copy names them, and
// writes every other row with a source row (one the archive no longer holds
// too).
TEST_P(SalaryCopyTest, TheRowsLeftOutsideTheScopeAreNamed)
{
    // A001 and A002 sit in two sibling departments under 总公司, and A003 has an empty one. A004 is
    // not in the archive, but it has no row in either source and so appears in none of the cases.
    db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values ('A001','张三','总公司\\生产部'),"
                "('A002','李四','总公司\\销售部'),('A003','王五','')"_s);
    // Only A002 gets a name in the salary rows. The notice therefore reads "A002 李四" but plain
    // "A001", although the archive has a name for A001 too: the names come from the sheet.
    db().exec(u"update [工资管理] set [员工姓名]='李四' where [员工编号]='A002'"_s);
    // The count in both sentences is fixed at 1, so a case may leave at most one employee for each
    // of the two reasons.
    const QString outside = u"以下 1 名员工不在您的管理范围内，没有读取数据：%1。需由管理其所在部门的操作员读取。"_s;
    const QString noDepartment = u"以下 1 名员工在人事档案中没有所属部门，没有读取数据：A003。需先在人事档案中填写其所属部门。"_s;
    const struct {
        const char *scope;
        bool otherSet;
        int written;
        QString passedBy;
    } cases[] = {
        // May has A001..A003 (and A009, without a June row).
        {"总公司\\生产部", false, 1, outside.arg(u"A002 李四"_s) + u"\n"_s + noDepartment},
        {"总公司\\销售部", false, 1, outside.arg(u"A001"_s) + u"\n"_s + noDepartment},
        {"总公司", false, 2, noDepartment},
        // 管理人员's June has A001 and A003.
        {"总公司\\生产部", true, 1, noDepartment},
        {"总公司\\销售部", true, 0, outside.arg(u"A001"_s) + u"\n"_s + noDepartment},
    };
    // The cases run in turn on the same rows. They write only 工资4, on which no expected value
    // depends, and a row written before counts again: 总公司 gives 2 although the first two cases
    // have already written A001 and A002.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.scope) + (c.otherSet ? " from the other set" : " from May"));
        const QString scope = QString::fromUtf8(c.scope);
        const QString sourceSet = c.otherSet ? kOther : kCopySet;
        const QString sourceMonth = c.otherSet ? kJune : kMay;
        // 生产人员 has three items, so 工资4 belongs to none of them. The copy goes by column name and
        // does not ask for an item behind it.
        const int written = c.otherSet
                                ? SalaryCopy::fromSet(db(), scope, kOther, kJune, u"工资4"_s, kCopySet, kJune, u"工资4"_s)
                                : SalaryCopy::fromMonth(db(), scope, kCopySet, kMay, kJune, {u"工资4"_s});
        EXPECT_EQ(written, c.written);
        // The scope, source and target must be the ones given to the copy, or the notice would
        // speak of other rows. It still names the passed-over employees after the copy has run.
        EXPECT_EQ(SalaryCopy::passedBy(db(), scope, sourceSet, sourceMonth, kCopySet, kJune), c.passedBy);
    }
}

TEST_P(SalaryCopyTest, OfTwoSourceRowsOfAnEmployeeTheHighestNumberWins)
{
    // Added after the fixture's rows, these two get the higher 编号. Their amounts differ from the
    // earlier ones, so 1500 instead of 1100, and 9999 instead of 9100, shows which source row was
    // used.
    insertRow(kCopySet, kMay, u"A001"_s, {6300, 1500, 7800});
    insertRow(kOther, kJune, u"A001"_s, {8100, 510, 610, 9999});
    struct Case {
        const char *name;
        std::function<int()> copy;
        const char *a001;
    };
    // Both copies write 工资2 of the same June row, so the second result replaces the first and does
    // not depend on it.
    const QList<Case> cases = {
        {"another month", [&] { return SalaryCopy::fromMonth(db(), u"总公司"_s, kCopySet, kMay, kJune, {u"工资2"_s}); }, "A001|6000|1500|6100|0"},
        {"another set", [&] { return SalaryCopy::fromSet(db(), u"总公司"_s, kOther, kJune, u"工资4"_s, kCopySet, kJune, u"工资2"_s); },
         "A001|6000|9999|6100|0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.copy();
        EXPECT_EQ(month(kCopySet, kJune).first(), QString::fromLatin1(c.a001));
    }
}

TEST_P(SalaryCopyTest, SetNamesWithQuotesAreBound)
{
    // The quoted set serves as source and target of the first copy and as source of the second, so
    // its name passes through both functions.
    insertRow(kQuoted, kMay, u"A001"_s, {10, 20, 30});
    insertRow(kQuoted, kJune, u"A001"_s, {1, 2, 3});
    EXPECT_EQ(SalaryCopy::fromMonth(db(), u"总公司"_s, kQuoted, kMay, kJune, {u"工资1"_s, u"工资2"_s, u"工资3"_s}), 1);
    EXPECT_EQ(month(kQuoted, kJune), QStringList{u"A001|10|20|30|0"_s});
    // This reads the 工资3 that the copy above has just set, so 30 arrives and not the 3 first
    // inserted. The two calls must stay in this order.
    EXPECT_EQ(SalaryCopy::fromSet(db(), u"总公司"_s, kQuoted, kJune, u"工资3"_s, kCopySet, kJune, u"工资1"_s), 1);
    EXPECT_EQ(month(kCopySet, kJune).first(), u"A001|30|100|6100|0"_s);
}

TEST_P(SalaryCopyTest, ARefusedRowOrColumnLeavesEveryRowAsItWas)
{
    const QStringList before = rows();
    // Column names cannot be bound as values, so the copy has to refuse a wrong one itself: a
    // number outside the pay columns, a text that is more than a name, or a column of another
    // kind. In fromMonth the bad name follows a valid 工资1, so a copy that wrote item by item would
    // leave a trace in the comparison below.
    for (const QString &bad : {u"工资61"_s, u"工资0"_s, u"工资1]=0,[工资2"_s, u"姓名"_s}) {
        EXPECT_THROW(SalaryCopy::fromMonth(db(), u"总公司"_s, kCopySet, kMay, kJune, {u"工资1"_s, bad}), DbError) << bad.toStdString();
        EXPECT_THROW(SalaryCopy::fromSet(db(), u"总公司"_s, kOther, kJune, bad, kCopySet, kJune, u"工资2"_s), DbError) << bad.toStdString();
    }
    EXPECT_EQ(rows(), before);

    // A trigger refusing A003's row: the copy fails whole with the database's message.
    failOnRow("A003");
    try {
        // A001 and A002 would be updated without complaint. If either kept its new amounts when
        // A003 is refused, the comparison after the catch would show it.
        SalaryCopy::fromMonth(db(), u"总公司"_s, kCopySet, kMay, kJune, {u"工资1"_s, u"工资2"_s});
        FAIL() << "the trigger did not refuse";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(u"该员工工资不能修改"_s)) << e.message().toStdString();
    }
    EXPECT_EQ(rows(), before);
    // Inside a caller's transaction the failure undoes the copy too.
    {
        // The transaction is never committed and ends with the block. The rows are read only after
        // that, since PostgreSQL takes no further statement in a failed transaction until it is
        // rolled back.
        Transaction tx(db());
        EXPECT_THROW(SalaryCopy::fromSet(db(), u"总公司"_s, kOther, kJune, u"工资4"_s, kCopySet, kJune, u"工资2"_s), DbError);
    }
    EXPECT_EQ(rows(), before);
}

// ---- The dialogs ----

TEST_P(SalaryCopyTest, MonthDialogOffersOtherMonthsChecksAndAcceptsTheTickedItems)
{
    auto *w = windows->as<TfrmGongziRead>(u"TfrmGongziRead"_s);
    ASSERT_NE(w, nullptr);
    w->prepare(kCopySet, kJune);
    w->show();
    opened << w;
    EXPECT_EQ(w->windowTitle(), u"读取本帐套其他月份工资数据"_s);
    EXPECT_EQ(child<QLabel>(w, "Label2")->text(), kCopySet);
    // The month shown in the sheet is not offered; none is chosen.
    EXPECT_EQ(texts(w->ComboBox1()), (QStringList{kMay, u"2024-04"_s}));
    // With no month preselected the operator has to choose one, which is what the first refusal
    // below depends on.
    EXPECT_EQ(w->ComboBox1()->currentIndex(), -1);
    QTreeWidget *list = w->ListView1();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    for (const auto &[i, name] : {std::pair{0, "基本工资"}, std::pair{1, "绩效奖金"}, std::pair{2, "实发工资"}}) {
        EXPECT_EQ(list->topLevelItem(i)->text(0), QString::fromUtf8(name));
        EXPECT_EQ(list->topLevelItem(i)->text(1), u"工资%1"_s.arg(i + 1));
        EXPECT_EQ(list->topLevelItem(i)->checkState(0), Qt::Unchecked);
    }
    // The hidden column carries the pay column's name beside the item's name; columns() returns
    // names of this form.
    EXPECT_TRUE(list->isColumnHidden(1));

    const QStringList before = rows();
    // Neither a month nor an item is chosen yet, and only the month is asked for: the checks stop
    // at the first thing missing.
    click(w, "BitBtn1");
    EXPECT_EQ(script.texts(), QStringList{u"请选择要读取数据的工资月份！"_s});
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(w->focusWidget(), w->ComboBox1());
    w->ComboBox1()->setCurrentIndex(0);
    script.clear();
    click(w, "BitBtn1");
    EXPECT_EQ(script.texts(), QStringList{u"请选择要读取的工资项目！"_s});

    // 全选 ticks every row, 反选 inverts every tick.
    click(w, "BitBtn3");
    EXPECT_EQ(w->columns(), (QStringList{u"工资1"_s, u"工资2"_s, u"工资3"_s}));
    // With all three ticked and the first cleared, 工资2 and 工资3 are left; inverting that leaves 工资1
    // alone.
    list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    click(w, "BitBtn4");
    EXPECT_EQ(w->columns(), QStringList{u"工资1"_s});
    // Inverting again gives 工资2 and 工资3, 全选 then ticks all three whatever their state, and the
    // last inversion leaves none. Had 全选 toggled the ticks, 工资2 and 工资3 would remain here.
    click(w, "BitBtn4");
    click(w, "BitBtn3");
    click(w, "BitBtn4");
    EXPECT_TRUE(w->columns().isEmpty());
    list->topLevelItem(1)->setCheckState(0, Qt::Checked);

    // No keeps the dialog open; Yes accepts with the choice. Neither writes.
    script.clear();
    // The answer has to be in place before the click, because the question comes up while the
    // click is being handled.
    script.answer(Prompt::Answer::No);
    click(w, "BitBtn1");
    EXPECT_EQ(script.texts(), QStringList{u"是否确定读取【2024-05】中所选工资项目的数据到【2024-06】！"_s});
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().buttons, Prompt::Buttons::YesNo);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isOk);
    script.answer(Prompt::Answer::Yes);
    click(w, "BitBtn1");
    EXPECT_TRUE(w->isOk);
    EXPECT_FALSE(w->isVisible());
    // The choice stays readable after the dialog has closed, which the caller needs for its copy.
    EXPECT_EQ(w->sourceMonth(), kMay);
    EXPECT_EQ(w->columns(), QStringList{u"工资2"_s});
    EXPECT_EQ(rows(), before);

    // The caller's copy with the accepted choice.
    SalaryCopy::fromMonth(db(), u"总公司"_s, kCopySet, w->sourceMonth(), kJune, w->columns());
    // Entry 3 is A004, which has no May row and keeps 400; entry 0 is A001, which takes 1100 from
    // May.
    EXPECT_EQ(month(kCopySet, kJune).at(3), u"A004|3000|400|3400|0"_s);
    EXPECT_EQ(month(kCopySet, kJune).at(0), u"A001|6000|1100|6100|0"_s);

    // A set with a single month offers none and refuses; 取消关闭 clears isOk.
    insertRow(kQuoted, kJune, u"A001"_s, {1, 2, 3});
    // The same window is used again after an accepted run, so the old isOk and the old tick on
    // 绩效奖金 must both be gone, or the caller could act on the earlier choice.
    w->prepare(kQuoted, kJune);
    w->show();
    EXPECT_FALSE(w->isOk);
    EXPECT_EQ(w->ComboBox1()->count(), 0);
    EXPECT_EQ(w->ListView1()->topLevelItem(1)->checkState(0), Qt::Unchecked);
    script.clear();
    // Ticking every item first leaves the month as the only thing missing, so the refusal can have
    // no other cause.
    click(w, "BitBtn3");
    click(w, "BitBtn1");
    EXPECT_EQ(script.texts(), QStringList{u"请选择要读取数据的工资月份！"_s});
    click(w, "BitBtn2");
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->isOk);
}

TEST_P(SalaryCopyTest, SetDialogChecksInOrderAndAcceptsOnePair)
{
    auto *w = windows->as<TfrmGongziReadElse>(u"TfrmGongziReadElse"_s);
    ASSERT_NE(w, nullptr);
    w->prepare(kCopySet, kJune);
    w->show();
    opened << w;
    EXPECT_EQ(w->windowTitle(), u"读取其他帐套工资数据"_s);
    EXPECT_EQ(child<QLabel>(w, "Label7")->text(), kCopySet);
    EXPECT_EQ(child<QLabel>(w, "Label8")->text(), kJune);
    EXPECT_EQ(w->focusWidget(), w->ComboBox1());
    EXPECT_EQ(texts(w->ComboBox1()), (QStringList{kOther, kQuoted}));
    EXPECT_EQ(texts(w->ComboBox4()), (QStringList{u"基本工资"_s, u"绩效奖金"_s, u"实发工资"_s}));
    for (QComboBox *box : {w->ComboBox1(), w->ComboBox2(), w->ComboBox3(), w->ComboBox4()})
        EXPECT_EQ(box->currentIndex(), -1) << box->objectName().toStdString();
    EXPECT_EQ(w->ComboBox2()->count(), 0);

    // Each empty box in turn refuses with the focus on it.
    const QStringList before = rows();
    // Each step clicks 确定 with one box still empty, expects that box's message, and then fills it
    // so that the next round gets one check further. The order is fixed: the second and third
    // boxes have no entries until a source set is chosen.
    struct Step {
        const char *message;
        QComboBox *box;
        int choice;
    };
    const QList<Step> steps = {{"请选择其他帐套！", w->ComboBox1(), 0},
                               {"请选择其他帐套工资月份！", w->ComboBox2(), 0},
                               {"请选择其他帐套工资项目！", w->ComboBox3(), 3},
                               {"请选择当前帐套工资项目！", w->ComboBox4(), 1}};
    for (const Step &s : steps) {
        SCOPED_TRACE(s.message);
        script.clear();
        click(w, "BitBtn1");
        EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(s.message)});
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        // The focus is checked before the choice is made, because choosing the source set moves it
        // on to ComboBox2.
        EXPECT_EQ(w->focusWidget(), s.box);
        s.box->setCurrentIndex(s.choice);
        if (s.box == w->ComboBox1()) {
            // Choosing the source set lists its months and items and moves on.
            EXPECT_EQ(texts(w->ComboBox2()), (QStringList{kJune, u"2024-03"_s}));
            EXPECT_EQ(texts(w->ComboBox3()), (QStringList{u"基本工资"_s, u"岗位津贴"_s, u"绩效奖金"_s, u"实发工资"_s}));
            EXPECT_EQ(w->focusWidget(), w->ComboBox2());
        }
    }

    script.clear();
    script.answer(Prompt::Answer::No);
    click(w, "BitBtn1");
    EXPECT_EQ(script.texts(),
              QStringList{u"是否确定读取【管理人员】，【2024-06】，【实发工资】的数据到当前帐套的【绩效奖金】中？"_s});
    EXPECT_EQ(script.last().buttons, Prompt::Buttons::YesNo);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isOk);
    script.answer(Prompt::Answer::Yes);
    click(w, "BitBtn1");
    EXPECT_TRUE(w->isOk);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->sourceSet(), kOther);
    EXPECT_EQ(w->sourceMonth(), kJune);
    // The boxes show item names, but the dialog hands out columns: 实发工资 is the fourth item of 管理人员
    // and 绩效奖金 the second of 生产人员.
    EXPECT_EQ(w->sourceColumn(), u"工资4"_s);
    EXPECT_EQ(w->targetColumn(), u"工资2"_s);
    EXPECT_EQ(rows(), before);

    // Another set chosen afterwards lists its own months and items.
    w->ComboBox1()->setCurrentIndex(1);
    // The months come from a set's salary rows and the items from its item list. 王's班组 has items
    // but no rows, so only the month box is empty.
    EXPECT_EQ(w->ComboBox2()->count(), 0);
    EXPECT_EQ(texts(w->ComboBox3()), (QStringList{u"基本工资"_s, u"绩效奖金"_s, u"实发工资"_s}));

    // The next showing starts empty; 取消关闭 clears isOk.
    w->prepare(kOther, u"2024-03"_s);
    w->show();
    EXPECT_FALSE(w->isOk);
    // The current set is now 管理人员, so it drops out of the sources and 生产人员 takes its place, while
    // the target items are those of 管理人员.
    EXPECT_EQ(texts(w->ComboBox1()), (QStringList{kCopySet, kQuoted}));
    EXPECT_EQ(texts(w->ComboBox4()), (QStringList{u"基本工资"_s, u"岗位津贴"_s, u"绩效奖金"_s, u"实发工资"_s}));
    EXPECT_EQ(child<QLabel>(w, "Label8")->text(), u"2024-03"_s);
    for (QComboBox *box : {w->ComboBox1(), w->ComboBox2(), w->ComboBox3(), w->ComboBox4()})
        EXPECT_EQ(box->currentIndex(), -1) << box->objectName().toStdString();
    click(w, "BitBtn2");
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->isOk);
}

} // namespace
