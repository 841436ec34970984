// Resignations and re-hires as plain logic: the archive row moved into the
// leavers and back, the contract and insurance states, and the restore rules.
#include "affairs/transfers/staffmoves.h"
#include "frame/records/refusal.h"
#include "platform/db/sqlliteral.h"
#include "support/dbtest.h"
#include "support/tablerows.h"

#include <QMap>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

const QString kDep = u"总公司\\生产部"_s;

// Sorts expected rows the way rowsOf sorts the real ones, so they can be written in any order.
QStringList sorted(QStringList rows)
{
    rows.sort();
    return rows;
}

// 1001 and 1002 in the archive with a photo and values of every kind; each
// with contracts and insurance rows, 1001 also with a contract filed under
// another name.
class StaffMovesTest : public DbTest {
protected:
    void prepare() override
    {
        for (const QString &no : {u"1001"_s, u"1002"_s}) {
            // The length 8 is given explicitly, and a zero byte and 0xff follow, so code that
            // handled the photo as text would cut or change it. The number makes each photo
            // different.
            QByteArray photo("\x89PNG\r\n\x1a\n", 8);
            photo.append('\0').append(no.toLatin1()).append(char(0xff));
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[基本工资],[年龄],[出生日期],[文本项目3],"
                                     "[数字项目2],[简历],[Image]) values (?,?,?,?,?,?,?,?,?,?,?)"_s,
                      {no, u"员工"_s + no, kDep, u"工人"_s, 3000.5, 30, u"1994-02-03"_s,
                       u"O'Neil"_s, 2.25, u"简历\n两行"_s, photo});
            // The states agree with 是否转正: 生效 with 是, 试用 with 否. Ending and then restoring the
            // contracts therefore gives back exactly these states.
            contract(no, u"员工"_s + no, u"生效"_s, u"是"_s);
            contract(no, u"员工"_s + no, u"试用"_s, u"否"_s);
            insurance(no, u"员工"_s + no, u"投保中"_s);
        }
        // Same number, other name: the contract rules match on both, so this row must keep its
        // state throughout.
        contract(u"1001"_s, u"别人"_s, u"生效"_s, u"是"_s);
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values ('1003','员工1003',?)"_s, {kDep});
    }

    void contract(const QString &no, const QString &name, const QString &state, const QString &confirmed)
    {
        db().exec(u"insert into [合同管理] ([员工编号],[员工姓名],[合同状态],[是否转正]) values (?,?,?,?)"_s,
                  {no, name, state, confirmed});
    }
    // The state is a QVariant so that a test can store null as well as an empty text.
    void insurance(const QString &no, const QString &name, const QVariant &state)
    {
        db().exec(u"insert into [保险管理] ([员工编号],[员工姓名],[保险状态]) values (?,?,?)"_s, {no, name, state});
    }

    // The rows of a table over the given columns, as text, sorted as text
    // (the engines sort Chinese text each its own way).
    QStringList rowsOf(const QString &table, const QStringList &columns, const QString &where = {}, const QVariantList &binds = {})
    {
        QStringList out = tableRows(db(), table, columns, where, binds);
        out.sort();
        return out;
    }
    // Each row reads number|name|value, so a test can pick one employee with a filter on "1001|".
    QStringList states(const QString &table, const QString &column)
    {
        return rowsOf(table, {u"员工编号"_s, u"员工姓名"_s, column});
    }
    // Every row of the tables a move may touch.
    QMap<QString, QStringList> snapshot()
    {
        QMap<QString, QStringList> out;
        for (const QString &t : {u"人事档案"_s, u"员工离职"_s, u"员工复职"_s, u"合同管理"_s,
                                 u"保险管理"_s})
            out[t] = rowsOf(t, db().columns(t));
        return out;
    }
    // The kind is part of the search because one number can have several leaver rows, one for each
    // stay.
    qint64 leaverId(const QString &no, const QString &kind)
    {
        return db().scalar(u"select [id] from [员工离职] where [编号]=? and [离职类型]=?"_s, {no, kind}).toLongLong();
    }

    // Both boxes ticked. It is const; a test that needs other choices changes a copy.
    const ResignInput ticked{u"辞职"_s, u"2024-05-31"_s, u"R"_s, true, true};
};
KORVAN_ENGINES(StaffMovesTest);

TEST_P(StaffMovesTest, ResigningMovesEveryArchiveColumnPhotoIncluded)
{
    const QStringList shared = StaffMoves::sharedColumns(db(), u"人事档案"_s, u"员工离职"_s);
    // As many shared columns as the archive has: no archive column is lost in the move. The key of
    // 员工离职 is not among them.
    EXPECT_EQ(shared.size(), db().columns(u"人事档案"_s).size());
    EXPECT_TRUE(shared.contains(u"Image"_s, Qt::CaseInsensitive));
    EXPECT_FALSE(shared.contains(u"id"_s, Qt::CaseInsensitive));
    const QString where = u"where [编号] in ('1001','1002')"_s;
    // Read before the move, since the archive rows are gone afterwards.
    const QStringList archived = rowsOf(u"人事档案"_s, shared, where);
    ASSERT_EQ(archived.size(), 2);
    // 89504e47 is the start of the photo in hex, which shows that the comparison below covers the
    // photo's content and not just its presence.
    ASSERT_TRUE(archived.first().contains(u"bytes:89504e47"_s));

    EXPECT_EQ(StaffMoves::resign(db(), u"总公司"_s, {u"1001"_s, u"1002"_s}, ticked), 2);

    EXPECT_EQ(rowsOf(u"员工离职"_s, shared), archived);
    EXPECT_EQ(rowsOf(u"员工离职"_s, {u"编号"_s, u"离职类型"_s, u"离职时间"_s, u"备注"_s}),
              (QStringList{u"1001|辞职|2024-05-31|R"_s, u"1002|辞职|2024-05-31|R"_s}));
    EXPECT_TRUE(rowsOf(u"人事档案"_s, shared, where).isEmpty());
    EXPECT_TRUE(StaffMoves::inArchive(db(), u"1003"_s));
    EXPECT_FALSE(StaffMoves::inArchive(db(), u"1001"_s));
    // Contracts in 生效 and in 试用 both end as 解除. What they were before is not kept in the state;
    // the restore works it out from 是否转正.
    EXPECT_EQ(states(u"合同管理"_s, u"合同状态"_s),
              sorted({u"1001|员工1001|解除"_s, u"1001|员工1001|解除"_s, u"1001|别人|生效"_s,
                      u"1002|员工1002|解除"_s, u"1002|员工1002|解除"_s}));
    EXPECT_EQ(states(u"保险管理"_s, u"保险状态"_s),
              (QStringList{u"1001|员工1001|退保中"_s, u"1002|员工1002|退保中"_s}));
}

TEST_P(StaffMovesTest, UntickedBoxesLeaveContractsAndInsurance)
{
    const QStringList contracts = states(u"合同管理"_s, u"合同状态"_s);
    const QStringList insured = states(u"保险管理"_s, u"保险状态"_s);
    ResignInput input = ticked;
    input.endContracts = false;
    input.endInsurance = false;
    StaffMoves::resign(db(), u"总公司"_s, {u"1001"_s}, input);
    EXPECT_EQ(states(u"合同管理"_s, u"合同状态"_s), contracts);
    EXPECT_EQ(states(u"保险管理"_s, u"保险状态"_s), insured);
    // The boxes govern only contracts and insurance; the employee himself is moved either way.
    EXPECT_FALSE(StaffMoves::inArchive(db(), u"1001"_s));
}

TEST_P(StaffMovesTest, AnEmployeeNoLongerInTheArchiveStopsTheWholeResignation)
{
    const QMap<QString, QStringList> before = snapshot();
    try {
        // The missing numbers stand between valid ones. The message must name both of them
        // together, so the check cannot stop at the first, and it must not name 1001, who could be
        // moved.
        StaffMoves::resign(db(), u"总公司"_s, {u"1001"_s, u"9998"_s, u"1002"_s, u"9999"_s}, ticked);
        FAIL() << "a pick without an archive row was resigned";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(u"9998、9999"_s)) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(u"1001"_s)) << e.message().toStdString();
    }
    // No transaction is opened here, so resign itself has to leave nothing behind, not even for
    // the two valid picks.
    EXPECT_EQ(snapshot(), before);
}

TEST_P(StaffMovesTest, AFailureAfterTheFirstEmployeeUndoesTheResignation)
{
    const QMap<QString, QStringList> before = snapshot();
    // The second employee's insurance is refused after both copies, both
    // deletes and the first employee's statements were written.
    DbRefusal refusal(db(), u"保险管理"_s, u"update"_s, u"old.\"员工编号\"='1002'"_s,
                      u"保险管理 refuses the row"_s);
    try {
        // The transaction belongs to the caller. The error leaves the block before commit(), so tx
        // ends uncommitted and takes the first employee's changes back too.
        Transaction tx(db());
        StaffMoves::resign(db(), u"总公司"_s, {u"1001"_s, u"1002"_s}, ticked);
        tx.commit();
        FAIL() << "the refused row went through";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(u"refuses the row"_s)) << e.message().toStdString();
    }
    refusal.lift();
    EXPECT_EQ(snapshot(), before);
}

TEST_P(StaffMovesTest, AResignationOfManyWritesWhatTheRulesOfEachWrite)
{
    // 1002 picked twice, 1003 without contracts or insurance, 1001 with a
    // contract under another name; a leaver row of earlier for 1001 under
    // another name must not match his contracts.
    db().exec(u"insert into [员工离职] ([编号],[姓名],[离职类型]) values ('1001','别人','旧')"_s);
    // Four picks, three employees: the repeated 1002 must be moved once, hence the result 3 below.
    const QStringList picked = {u"1002"_s, u"1003"_s, u"1001"_s, u"1002"_s};
    QStringList leaverColumns = db().columns(u"员工离职"_s);
    // The key is left out because both runs insert their own leaver rows and the generated ids may
    // differ.
    leaverColumns.removeAll(u"id"_s);
    const auto rows = [&] {
        QMap<QString, QStringList> out = snapshot();
        out[u"员工离职"_s] = rowsOf(u"员工离职"_s, leaverColumns);
        return out;
    };
    QMap<QString, QStringList> oneByOne;
    {
        // The rules of one employee, each employee once, in turn.
        Transaction tx(db());
        const QStringList columns = StaffMoves::sharedColumns(db(), u"人事档案"_s, u"员工离职"_s);
        const QString list = sqlColumnList(columns);
        for (const QString &number : {u"1002"_s, u"1003"_s, u"1001"_s}) {
            // The name has to be read before the delete below, because the contract and insurance
            // rules match on number and name.
            const QString name = db().scalar(u"select [姓名] from [人事档案] where [编号]=?"_s, {number}).toString();
            // arg() replaces both %1, so insert and select name the same columns in the same
            // order. The first three values are the kind, date and remark, the fourth selects the
            // employee.
            db().exec(u"insert into [员工离职] (%1,[离职类型],[离职时间],[备注]) select %1,?,?,? from [人事档案] where [编号]=?"_s
                          .arg(list),
                      {ticked.kind, ticked.date, ticked.remark, number});
            db().exec(u"delete from [人事档案] where [编号]=?"_s, {number});
            StaffMoves::endContracts(db(), number, name);
            StaffMoves::endInsurance(db(), number, name);
        }
        // Read while the transaction is open. It is never committed, so leaving the block undoes
        // the run, and resign below starts from the same rows.
        oneByOne = rows();
    }
    const QMap<QString, QStringList> before = rows();
    // Guards the comparison: if the rules had changed nothing, a resign that did nothing would
    // pass as well.
    ASSERT_NE(oneByOne, before);
    QList<int> steps;
    EXPECT_EQ(StaffMoves::resign(db(), u"总公司"_s, picked, ticked, [&](int index) { steps << index; }), 3);
    EXPECT_EQ(rows(), oneByOne);
    // The callback comes once, with index 0, for the whole list and not once for each employee.
    EXPECT_EQ(steps, QList<int>{0});
    EXPECT_EQ(db().scalar(u"select count(*) from [员工离职] where [编号]='1002'"_s).toInt(), 1);
}

// One row to restore and the state expected afterwards. confirmed matters only for contracts;
// insurance has no such column here.
struct RestoreCase {
    const char *table;
    QString name;
    QVariant state;
    QString confirmed;
    QString expected;
};

TEST_P(StaffMovesTest, RestoreRules)
{
    db().exec(u"delete from [合同管理]"_s);
    db().exec(u"delete from [保险管理]"_s);
    const QString own = u"员工1001"_s;
    const QString other = u"别人"_s;
    // Only a contract in 解除 changes: to 生效 when 是否转正 is 是, otherwise to 试用, also when the value is
    // empty. Insurance in 退保中, null or empty becomes 投保中. Rows under another name stay as they
    // are.
    const QList<RestoreCase> cases = {
        {"合同管理", own, u"解除"_s, u"否"_s, u"试用"_s},
        {"合同管理", own, u"解除"_s, u"是"_s, u"生效"_s},
        {"合同管理", own, u"解除"_s, QString(), u"试用"_s},
        {"合同管理", own, u"试用"_s, u"是"_s, u"试用"_s},
        {"合同管理", own, u"生效"_s, u"否"_s, u"生效"_s},
        {"合同管理", other, u"解除"_s, u"是"_s, u"解除"_s},
        {"保险管理", own, u"退保中"_s, {}, u"投保中"_s},
        {"保险管理", own, QVariant(QMetaType(QMetaType::QString)), {}, u"投保中"_s},
        {"保险管理", own, QString(), {}, u"投保中"_s},
        {"保险管理", own, u"投保中"_s, {}, u"投保中"_s},
        {"保险管理", other, u"退保中"_s, {}, u"退保中"_s},
    };
    for (int i = 0; i < cases.size(); ++i) {
        const RestoreCase &c = cases.at(i);
        // A number of its own for each case, so the rows cannot affect one another: case 5, the
        // contract of 别人, is 5005.
        const QString no = QString::number(5000 + i);
        // Both sides hold the same UTF-8 bytes, so they compare equal without being decoded. The
        // query further down needs real text and uses fromUtf8.
        if (QLatin1String(c.table) == QLatin1String("合同管理"))
            contract(no, c.name, c.state.toString(), c.confirmed);
        else
            insurance(no, c.name, c.state);
    }
    for (int i = 0; i < cases.size(); ++i) {
        const QString no = QString::number(5000 + i);
        // The name is own in every call, even for the rows stored under 别人; that mismatch is what
        // must protect them.
        StaffMoves::restoreContracts(db(), no, own);
        StaffMoves::restoreInsurance(db(), no, own);
    }
    for (int i = 0; i < cases.size(); ++i) {
        const RestoreCase &c = cases.at(i);
        const QString column = QString::fromUtf8(c.table) == u"合同管理"_s ? u"合同状态"_s : u"保险状态"_s;
        // Table and column names cannot be bound as values, so they go in through arg(); the
        // number is bound. One row per number makes a single value enough.
        const QVariant state = db().scalar(u"select [%1] from [%2] where [员工编号]=?"_s.arg(column, QString::fromUtf8(c.table)),
                                           {QString::number(5000 + i)});
        EXPECT_EQ(state.toString(), c.expected) << "case " << i << " " << c.table;
    }
}

TEST_P(StaffMovesTest, RehireBringsBackOneLeaverRowByItsKey)
{
    const QStringList archive = db().columns(u"人事档案"_s);
    const QStringList before = rowsOf(u"人事档案"_s, archive, u"where [编号]='1001'"_s);
    StaffMoves::resign(db(), u"总公司"_s, {u"1001"_s}, ticked);
    // An earlier stay of 1001 left a leaver row of the same number.
    db().exec(u"insert into [员工离职] ([编号],[姓名],[离职类型]) values ('1001','员工1001','旧')"_s);
    // Looked up by kind as well, since 1001 now has two leaver rows.
    const qint64 id = leaverId(u"1001"_s, u"辞职"_s);

    // The empty last field is the new number; left empty, the employee returns under his old one.
    const RehireInput input{u"返聘"_s, u"2024-07-01"_s, u"回来"_s, true, true, {}};
    // rehire moves the employee and returns the row for 员工复职 without writing it; insertRehireRow
    // does that. Calling only the first would leave no record of the re-hire.
    const RehireRow row = StaffMoves::rehire(db(), u"总公司"_s, id, input);
    StaffMoves::insertRehireRow(db(), row);

    // Every archive column comes back as it was, the photo included.
    EXPECT_EQ(rowsOf(u"人事档案"_s, archive, u"where [编号]='1001'"_s), before);
    // Only the row with the given key is removed; the earlier stay of the same number remains.
    EXPECT_EQ(rowsOf(u"员工离职"_s, {u"编号"_s, u"离职类型"_s}), QStringList{u"1001|旧"_s});
    EXPECT_EQ(states(u"合同管理"_s, u"合同状态"_s),
              sorted({u"1001|员工1001|生效"_s, u"1001|员工1001|试用"_s, u"1001|别人|生效"_s,
                      u"1002|员工1002|生效"_s, u"1002|员工1002|试用"_s}));
    EXPECT_EQ(states(u"保险管理"_s, u"保险状态"_s),
              (QStringList{u"1001|员工1001|投保中"_s, u"1002|员工1002|投保中"_s}));
    // The record joins both moves: kind and date of leaving from the leaver row, kind and date of
    // return from the input. The remark is the new one, not the R of the resignation.
    EXPECT_EQ(rowsOf(u"员工复职"_s, {u"编号"_s, u"姓名"_s, u"离职类型"_s,
                                                  u"离职时间"_s, u"复职类型"_s, u"复职时间"_s,
                                                  u"备注"_s}),
              QStringList{u"1001|员工1001|辞职|2024-05-31|返聘|2024-07-01|回来"_s});
    EXPECT_FALSE(row.fields.contains(u"id"_s, Qt::CaseInsensitive));
    EXPECT_EQ(row.value(u"备注"_s).toString(), u"回来"_s);
}

// Rows written while he was away (a salary month made meanwhile gives him a
// row without a department) follow his department and post again.
TEST_P(StaffMovesTest, ARehiredEmployeesRowsFollowHisDepartmentAgain)
{
    StaffMoves::resign(db(), u"总公司"_s, {u"1001"_s}, ticked);
    db().exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名]) values ('A','2024-06','1001','员工1001')"_s);
    // Changed after the resignation, so the values found below can only come from the leaver row.
    db().exec(u"update [员工离职] set [所属部门]='总公司\\销售部',[职务]='经理' where [编号]='1001'"_s);
    // Both boxes are unticked: following the department does not depend on them.
    const RehireInput input{u"返聘"_s, u"2024-07-01"_s, {}, false, false, {}};
    StaffMoves::rehire(db(), u"总公司"_s, leaverId(u"1001"_s, u"辞职"_s), input);
    EXPECT_EQ(rowsOf(u"工资管理"_s, {u"员工编号"_s, u"所属部门"_s, u"职务"_s}),
              QStringList{u"1001|总公司\\销售部|经理"_s});
    // Three rows, the contract under 别人 among them. The department follows the number alone, while
    // the contract state also needs the name.
    EXPECT_EQ(states(u"合同管理"_s, u"所属部门"_s).filter(u"1001|"_s).size(), 3);
    for (const QString &row : states(u"合同管理"_s, u"所属部门"_s).filter(u"1001|"_s))
        EXPECT_TRUE(row.endsWith(u"总公司\\销售部"_s)) << row.toStdString();
}

TEST_P(StaffMovesTest, ATakenNumberIsRefusedAndANewOneTaken)
{
    StaffMoves::resign(db(), u"总公司"_s, {u"1001"_s}, ticked);
    // Another person now holds the old number, so 1001 cannot simply return to it.
    db().exec(u"insert into [人事档案] ([编号],[姓名]) values ('1001','新人')"_s);
    const qint64 id = leaverId(u"1001"_s, u"辞职"_s);
    RehireInput input{u"返聘"_s, u"2024-07-01"_s, {}, true, false, {}};

    const QMap<QString, QStringList> before = snapshot();
    // The empty text means the old number, taken by 新人; 1003 is taken by an employee who never
    // left. Each refusal must leave all tables unchanged.
    for (const QString &taken : {QString(), u"1003"_s}) {
        input.newNumber = taken;
        EXPECT_THROW(StaffMoves::rehire(db(), u"总公司"_s, id, input), DbError) << taken.toStdString();
        EXPECT_EQ(snapshot(), before);
    }
    // A key that no leaver row has is refused too.
    EXPECT_THROW(StaffMoves::rehire(db(), u"总公司"_s, id + 1000, input), DbError);

    input.newNumber = u"2001"_s;
    const RehireRow row = StaffMoves::rehire(db(), u"总公司"_s, id, input);
    // The returned row keeps the old number 1001, although the archive now has him as 2001.
    EXPECT_EQ(row.value(u"编号"_s).toString(), u"1001"_s);
    EXPECT_EQ(rowsOf(u"人事档案"_s, {u"编号"_s, u"姓名"_s, u"基本工资"_s},
                     u"where [编号] in ('1001','2001')"_s),
              (QStringList{u"1001|新人|<null>"_s, u"2001|员工1001|3000.5"_s}));
    EXPECT_TRUE(rowsOf(u"员工离职"_s, {u"编号"_s}).isEmpty());
    // The restores follow the old number; insurance was not ticked.
    EXPECT_TRUE(states(u"合同管理"_s, u"合同状态"_s).contains(u"1001|员工1001|生效"_s));
    EXPECT_TRUE(states(u"合同管理"_s, u"合同状态"_s).contains(u"1001|员工1001|试用"_s));
    // The rows are sorted and 1001 has a single insurance row, so the first one is his.
    EXPECT_EQ(states(u"保险管理"_s, u"保险状态"_s).first(), u"1001|员工1001|退保中"_s);
}

// Two workstations move the same employee at the same moment: the first
// holds its rows until it commits, the second then finds the row gone and is
// refused by name, nothing of it written.
TEST_P(StaffMovesTest, TwoWorkstationsMovingOneEmployeeMoveHimOnce)
{
    const RehireInput rehireInput{u"返聘"_s, u"2024-07-01"_s, {}, true, true, {}};
    // Runs first in an open transaction and second on another thread, and returns the message that
    // refused second, or nothing if it went through.
    const auto race = [&](const std::function<void(Db &)> &first, const std::function<void(Db &)> &second) {
        std::optional<QString> refusal;
        // Declared outside the block so that it can be joined after the first transaction has
        // ended; second may be waiting for that end.
        std::thread other;
        {
            Transaction tx(db());
            first(db());
            other = std::thread([&] {
                // The second workstation needs a connection of its own, or it would share the
                // first one's transaction.
                std::unique_ptr<Db> db2 = testDb().connectAgain();
                try {
                    Transaction tx2(*db2);
                    second(*db2);
                    tx2.commit();
                } catch (const DbError &e) {
                    refusal = e.message();
                }
            });
            // Commits only once the other connection is waiting for a lock. An earlier commit
            // could let the two run one after the other, and the overlap would go untested.
            waitForLockWaiter(db());
            tx.commit();
        }
        // refusal is written by the other thread, so it may be read only after the join.
        other.join();
        return refusal;
    };

    const auto resign = [&](Db &db) { StaffMoves::resign(db, u"总公司"_s, {u"1001"_s}, ticked); };
    EXPECT_EQ(race(resign, resign), u"以下员工已不在人事档案中，不能办理离职：1001"_s);
    EXPECT_EQ(rowsOf(u"员工离职"_s, {u"编号"_s}), QStringList{u"1001"_s});

    const qint64 id = leaverId(u"1001"_s, u"辞职"_s);
    // Move and record share one transaction in race, so the refused side leaves no second row in
    // 员工复职.
    const auto rehire = [&](Db &db) { StaffMoves::insertRehireRow(db, StaffMoves::rehire(db, u"总公司"_s, id, rehireInput)); };
    EXPECT_EQ(race(rehire, rehire), u"该离职记录已不存在！"_s);
    EXPECT_EQ(rowsOf(u"人事档案"_s, {u"编号"_s}, u"where [编号]='1001'"_s),
              QStringList{u"1001"_s});
    EXPECT_EQ(rowsOf(u"员工复职"_s, {u"编号"_s}), QStringList{u"1001"_s});

    // A new employee saved under the number while the re-hire was under way:
    // the program's own message, the leaver row kept.
    StaffMoves::resign(db(), u"总公司"_s, {u"1002"_s}, ticked);
    const qint64 second = leaverId(u"1002"_s, u"辞职"_s);
    // first only inserts 2002 and holds it uncommitted; second asks for the same number and has to
    // wait for the outcome.
    EXPECT_EQ(race([](Db &db) { db.exec(u"insert into [人事档案] ([编号],[姓名]) values ('2002','新人')"_s); },
                   [&](Db &db) {
                       RehireInput input = rehireInput;
                       input.newNumber = u"2002"_s;
                       StaffMoves::rehire(db, u"总公司"_s, second, input);
                   }),
              u"此编号已经被其他人所使用！"_s);
    // 1001 left this table with the re-hire above, so 1002 alone remains and can still be re-hired
    // under another number.
    EXPECT_EQ(rowsOf(u"员工离职"_s, {u"编号"_s}), QStringList{u"1002"_s});
}

} // namespace
