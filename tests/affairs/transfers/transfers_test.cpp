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
#include <QThread>

#include <thread>

namespace {

const QString kOldDep = QStringLiteral("总公司\\生产部");
const QString kNewDep = QStringLiteral("总公司\\销售部");

struct CheckCase {
    const char *name;
    TransferInput input;
    QString message; // empty: the save may go on
    QString focus;
};

TransferInput ticked(bool dep, const QString &department, bool post, const QString &postText, bool pay,
                     const QString &basePay, const QString &kind = QStringLiteral("调岗"))
{
    return TransferInput{dep, department, post, postText, pay, basePay, kind};
}

TEST(TransferChecks, EachMessageWithItsBox)
{
    const QList<CheckCase> cases = {
        {"nothing ticked", ticked(false, kNewDep, false, {}, false, {}), QStringLiteral("请至少选择一项变动！"), {}},
        {"nothing ticked and no kind", ticked(false, {}, false, {}, false, {}, {}), QStringLiteral("请至少选择一项变动！"), {}},
        {"department empty", ticked(true, {}, true, QStringLiteral("主管"), false, {}), QStringLiteral("新部门必须填写！"),
         QStringLiteral("新部门")},
        {"department of blanks", ticked(true, QStringLiteral("  "), false, {}, false, {}), QStringLiteral("新部门必须填写！"),
         QStringLiteral("新部门")},
        {"post empty", ticked(true, kNewDep, true, {}, true, {}), QStringLiteral("新职务必须填写！"), QStringLiteral("新职务")},
        {"pay empty", ticked(false, {}, false, {}, true, {}), QStringLiteral("新工资必须填写！"), QStringLiteral("新基本工资")},
        {"pay no number", ticked(false, {}, false, {}, true, QStringLiteral("12abc")), QStringLiteral("【新基本工资】必须输入数字！"),
         QStringLiteral("新基本工资")},
        {"pay infinite", ticked(false, {}, false, {}, true, QStringLiteral("inf")), QStringLiteral("【新基本工资】必须输入数字！"),
         QStringLiteral("新基本工资")},
        {"pay before kind", ticked(false, {}, false, {}, true, QStringLiteral("x"), {}), QStringLiteral("【新基本工资】必须输入数字！"),
         QStringLiteral("新基本工资")},
        {"kind empty", ticked(true, kNewDep, false, {}, false, {}, {}), QStringLiteral("调动类型必须填写！"), QStringLiteral("调动类型")},
        {"pay whole", ticked(false, {}, false, {}, true, QStringLiteral("5000")), {}, {}},
        {"pay with blanks and a fraction", ticked(false, {}, false, {}, true, QStringLiteral(" 5000.5 ")), {}, {}},
        {"all three", ticked(true, kNewDep, true, QStringLiteral("主管"), true, QStringLiteral("-1.25")), {}, {}},
        {"unticked boxes are not read", ticked(true, kNewDep, false, {}, false, QStringLiteral("12abc")), {}, {}},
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
    const TransferInput payOnly = ticked(false, kNewDep, false, QStringLiteral("主管"), true, QStringLiteral(" 5000 "));
    const TransferChange change = Transfers::changeOf(payOnly);
    EXPECT_FALSE(change.department);
    EXPECT_FALSE(change.post);
    EXPECT_EQ(change.basePay, QStringLiteral(" 5000 "));
    EXPECT_EQ(Transfers::basePayNumber(*change.basePay), 5000.0);

    const PickedEmployee e{QStringLiteral("1001"), QStringLiteral("张三"), kOldDep, QStringLiteral("工人"), 3000.0};
    // Without 新部门 the row stays under the employee's department.
    TransferRowValues row = Transfers::employeeColumns(e, payOnly);
    EXPECT_EQ(row.fields, (QStringList{QStringLiteral("员工编号"), QStringLiteral("员工姓名"), QStringLiteral("原部门"),
                                       QStringLiteral("原职务"), QStringLiteral("原基本工资"), QStringLiteral("所属部门")}));
    EXPECT_EQ(row.values, (QVariantList{QStringLiteral("1001"), QStringLiteral("张三"), kOldDep, QStringLiteral("工人"), 3000.0, kOldDep}));
    // With it the row moves with the employee.
    row = Transfers::employeeColumns(e, ticked(true, kNewDep, false, {}, false, {}));
    EXPECT_EQ(row.value(QStringLiteral("原部门")).toString(), kOldDep);
    EXPECT_EQ(row.value(QStringLiteral("所属部门")).toString(), kNewDep);
    EXPECT_EQ(Transfers::rowDepartment(ticked(false, kNewDep, true, QStringLiteral("主管"), false, {}), kOldDep), kOldDep);
}

TEST(TransferChecks, TheDepartmentListIsTheLinkedListWithoutTheTransfers)
{
    ASSERT_EQ(TransferDepartmentTables.size(), 23);
    EXPECT_FALSE(TransferDepartmentTables.contains(QStringLiteral("员工调动")));
    QStringList expected = EmployeeLinkedTables;
    expected.removeAll(QStringLiteral("员工调动"));
    EXPECT_EQ(TransferDepartmentTables, expected);
    EXPECT_EQ(TransferDepartmentTables.at(4), QStringLiteral("职称评定"));
    EXPECT_EQ(TransferDepartmentTables.at(5), QStringLiteral("合同管理"));
    EXPECT_EQ(TransferDepartmentTables.last(), QStringLiteral("提成工资档案"));
    for (const QString &t : JobLinkedTables)
        EXPECT_TRUE(TransferDepartmentTables.contains(t)) << t.toStdString();
}

// Two employees, 1001 and 1002, each with one row in every table the
// cascade writes and one transfer row of earlier.
class TransferCascadeTest : public DbTest {
protected:
    void prepare() override
    {
        for (const QString &no : {QStringLiteral("1001"), QStringLiteral("1002")}) {
            db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[基本工资]) values (?,?,?,?,?)"),
                      {no, QStringLiteral("员工") + no, kOldDep, QStringLiteral("工人"), 3000});
            insertLinkedRows(db(), no, kOldDep);
        }
    }

    // Every row of every table the cascade may touch, as text.
    QMap<QString, QStringList> snapshot()
    {
        QMap<QString, QStringList> out;
        for (const QString &t : EmployeeLinkedTables + QStringList{QStringLiteral("人事档案")}) {
            const QString key = t == QStringLiteral("人事档案") ? QStringLiteral("编号") : QStringLiteral("员工编号");
            const Rows rows = db().query(QStringLiteral("select * from [%1] order by [%2]").arg(t, key));
            for (const QVariantList &r : rows.data) {
                QStringList cells;
                for (const QVariant &v : r)
                    cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                out[t] << cells.join(QLatin1Char('|'));
            }
        }
        return out;
    }
    QVariant cell(const QString &table, const QString &column, const QString &number)
    {
        const QString key = table == QStringLiteral("人事档案") ? QStringLiteral("编号") : QStringLiteral("员工编号");
        return db().scalar(QStringLiteral("select [%1] from [%2] where [%3]=?").arg(column, table, key), {number});
    }
};
KORVAN_ENGINES(TransferCascadeTest);

TEST_P(TransferCascadeTest, DepartmentAndPositionReachTheirTablesOnly)
{
    const QMap<QString, QStringList> before = snapshot();
    Transfers::upDep(db(), QStringLiteral("1001"), TransferChange{kNewDep, QStringLiteral("主管"), std::nullopt});

    EXPECT_EQ(cell(QStringLiteral("人事档案"), QStringLiteral("所属部门"), QStringLiteral("1001")).toString(), kNewDep);
    EXPECT_EQ(cell(QStringLiteral("人事档案"), QStringLiteral("职务"), QStringLiteral("1001")).toString(), QStringLiteral("主管"));
    for (const QString &t : TransferDepartmentTables) {
        EXPECT_EQ(cell(t, QStringLiteral("所属部门"), QStringLiteral("1001")).toString(), kNewDep) << t.toStdString();
        if (JobLinkedTables.contains(t)) {
            EXPECT_EQ(cell(t, QStringLiteral("职务"), QStringLiteral("1001")).toString(), QStringLiteral("主管")) << t.toStdString();
        }
    }
    // The earlier transfer row keeps the department it was filed under.
    EXPECT_EQ(cell(QStringLiteral("员工调动"), QStringLiteral("所属部门"), QStringLiteral("1001")).toString(), kOldDep);

    // Nothing else changed: with 1001's department and position put back by
    // hand every row of every table is as before, 1002's rows included; so
    // the personal-history, office-item and salary-set rows took the
    // department only.
    db().exec(QStringLiteral("update [人事档案] set [所属部门]=?,[职务]='工人' where [编号]='1001'"), {kOldDep});
    for (const QString &t : TransferDepartmentTables)
        db().exec(QStringLiteral("update [%1] set [所属部门]=? where [员工编号]='1001'").arg(t), {kOldDep});
    for (const QString &t : JobLinkedTables)
        db().exec(QStringLiteral("update [%1] set [职务]='旧职务' where [员工编号]='1001'").arg(t));
    EXPECT_EQ(snapshot(), before);
}

// A record save and a transfer of the same employee at the same moment on
// two workstations: both hold the archive row before the linked rows, so the
// transfer waits for the save instead of meeting it in the opposite order,
// and both are written whole.
TEST_P(TransferCascadeTest, ARecordSaveAndATransferOfOneEmployeeWaitForEachOther)
{
    const QString number = QStringLiteral("1001");
    std::optional<QString> transferFailure;
    std::thread transfer;
    {
        Transaction save(db());
        upElse(db(), number, number,
               EmployeeIdentity{QStringLiteral("张三"), kOldDep, QStringLiteral("工人"), {}, {}, {}, {}});
        transfer = std::thread([&] {
            std::unique_ptr<Db> other = testDb().connectAgain();
            try {
                Transaction tx(*other);
                Transfers::upDep(*other, number, TransferChange{kNewDep, QStringLiteral("主管"), std::nullopt});
                tx.commit();
            } catch (const DbError &e) {
                transferFailure = e.message();
            }
        });
        QThread::msleep(300);
        db().exec(QStringLiteral("update [人事档案] set [姓名]='张三',[所属部门]=? where [编号]=?"), {kOldDep, number});
        save.commit();
    }
    transfer.join();
    EXPECT_EQ(transferFailure, std::nullopt) << transferFailure.value_or(QString()).toStdString();
    EXPECT_EQ(cell(QStringLiteral("人事档案"), QStringLiteral("姓名"), number).toString(), QStringLiteral("张三"));
    EXPECT_EQ(cell(QStringLiteral("人事档案"), QStringLiteral("所属部门"), number).toString(), kNewDep);
    for (const QString &t : TransferDepartmentTables) {
        EXPECT_EQ(cell(t, QStringLiteral("所属部门"), number).toString(), kNewDep) << t.toStdString();
        EXPECT_EQ(cell(t, QStringLiteral("员工姓名"), number).toString(), QStringLiteral("张三")) << t.toStdString();
    }
}

TEST_P(TransferCascadeTest, PayOnlyChangesTheArchivePayAlone)
{
    QMap<QString, QStringList> before = snapshot();
    Transfers::upDep(db(), QStringLiteral("1001"), TransferChange{std::nullopt, std::nullopt, QStringLiteral(" 5000.5 ")});
    EXPECT_EQ(cell(QStringLiteral("人事档案"), QStringLiteral("基本工资"), QStringLiteral("1001")).toDouble(), 5000.5);
    EXPECT_EQ(cell(QStringLiteral("人事档案"), QStringLiteral("基本工资"), QStringLiteral("1002")).toDouble(), 3000.0);
    // Nothing else changed: put the pay back and compare everything.
    db().exec(QStringLiteral("update [人事档案] set [基本工资]=3000 where [编号]='1001'"));
    EXPECT_EQ(snapshot(), before);
}

TEST_P(TransferCascadeTest, NothingTickedWritesNothing)
{
    const QMap<QString, QStringList> before = snapshot();
    Transfers::upDep(db(), QStringLiteral("1001"), TransferChange{});
    EXPECT_EQ(snapshot(), before);
}

TEST_P(TransferCascadeTest, AQuoteInTheTextsIsStoredAsTyped)
{
    const QString dep = QStringLiteral("总公司\\O'Neil's department");
    const QString post = QStringLiteral("O'Neil's 主管");
    Transfers::upDep(db(), QStringLiteral("1001"), TransferChange{dep, post, std::nullopt});
    EXPECT_EQ(cell(QStringLiteral("人事档案"), QStringLiteral("所属部门"), QStringLiteral("1001")).toString(), dep);
    for (const QString &t : TransferDepartmentTables)
        EXPECT_EQ(cell(t, QStringLiteral("所属部门"), QStringLiteral("1001")).toString(), dep) << t.toStdString();
    for (const QString &t : JobLinkedTables)
        EXPECT_EQ(cell(t, QStringLiteral("职务"), QStringLiteral("1001")).toString(), post) << t.toStdString();
}

TEST_P(TransferCascadeTest, APayThatIsNoNumberWritesNothing)
{
    const QMap<QString, QStringList> before = snapshot();
    try {
        Transfers::upDep(db(), QStringLiteral("1001"), TransferChange{kNewDep, QStringLiteral("主管"), QStringLiteral("12abc")});
        FAIL() << "a pay that is no number was taken";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("【新基本工资】必须输入数字！"));
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_P(TransferCascadeTest, AFailureInOneTableUndoesTheWholeTransfer)
{
    const QMap<QString, QStringList> before = snapshot();
    // The last position statement is refused, after the new transfer row and
    // every department statement and every other position statement were
    // written.
    DbRefusal refusal(db(), QStringLiteral("提成工资档案"), QStringLiteral("update"), QStringLiteral("new.\"职务\"='主管'"),
                      QStringLiteral("提成工资档案 refuses the row"));
    const std::optional<PickedEmployee> e = Transfers::readEmployee(db(), QStringLiteral("1001"));
    ASSERT_TRUE(e);
    const TransferInput input = ticked(true, kNewDep, true, QStringLiteral("主管"), true, QStringLiteral("5000"));
    try {
        Transaction tx(db());
        const TransferRowValues row = Transfers::employeeColumns(*e, input);
        db().exec(QStringLiteral("insert into [员工调动] ([员工编号],[员工姓名],[原部门],[原职务],[原基本工资],[所属部门],[新部门],[新职务],"
                                 "[新基本工资],[调动类型]) values (?,?,?,?,?,?,?,?,?,?)"),
                  row.values + QVariantList{input.department, input.post, 5000, input.kind});
        Transfers::upDep(db(), e->number, Transfers::changeOf(input));
        tx.commit();
        FAIL() << "the refused row went through";
    } catch (const DbError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("refuses the row"))) << error.message().toStdString();
    }
    EXPECT_EQ(snapshot(), before);
    refusal.lift();
}

TEST_P(TransferCascadeTest, ReadEmployeeGivesTheRowItsOriginalColumns)
{
    const std::optional<PickedEmployee> e = Transfers::readEmployee(db(), QStringLiteral("1002"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number, QStringLiteral("1002"));
    EXPECT_EQ(e->name, QStringLiteral("员工1002"));
    EXPECT_EQ(e->department, kOldDep);
    EXPECT_EQ(e->post, QStringLiteral("工人"));
    EXPECT_EQ(e->basePay.toDouble(), 3000.0);
    EXPECT_FALSE(Transfers::readEmployee(db(), QStringLiteral("9999")));
    EXPECT_FALSE(Transfers::readEmployee(db(), QStringLiteral("1002' or '1'='1")));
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
        db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[基本工资]) values ('1003','O''Neil',?,'技工',4000)"),
                  {kOldDep});
    }

    // Every row of the tables a transfer writes, without the transfer rows'
    // keys, sorted as text.
    QMap<QString, QStringList> rows()
    {
        QMap<QString, QStringList> out;
        for (const QString &t : EmployeeLinkedTables + QStringList{QStringLiteral("人事档案")}) {
            QStringList columns = db().columns(t);
            if (t == QStringLiteral("员工调动"))
                columns.removeAll(QStringLiteral("编号"));
            out[t] = tableRows(db(), t, columns);
            out[t].sort();
        }
        return out;
    }

    const QStringList picked = {QStringLiteral("1002"), QStringLiteral("1001"), QStringLiteral("1003"), QStringLiteral("1002")};
    const TransferInput input = ticked(true, kNewDep, true, QStringLiteral("主管"), true, QStringLiteral("5000"));
    const TransferRowValues shared{{QStringLiteral("新部门"), QStringLiteral("新职务"), QStringLiteral("新基本工资"), QStringLiteral("调动类型"),
                                    QStringLiteral("调动时间"), QStringLiteral("备注")},
                                   {kNewDep, QStringLiteral("主管"), 5000, QStringLiteral("调岗"), QStringLiteral("2024-06-01"),
                                    QStringLiteral("批量")}};
};
KORVAN_ENGINES(TransferBatchTest);

TEST_P(TransferBatchTest, ABatchWritesWhatTheTransfersOneByOneWrite)
{
    for (const TransferInput &change :
         {input, ticked(false, {}, true, QStringLiteral("主管"), false, {}), ticked(true, kNewDep, false, {}, false, {})}) {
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
                db().exec(QStringLiteral("insert into [员工调动] (%1) values (%2)")
                              .arg(sqlColumnList(own.fields + shared.fields), sqlPlaceholders(own.fields.size() + shared.fields.size())),
                          own.values + shared.values);
                Transfers::upDep(db(), number, Transfers::changeOf(change));
            }
            oneByOne = rows();
        }
        Transaction tx(db());
        EXPECT_EQ(Transfers::addTransfers(db(), picked, change, shared), 4);
        EXPECT_EQ(rows(), oneByOne);
        EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [员工调动] where [员工编号]='1002' and [新部门]=?"), {kNewDep}).toInt(), 2);
    }
}

TEST_P(TransferBatchTest, ARowsFirstEmployeeKeepsThePickOrder)
{
    Transfers::addTransfers(db(), picked, input, shared);
    const Rows written = db().query(QStringLiteral("select [员工编号],[原部门],[所属部门] from [员工调动] where [备注]='批量' order by [编号]"));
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
        Transfers::addTransfers(db(), {QStringLiteral("1001"), QStringLiteral("9999")}, input, shared);
        FAIL() << "an employee without an archive row was transferred";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("以下员工已不在人事档案中，不能保存：9999"));
    }
    EXPECT_EQ(rows(), before);
    // The position statement of a table late in the cascade refuses 1002's
    // row, after the rows and the department statements were written.
    DbRefusal refusal(db(), QStringLiteral("计时工资档案"), QStringLiteral("update"),
                      QStringLiteral("new.\"员工编号\"='1002' and new.\"职务\"='主管'"), QStringLiteral("计时工资档案 refuses the row"));
    try {
        Transfers::addTransfers(db(), picked, input, shared);
        FAIL() << "the refused row went through";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("refuses the row"))) << e.message().toStdString();
    }
    refusal.lift();
    EXPECT_EQ(rows(), before);
    // A pay that is no number writes nothing either.
    try {
        Transfers::addTransfers(db(), picked, ticked(true, kNewDep, false, {}, true, QStringLiteral("12abc")), shared);
        FAIL() << "a pay that is no number was taken";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("【新基本工资】必须输入数字！"));
    }
    EXPECT_EQ(rows(), before);
}

} // namespace
