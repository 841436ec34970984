// The save checks of a transfer, the columns of its row and the transfer
// cascade over the archive and its linked tables.
#include "affairs/transfers/transfercascade.h"
#include "affairs/transfers/transfercheck.h"
#include "archive/employeelinks.h"
#include "archive/linkedrows.h"
#include "frame/records/refusal.h"
#include "platform/db/sqlliteral.h"
#include "support/dbtest.h"
#include "support/tablerows.h"

#include <QMap>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

const QString kOldDep = u"总公司\\生产部"_s;
const QString kNewDep = u"总公司\\销售部"_s;

struct CheckCase {
    const char *name;
    TransferInput input;
    QString message; // empty: the save may go on
    QString focus;
};

TransferInput ticked(bool dep, const QString &department, bool post, const QString &postText, bool pay,
                     const QString &basePay, const QString &kind = u"调岗"_s)
{
    return TransferInput{dep, department, post, postText, pay, basePay, kind};
}

TEST(TransferChecks, EachMessageWithItsBox)
{
    const QList<CheckCase> cases = {
        {"nothing ticked", ticked(false, kNewDep, false, {}, false, {}), u"请至少选择一项变动！"_s, {}},
        {"nothing ticked and no kind", ticked(false, {}, false, {}, false, {}, {}), u"请至少选择一项变动！"_s, {}},
        {"department empty", ticked(true, {}, true, u"主管"_s, false, {}), u"新部门必须填写！"_s,
         u"新部门"_s},
        {"department of blanks", ticked(true, u"  "_s, false, {}, false, {}), u"新部门必须填写！"_s,
         u"新部门"_s},
        {"post empty", ticked(true, kNewDep, true, {}, true, {}), u"新职务必须填写！"_s, u"新职务"_s},
        {"pay empty", ticked(false, {}, false, {}, true, {}), u"新工资必须填写！"_s, u"新基本工资"_s},
        {"pay no number", ticked(false, {}, false, {}, true, u"12abc"_s), u"【新工资】必须输入数字！"_s,
         u"新基本工资"_s},
        {"pay infinite", ticked(false, {}, false, {}, true, u"inf"_s), u"【新工资】必须输入数字！"_s,
         u"新基本工资"_s},
        {"pay before kind", ticked(false, {}, false, {}, true, u"x"_s, {}), u"【新工资】必须输入数字！"_s,
         u"新基本工资"_s},
        {"kind empty", ticked(true, kNewDep, false, {}, false, {}, {}), u"调动类型必须填写！"_s, u"调动类型"_s},
        {"pay whole", ticked(false, {}, false, {}, true, u"5000"_s), {}, {}},
        {"pay with blanks and a fraction", ticked(false, {}, false, {}, true, u" 5000.5 "_s), {}, {}},
        {"all three", ticked(true, kNewDep, true, u"主管"_s, true, u"-1.25"_s), {}, {}},
        {"unticked boxes are not read", ticked(true, kNewDep, false, {}, false, u"12abc"_s), {}, {}},
    };
    for (const CheckCase &c : cases) {
        const std::optional<TransferRefusal> refusal = Transfers::checkTransfer(c.input);
        if (c.message.isEmpty()) {
            EXPECT_FALSE(refusal) << c.name << ": " << refusal->message.toStdString();
            continue;
        }
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_EQ(refusal->message, c.message) << c.name;
        EXPECT_EQ(refusal->focusField, c.focus) << c.name;
    }
}

TEST(TransferChecks, TheChangeAndTheRowFollowTheTickedBoxes)
{
    const TransferInput payOnly = ticked(false, kNewDep, false, u"主管"_s, true, u" 5000 "_s);
    const TransferChange change = Transfers::changeOf(payOnly);
    EXPECT_FALSE(change.department);
    EXPECT_FALSE(change.post);
    EXPECT_EQ(change.basePay, u" 5000 "_s);
    EXPECT_EQ(Transfers::basePayNumber(*change.basePay), 5000.0);

    const PickedEmployee e{u"1001"_s, u"张三"_s, kOldDep, u"工人"_s, 3000.0};
    // Without 新部门 the row stays under the employee's department.
    TransferRowValues row = Transfers::employeeColumns(e, payOnly);
    EXPECT_EQ(row.fields, (QStringList{u"员工编号"_s, u"员工姓名"_s, u"原部门"_s,
                                       u"原职务"_s, u"原基本工资"_s, u"所属部门"_s}));
    EXPECT_EQ(row.values, (QVariantList{u"1001"_s, u"张三"_s, kOldDep, u"工人"_s, 3000.0, kOldDep}));
    // With it the row moves with the employee.
    row = Transfers::employeeColumns(e, ticked(true, kNewDep, false, {}, false, {}));
    EXPECT_EQ(row.value(u"原部门"_s).toString(), kOldDep);
    EXPECT_EQ(row.value(u"所属部门"_s).toString(), kNewDep);
    EXPECT_EQ(Transfers::rowDepartment(ticked(false, kNewDep, true, u"主管"_s, false, {}), kOldDep), kOldDep);
}

TEST(TransferChecks, TheDepartmentListIsTheLinkedListWithoutTheTransfers)
{
    ASSERT_EQ(TransferDepartmentTables.size(), 23);
    EXPECT_FALSE(TransferDepartmentTables.contains(u"员工调动"_s));
    QStringList expected = EmployeeLinkedTables;
    expected.removeAll(u"员工调动"_s);
    EXPECT_EQ(TransferDepartmentTables, expected);
    EXPECT_EQ(TransferDepartmentTables.at(4), u"职称评定"_s);
    EXPECT_EQ(TransferDepartmentTables.at(5), u"合同管理"_s);
    EXPECT_EQ(TransferDepartmentTables.last(), u"提成工资档案"_s);
    for (const QString &t : JobLinkedTables)
        EXPECT_TRUE(TransferDepartmentTables.contains(t)) << t.toStdString();
}

// Two employees, 1001 and 1002, each with one row in every table the
// cascade writes and one transfer row of earlier.
class TransferCascadeTest : public DbTest {
protected:
    void prepare() override
    {
        for (const QString &no : {u"1001"_s, u"1002"_s}) {
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[基本工资]) values (?,?,?,?,?)"_s,
                      {no, u"员工"_s + no, kOldDep, u"工人"_s, 3000});
            insertLinkedRows(db(), no, kOldDep);
        }
    }

    // Every row of every table the cascade may touch, as text.
    QMap<QString, QStringList> snapshot()
    {
        QMap<QString, QStringList> out;
        for (const QString &t : EmployeeLinkedTables + QStringList{u"人事档案"_s}) {
            const QString key = t == u"人事档案"_s ? u"编号"_s : u"员工编号"_s;
            const Rows rows = db().query(u"select * from [%1] order by [%2]"_s.arg(t, key));
            for (const QVariantList &r : rows.data) {
                QStringList cells;
                for (const QVariant &v : r)
                    cells << (v.isNull() ? u"<null>"_s : v.toString());
                out[t] << cells.join(QLatin1Char('|'));
            }
        }
        return out;
    }
    QVariant cell(const QString &table, const QString &column, const QString &number)
    {
        const QString key = table == u"人事档案"_s ? u"编号"_s : u"员工编号"_s;
        return db().scalar(u"select [%1] from [%2] where [%3]=?"_s.arg(column, table, key), {number});
    }
};
KORVAN_ENGINES(TransferCascadeTest);

TEST_P(TransferCascadeTest, DepartmentAndPositionReachTheirTablesOnly)
{
    const QMap<QString, QStringList> before = snapshot();
    Transfers::upDep(db(), u"1001"_s, TransferChange{kNewDep, u"主管"_s, std::nullopt});

    EXPECT_EQ(cell(u"人事档案"_s, u"所属部门"_s, u"1001"_s).toString(), kNewDep);
    EXPECT_EQ(cell(u"人事档案"_s, u"职务"_s, u"1001"_s).toString(), u"主管"_s);
    for (const QString &t : TransferDepartmentTables) {
        EXPECT_EQ(cell(t, u"所属部门"_s, u"1001"_s).toString(), kNewDep) << t.toStdString();
        if (JobLinkedTables.contains(t)) {
            EXPECT_EQ(cell(t, u"职务"_s, u"1001"_s).toString(), u"主管"_s) << t.toStdString();
        }
    }
    // The earlier transfer row keeps the department it was filed under.
    EXPECT_EQ(cell(u"员工调动"_s, u"所属部门"_s, u"1001"_s).toString(), kOldDep);

    // Nothing else changed: with 1001's department and position put back by
    // hand every row of every table is as before, 1002's rows included; so
    // the personal-history, office-item and salary-set rows took the
    // department only.
    db().exec(u"update [人事档案] set [所属部门]=?,[职务]='工人' where [编号]='1001'"_s, {kOldDep});
    for (const QString &t : TransferDepartmentTables)
        db().exec(u"update [%1] set [所属部门]=? where [员工编号]='1001'"_s.arg(t), {kOldDep});
    for (const QString &t : JobLinkedTables)
        db().exec(u"update [%1] set [职务]='旧职务' where [员工编号]='1001'"_s.arg(t));
    EXPECT_EQ(snapshot(), before);
}

// A record save and a transfer of the same employee at the same moment on
// two workstations: both hold the archive row before the linked rows, so the
// transfer waits for the save instead of meeting it in the opposite order,
// and both are written whole.
TEST_P(TransferCascadeTest, ARecordSaveAndATransferOfOneEmployeeWaitForEachOther)
{
    const QString number = u"1001"_s;
    std::optional<QString> transferFailure;
    std::thread transfer;
    {
        Transaction save(db());
        upElse(db(), number, number,
               EmployeeIdentity{u"张三"_s, kOldDep, u"工人"_s, {}, {}, {}, {}});
        transfer = std::thread([&] {
            std::unique_ptr<Db> other = testDb().connectAgain();
            try {
                Transaction tx(*other);
                Transfers::upDep(*other, number, TransferChange{kNewDep, u"主管"_s, std::nullopt});
                tx.commit();
            } catch (const DbError &e) {
                transferFailure = e.message();
            }
        });
        waitForLockWaiter(db());
        db().exec(u"update [人事档案] set [姓名]='张三',[所属部门]=? where [编号]=?"_s, {kOldDep, number});
        save.commit();
    }
    transfer.join();
    EXPECT_EQ(transferFailure, std::nullopt) << transferFailure.value_or(QString()).toStdString();
    EXPECT_EQ(cell(u"人事档案"_s, u"姓名"_s, number).toString(), u"张三"_s);
    EXPECT_EQ(cell(u"人事档案"_s, u"所属部门"_s, number).toString(), kNewDep);
    for (const QString &t : TransferDepartmentTables) {
        EXPECT_EQ(cell(t, u"所属部门"_s, number).toString(), kNewDep) << t.toStdString();
        EXPECT_EQ(cell(t, u"员工姓名"_s, number).toString(), u"张三"_s) << t.toStdString();
    }
}

TEST_P(TransferCascadeTest, PayOnlyChangesTheArchivePayAlone)
{
    QMap<QString, QStringList> before = snapshot();
    Transfers::upDep(db(), u"1001"_s, TransferChange{std::nullopt, std::nullopt, u" 5000.5 "_s});
    EXPECT_EQ(cell(u"人事档案"_s, u"基本工资"_s, u"1001"_s).toDouble(), 5000.5);
    EXPECT_EQ(cell(u"人事档案"_s, u"基本工资"_s, u"1002"_s).toDouble(), 3000.0);
    // Nothing else changed: put the pay back and compare everything.
    db().exec(u"update [人事档案] set [基本工资]=3000 where [编号]='1001'"_s);
    EXPECT_EQ(snapshot(), before);
}

TEST_P(TransferCascadeTest, NothingTickedWritesNothing)
{
    const QMap<QString, QStringList> before = snapshot();
    Transfers::upDep(db(), u"1001"_s, TransferChange{});
    EXPECT_EQ(snapshot(), before);
}

TEST_P(TransferCascadeTest, AQuoteInTheTextsIsStoredAsTyped)
{
    const QString dep = u"总公司\\O'Neil's department"_s;
    const QString post = u"O'Neil's 主管"_s;
    Transfers::upDep(db(), u"1001"_s, TransferChange{dep, post, std::nullopt});
    EXPECT_EQ(cell(u"人事档案"_s, u"所属部门"_s, u"1001"_s).toString(), dep);
    for (const QString &t : TransferDepartmentTables)
        EXPECT_EQ(cell(t, u"所属部门"_s, u"1001"_s).toString(), dep) << t.toStdString();
    for (const QString &t : JobLinkedTables)
        EXPECT_EQ(cell(t, u"职务"_s, u"1001"_s).toString(), post) << t.toStdString();
}

TEST_P(TransferCascadeTest, APayThatIsNoNumberWritesNothing)
{
    const QMap<QString, QStringList> before = snapshot();
    try {
        Transfers::upDep(db(), u"1001"_s, TransferChange{kNewDep, u"主管"_s, u"12abc"_s});
        FAIL() << "a pay that is no number was taken";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), u"【新工资】必须输入数字！"_s);
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_P(TransferCascadeTest, AFailureInOneTableUndoesTheWholeTransfer)
{
    const QMap<QString, QStringList> before = snapshot();
    // The last position statement is refused, after the new transfer row and
    // every department statement and every other position statement were
    // written.
    DbRefusal refusal(db(), u"提成工资档案"_s, u"update"_s, u"new.\"职务\"='主管'"_s,
                      u"提成工资档案 refuses the row"_s);
    const std::optional<PickedEmployee> e = Transfers::readEmployee(db(), u"1001"_s);
    ASSERT_TRUE(e);
    const TransferInput input = ticked(true, kNewDep, true, u"主管"_s, true, u"5000"_s);
    try {
        Transaction tx(db());
        const TransferRowValues row = Transfers::employeeColumns(*e, input);
        db().exec(u"insert into [员工调动] ([员工编号],[员工姓名],[原部门],[原职务],[原基本工资],[所属部门],[新部门],[新职务],"
                                 "[新基本工资],[调动类型]) values (?,?,?,?,?,?,?,?,?,?)"_s,
                  row.values + QVariantList{input.department, input.post, 5000, input.kind});
        Transfers::upDep(db(), e->number, Transfers::changeOf(input));
        tx.commit();
        FAIL() << "the refused row went through";
    } catch (const DbError &error) {
        EXPECT_TRUE(error.message().contains(u"refuses the row"_s)) << error.message().toStdString();
    }
    EXPECT_EQ(snapshot(), before);
    refusal.lift();
}

TEST_P(TransferCascadeTest, ReadEmployeeGivesTheRowItsOriginalColumns)
{
    const std::optional<PickedEmployee> e = Transfers::readEmployee(db(), u"1002"_s);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number, u"1002"_s);
    EXPECT_EQ(e->name, u"员工1002"_s);
    EXPECT_EQ(e->department, kOldDep);
    EXPECT_EQ(e->post, u"工人"_s);
    EXPECT_EQ(e->basePay.toDouble(), 3000.0);
    EXPECT_FALSE(Transfers::readEmployee(db(), u"9999"_s));
    EXPECT_FALSE(Transfers::readEmployee(db(), u"1002' or '1'='1"_s));
}

} // namespace

namespace {

// A batch of transfers against the same transfers one by one: 1003 is in
// the archive without a linked row, 1002 is picked twice.
class TransferBatchTest : public TransferCascadeTest {
protected:
    void prepare() override
    {
        TransferCascadeTest::prepare();
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[基本工资]) values ('1003','O''Neil',?,'技工',4000)"_s,
                  {kOldDep});
    }

    // Every row of the tables a transfer writes, without the transfer rows'
    // keys, sorted as text.
    QMap<QString, QStringList> rows()
    {
        QMap<QString, QStringList> out;
        for (const QString &t : EmployeeLinkedTables + QStringList{u"人事档案"_s}) {
            QStringList columns = db().columns(t);
            if (t == u"员工调动"_s)
                columns.removeAll(u"编号"_s);
            out[t] = tableRows(db(), t, columns);
            out[t].sort();
        }
        return out;
    }

    const QStringList picked = {u"1002"_s, u"1001"_s, u"1003"_s, u"1002"_s};
    const TransferInput input = ticked(true, kNewDep, true, u"主管"_s, true, u"5000"_s);
    const TransferRowValues shared{{u"新部门"_s, u"新职务"_s, u"新基本工资"_s, u"调动类型"_s,
                                    u"调动时间"_s, u"备注"_s},
                                   {kNewDep, u"主管"_s, 5000, u"调岗"_s, u"2024-06-01"_s,
                                    u"批量"_s}};
};
KORVAN_ENGINES(TransferBatchTest);

TEST_P(TransferBatchTest, ABatchWritesWhatTheTransfersOneByOneWrite)
{
    for (const TransferInput &change :
         {input, ticked(false, {}, true, u"主管"_s, false, {}), ticked(true, kNewDep, false, {}, false, {})}) {
        QMap<QString, QStringList> oneByOne;
        {
            // Every employee read as the archive holds him at the save (one
            // picked twice has his row twice alike), then row and cascade
            // one employee after the other.
            Transaction tx(db());
            QMap<QString, PickedEmployee> atSave;
            for (const QString &number : picked) {
                const std::optional<PickedEmployee> e = Transfers::readEmployee(db(), number);
                ASSERT_TRUE(e);
                atSave.insert(number, *e);
            }
            for (const QString &number : picked) {
                const TransferRowValues own = Transfers::employeeColumns(atSave.value(number), change);
                db().exec(u"insert into [员工调动] (%1) values (%2)"_s
                              .arg(sqlColumnList(own.fields + shared.fields), sqlPlaceholders(own.fields.size() + shared.fields.size())),
                          own.values + shared.values);
                Transfers::upDep(db(), number, Transfers::changeOf(change));
            }
            oneByOne = rows();
        }
        Transaction tx(db());
        EXPECT_EQ(Transfers::addTransfers(db(), u"总公司"_s, picked, change, shared), 4);
        EXPECT_EQ(rows(), oneByOne);
        EXPECT_EQ(db().scalar(u"select count(*) from [员工调动] where [员工编号]='1002' and [新部门]=?"_s, {kNewDep}).toInt(), 2);
    }
}

// A batch stores its amounts as the server's money columns keep them (four
// decimals, half away from zero): the transfer rows' 新基本工资 and the
// archive's 基本工资 hold the same values on both engines, typed as text
// or given as a number, and so does a transfer of one employee.
TEST_P(TransferBatchTest, ABatchRoundsItsAmountsAsTheColumnsStoreThem)
{
    const struct {
        const char *typed;
        double server; // what numeric(19,4) stores
    } cases[] = {{"5000.12345", 5000.1235}, {"0.0000000001", 0}};
    for (const auto &c : cases) {
        for (const QVariant &given : {QVariant(QString::fromUtf8(c.typed)), QVariant(QString::fromUtf8(c.typed).toDouble())}) {
            SCOPED_TRACE(c.typed);
            Transaction tx(db());
            TransferRowValues typed = shared;
            typed.values[typed.fields.indexOf(u"新基本工资"_s)] = given;
            const TransferInput pay = ticked(false, {}, false, {}, true, QString::fromUtf8(c.typed));
            EXPECT_EQ(Transfers::addTransfers(db(), u"总公司"_s, {u"1001"_s, u"1003"_s}, pay, typed), 2);
            const Rows written = db().query(u"select [新基本工资],[原基本工资] from [员工调动] where [备注]='批量' order by [员工编号]"_s);
            ASSERT_EQ(written.size(), 2);
            for (const QVariantList &r : written.data)
                EXPECT_EQ(r.at(0).toDouble(), c.server);
            EXPECT_EQ(written.data.at(0).at(1).toDouble(), 3000.0);
            EXPECT_EQ(written.data.at(1).at(1).toDouble(), 4000.0);
            for (const QString &number : {u"1001"_s, u"1003"_s})
                EXPECT_EQ(cell(u"人事档案"_s, u"基本工资"_s, number).toDouble(), c.server);
            Transfers::upDep(db(), u"1002"_s, Transfers::changeOf(pay));
            EXPECT_EQ(cell(u"人事档案"_s, u"基本工资"_s, u"1002"_s).toDouble(), c.server);
        }
    }
}

TEST_P(TransferBatchTest, ARowsFirstEmployeeKeepsThePickOrder)
{
    Transfers::addTransfers(db(), u"总公司"_s, picked, input, shared);
    const Rows written = db().query(u"select [员工编号],[原部门],[所属部门] from [员工调动] where [备注]='批量' order by [编号]"_s);
    ASSERT_EQ(written.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(written.data.at(i).at(0).toString(), picked.at(i));
        EXPECT_EQ(written.data.at(i).at(1).toString(), kOldDep);
        EXPECT_EQ(written.data.at(i).at(2).toString(), kNewDep);
    }
}

TEST_P(TransferBatchTest, AnEmployeeGoneOrARefusedStatementLeavesEverythingAsItWas)
{
    const QMap<QString, QStringList> before = rows();
    try {
        Transfers::addTransfers(db(), u"总公司"_s, {u"1001"_s, u"9999"_s}, input, shared);
        FAIL() << "an employee without an archive row was transferred";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), u"以下员工已不在人事档案中，不能保存：9999"_s);
    }
    EXPECT_EQ(rows(), before);
    // The position statement of a table late in the cascade refuses 1002's
    // row, after the rows and the department statements were written.
    DbRefusal refusal(db(), u"计时工资档案"_s, u"update"_s,
                      u"new.\"员工编号\"='1002' and new.\"职务\"='主管'"_s, u"计时工资档案 refuses the row"_s);
    try {
        Transfers::addTransfers(db(), u"总公司"_s, picked, input, shared);
        FAIL() << "the refused row went through";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(u"refuses the row"_s)) << e.message().toStdString();
    }
    refusal.lift();
    EXPECT_EQ(rows(), before);
    // A pay that is no number writes nothing either.
    try {
        Transfers::addTransfers(db(), u"总公司"_s, picked, ticked(true, kNewDep, false, {}, true, u"12abc"_s), shared);
        FAIL() << "a pay that is no number was taken";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), u"【新工资】必须输入数字！"_s);
    }
    EXPECT_EQ(rows(), before);
}

} // namespace
