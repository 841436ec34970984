// Batch add, batch modify and deletes of the record windows, all or nothing.
#include "modules.h"

#include "frame/frame_fixture.h"
#include "frame/records/recordactions.h"
#include "refusal.h"
#include "support/lockholder.h"

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

class RecordActionsTest : public DataModuleTest {
protected:
    void prepare() override
    {
        dm.op.oprName = u"admin"_s;
        const char *const people[][3] = {{"E1", "张三", "总公司\\生产部"}, {"E2", "李四", "总公司\\销售部"}, {"E3", "王五", "总公司\\生产部"}};
        for (const auto &p : people) {
            const QVariantList values = {QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2]),
                                         u"职员"_s, u"ID-"_s + QString::fromUtf8(p[0])};
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[身份证号]) values (?,?,?,?,?)"_s, values);
            db().exec(u"insert into [选择员工] ([员工编号],[员工姓名],[所属部门],[职务],[身份证号],[操作员]) values (?,?,?,?,?,'admin')"_s,
                      values);
        }
    }
    int trainingRows() { return db().scalar(u"select count(*) from [培训管理]"_s).toInt(); }
    void appendTrainingRow(RecordSet &list)
    {
        list.append();
        list.setValue(u"培训课程"_s, u"安全生产"_s);
        list.setValue(u"培训费用"_s, 120.5);
        list.setValue(u"起始时间"_s, u"2024-03-01"_s);
    }
    std::unique_ptr<RecordSet> picked()
    {
        auto rs = std::make_unique<RecordSet>(db());
        rs->open(u"select * from [选择员工] where [操作员]='admin' order by [sid]"_s);
        return rs;
    }
};
KORVAN_ENGINES(RecordActionsTest);

TEST_P(RecordActionsTest, BatchAddGivesEachPickedEmployeeACopy)
{
    RecordSet list(db());
    list.open(u"select * from [培训管理]"_s);
    appendTrainingRow(list);
    RecordActions::batchAdd(list, *picked(), u"总公司"_s, true);
    EXPECT_EQ(list.recordCount(), 3);
    const Rows rows = db().query(u"select * from [培训管理] order by [编号]"_s);
    ASSERT_EQ(rows.size(), 3);
    const QStringList numbers = {u"E1"_s, u"E2"_s, u"E3"_s};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows.value(i, u"员工编号"_s).toString(), numbers.at(i));
        EXPECT_EQ(rows.value(i, u"身份证号"_s).toString(), u"ID-"_s + numbers.at(i));
        EXPECT_EQ(rows.value(i, u"培训课程"_s).toString(), u"安全生产"_s);
        EXPECT_DOUBLE_EQ(rows.value(i, u"培训费用"_s).toDouble(), 120.5);
        EXPECT_EQ(rows.value(i, u"起始时间"_s).toString(), u"2024-03-01"_s);
    }
    EXPECT_EQ(rows.value(1, u"所属部门"_s).toString(), u"总公司\\销售部"_s);
}

// The pick list may be days old: each row takes the employee as the archive
// holds him at the save, and one who left the archive stops the whole batch.
TEST_P(RecordActionsTest, ABatchAddTakesEachEmployeeAsTheArchiveHoldsHimAtTheSave)
{
    auto other = testDb().connectAgain();
    other->exec(u"update [人事档案] set [所属部门]='总公司\\销售部',[姓名]='张三丰',[职务]='经理' where [编号]='E1'"_s);
    RecordSet list(db());
    list.open(u"select * from [培训管理]"_s);
    appendTrainingRow(list);
    RecordActions::batchAdd(list, *picked(), u"总公司"_s, true);
    const Rows rows = db().query(u"select [员工编号],[员工姓名],[所属部门],[职务] from [培训管理] order by [编号]"_s);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.data.at(0), (QVariantList{u"E1"_s, u"张三丰"_s, u"总公司\\销售部"_s,
                                             u"经理"_s}));
    EXPECT_EQ(rows.value(1, u"所属部门"_s).toString(), u"总公司\\销售部"_s);

    // E2 resigned meanwhile (his row moved out of the archive): refused by number.
    other->exec(u"delete from [人事档案] where [编号] in ('E2','E3')"_s);
    appendTrainingRow(list);
    try {
        RecordActions::batchAdd(list, *picked(), u"总公司"_s, true);
        FAIL() << "a picked employee no longer in the archive was written";
    } catch (const RowRefused &e) {
        EXPECT_EQ(e.message(), u"以下员工已不在人事档案中，不能保存：E2、E3"_s);
    }
    EXPECT_EQ(trainingRows(), 3);
    EXPECT_EQ(list.state(), RecordSet::State::Insert);
}

// A transfer of the employee committing while the batch is written waits for
// it, or the batch waits for the transfer: either way the new row carries
// the department the archive has at the end.
TEST_P(RecordActionsTest, ABatchAddRacingATransferCarriesTheDepartmentAtTheCommit)
{
    if (engine() != Engine::Postgres)
        GTEST_SKIP() << "the local file admits one writer at a time";
    RecordSet list(db());
    list.open(u"select * from [培训管理]"_s);
    appendTrainingRow(list);
    {
        Transaction tx(db());
        // The batch holds E1..E3 from its start.
        RecordActions::batchAdd(list, *picked(), u"总公司"_s, true);
        std::atomic<bool> moved = false;
        std::thread other([&] {
            const std::unique_ptr<Db> transfer = testDb().connectAgain();
            transfer->exec(u"update [人事档案] set [所属部门]='总公司\\销售部' where [编号]='E1'"_s);
            transfer->exec(u"update [培训管理] set [所属部门]='总公司\\销售部' where [员工编号]='E1'"_s);
            moved = true;
        });
        waitForLockWaiter(db());
        EXPECT_FALSE(moved) << "the transfer waits for the batch that holds the employee";
        tx.commit();
        other.join();
    }
    EXPECT_EQ(db().scalar(u"select [所属部门] from [培训管理] where [员工编号]='E1'"_s).toString(),
              u"总公司\\销售部"_s);
    EXPECT_EQ(db().scalar(u"select [所属部门] from [人事档案] where [编号]='E1'"_s).toString(),
              u"总公司\\销售部"_s);
}

TEST_P(RecordActionsTest, AFailureInTheBatchLeavesNoRowOfIt)
{
    db().exec(u"insert into [培训管理] ([员工编号],[培训课程]) values ('E0','旧课程')"_s);
    // The database refuses the third employee's row.
    DbRefusal refusal(db(), u"培训管理"_s, u"insert"_s, u"new.\"员工编号\"='E3'"_s,
                      u"refused for E3"_s);
    RecordSet list(db());
    list.open(u"select * from [培训管理]"_s);
    const RecordSet::Bookmark stored = list.bookmark();
    appendTrainingRow(list);
    const RecordSet::Bookmark pending = list.bookmark();
    try {
        RecordActions::batchAdd(list, *picked(), u"总公司"_s, true);
        FAIL() << "the third row should be refused";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(u"refused for E3"_s)) << e.message().toStdString();
    }
    EXPECT_EQ(trainingRows(), 1);
    // The list is as before the save: the stored row and the pending row as
    // typed, without the identity the batch gave it; no row of E1 or E2.
    ASSERT_EQ(list.recordCount(), 2);
    EXPECT_EQ(list.bookmarkAt(0), stored);
    EXPECT_EQ(list.valueAt(0, u"员工编号"_s).toString(), u"E0"_s);
    EXPECT_EQ(list.state(), RecordSet::State::Insert);
    EXPECT_EQ(list.bookmark(), pending);
    EXPECT_TRUE(list.value(u"员工编号"_s).isNull());
    EXPECT_TRUE(list.value(u"编号"_s).isNull());
    EXPECT_EQ(list.value(u"培训课程"_s).toString(), u"安全生产"_s);

    // Saving again writes exactly the three rows.
    refusal.lift();
    RecordActions::batchAdd(list, *picked(), u"总公司"_s, true);
    EXPECT_EQ(trainingRows(), 4);
    EXPECT_EQ(list.recordCount(), 4);
    EXPECT_EQ(db().scalar(u"select count(*) from [培训管理] where [培训课程]='安全生产'"_s).toInt(), 3);
}

TEST_P(RecordActionsTest, ARefusedBatchModifyKeepsTheEditedRowAndTheList)
{
    for (int i = 1; i <= 4; ++i)
        db().exec(u"insert into [培训管理] ([员工编号],[培训结果],[培训费用]) values (?,?,?)"_s,
                  {u"E%1"_s.arg(i), u"未考"_s, 100 * i});
    const auto table = [&] { return db().query(u"select * from [培训管理] order by [编号]"_s).data; };
    const QList<QVariantList> before = table();
    DbRefusal refusal(db(), u"培训管理"_s, u"update"_s, u"new.\"员工编号\"='E3'"_s,
                      u"refused for E3"_s);
    RecordSet list(db());
    list.open(u"select * from [培训管理] where [员工编号]<>'E4' order by [编号]"_s);
    list.setValue(u"培训结果"_s, u"合格"_s);
    EXPECT_THROW(RecordActions::batchModify(list), DbError);
    EXPECT_EQ(table(), before);
    EXPECT_EQ(list.state(), RecordSet::State::Edit);
    EXPECT_EQ(list.recNo(), 1);
    EXPECT_EQ(list.value(u"培训结果"_s).toString(), u"合格"_s);
    EXPECT_EQ(RecordActions::changedColumns(list), QStringList{u"培训结果"_s});
    for (int row = 1; row < 3; ++row)
        EXPECT_EQ(list.valueAt(row, u"培训结果"_s).toString(), u"未考"_s) << row;

    refusal.lift();
    RecordActions::batchModify(list);
    const Rows rows = db().query(u"select [培训结果],[培训费用] from [培训管理] order by [编号]"_s);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows.value(i, u"培训结果"_s).toString(), i < 3 ? u"合格"_s : u"未考"_s) << i;
        EXPECT_DOUBLE_EQ(rows.value(i, u"培训费用"_s).toDouble(), 100.0 * (i + 1)) << i;
    }
}

TEST_P(RecordActionsTest, ARefusedDeleteKeepsEveryRow)
{
    for (int i = 1; i <= 3; ++i)
        db().exec(u"insert into [培训管理] ([员工编号]) values (?)"_s, {u"E%1"_s.arg(i)});
    DbRefusal refusal(db(), u"培训管理"_s, u"delete"_s, u"old.\"员工编号\"='E1'"_s,
                      u"refused for E1"_s);
    RecordSet list(db());
    list.open(u"select * from [培训管理] order by [编号]"_s);
    QList<RecordSet::Bookmark> marks = {list.bookmarkAt(2), list.bookmarkAt(0)};
    EXPECT_THROW(RecordActions::deleteRows(list, marks), DbError);
    EXPECT_EQ(trainingRows(), 3);
    ASSERT_EQ(list.recordCount(), 3);
    EXPECT_EQ(list.rowOf(marks.at(0)), 2) << "the rows keep their bookmarks";
    EXPECT_EQ(list.valueAt(2, u"员工编号"_s).toString(), u"E3"_s);
}

// A refusal of a row names the row and its employee; a failure that is not
// the row's (the connection to the server lost, the local file held by
// another program) names the action alone.
TEST_P(RecordActionsTest, AnEngineFailurePartWayIsToldByTheActionAndOnlyARefusedRow)
{
    enum class Action { Delete, Modify, Add, AddTogether };
    enum class Failure {
        Refused,      // the database refuses E3's row
        LostAfterRow, // the server ends the session once the first row is written
        LostAtE3,     // the server process ends as E3's row is written
        FileHeld,     // another program holds the local file's write lock
    };
    const QString lost = u"\n与数据库服务器的连接已断开；下一次操作会重新连接，请重试。"_s;
    const QString held = u"数据库文件正被其他用户或程序锁定"_s;
    const struct Case {
        const char *what;
        Action action;
        Failure failure;
        const char *sentence; // the first line; nullptr: the engine's note alone
    } cases[] = {
        {"a refused delete", Action::Delete, Failure::Refused, "批量删除在第 2 条记录（员工编号：E3）处失败，所选记录都没有删除。"},
        {"a refused modify", Action::Modify, Failure::Refused, "批量修改在第 3 条记录（员工编号：E3）处失败，所有记录都没有修改。"},
        {"a refused add", Action::Add, Failure::Refused, "批量添加在员工编号 E3 处失败，没有添加任何记录。"},
        {"a refused add stored together", Action::AddTogether, Failure::Refused,
         "批量添加在员工编号 E3 处失败，没有添加任何记录。"},
        {"a delete losing the connection", Action::Delete, Failure::LostAfterRow, "批量删除失败，所选记录都没有删除。"},
        {"a modify losing the connection", Action::Modify, Failure::LostAfterRow, "批量修改失败，所有记录都没有修改。"},
        {"an add losing the connection", Action::Add, Failure::LostAfterRow, "批量添加失败，没有添加任何记录。"},
        {"an add stored together losing the connection at E3", Action::AddTogether, Failure::LostAtE3,
         "批量添加失败，没有添加任何记录。"},
        {"an add into a file another program holds", Action::AddTogether, Failure::FileHeld, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Only a server connection can be lost, only the local file held.
        if ((c.failure == Failure::LostAfterRow || c.failure == Failure::LostAtE3) && engine() != Engine::Postgres)
            continue;
        if (c.failure == Failure::FileHeld && engine() != Engine::Sqlite)
            continue;
        db().exec(u"delete from [培训管理]"_s);
        const bool adding = c.action == Action::Add || c.action == Action::AddTogether;
        if (!adding) {
            for (int i = 1; i <= 3; ++i)
                db().exec(u"insert into [培训管理] ([员工编号],[培训结果]) values (?,'未考')"_s,
                          {u"E%1"_s.arg(i)});
        }
        std::unique_ptr<DbRefusal> refusal;
        if (c.failure == Failure::Refused || c.failure == Failure::LostAtE3) {
            const char *event = c.action == Action::Delete ? "delete" : adding ? "insert" : "update";
            const QString row = QString::fromLatin1(c.action == Action::Delete ? "old" : "new");
            QString condition = row + u".\"员工编号\"='E3'"_s;
            if (c.failure == Failure::LostAtE3)
                condition += u" and pg_terminate_backend(pg_backend_pid())"_s;
            refusal = std::make_unique<DbRefusal>(db(), u"培训管理"_s, QString::fromLatin1(event), condition,
                                                  u"refused for E3"_s);
        }
        std::unique_ptr<LockHolder> holder;
        if (c.failure == Failure::FileHeld) {
            holder = std::make_unique<LockHolder>(testDb().sqliteFile(), "write");
            ASSERT_EQ(holder->nextLine(), u"held"_s);
        }
        // As at a server restart, once the first row is written.
        bool ended = false;
        const AfterWrite endSession = [&](Db &session, const WrittenRow &) {
            if (c.failure != Failure::LostAfterRow || ended)
                return;
            ended = true;
            const qint64 pid = session.scalar(u"select pg_backend_pid()"_s).toLongLong();
            auto admin = Db::openPostgres(TestDatabase::pgAdmin());
            admin->scalar(u"select pg_terminate_backend(%1, 60000)"_s.arg(pid));
        };
        RecordSet list(db());
        list.open(u"select * from [培训管理] order by [编号]"_s);
        QString message;
        try {
            switch (c.action) {
            case Action::Delete:
                RecordActions::deleteRows(list, c.failure == Failure::LostAfterRow
                                                    ? QList{list.bookmarkAt(0), list.bookmarkAt(1), list.bookmarkAt(2)}
                                                    : QList{list.bookmarkAt(0), list.bookmarkAt(2)},
                                          endSession);
                break;
            case Action::Modify:
                list.setValue(u"培训结果"_s, u"合格"_s);
                RecordActions::batchModify(list, endSession);
                break;
            case Action::Add:
                appendTrainingRow(list);
                RecordActions::batchAdd(list, *picked(), u"总公司"_s, true, endSession);
                break;
            case Action::AddTogether:
                // Without a hook on each row: the rows after the first are
                // stored together at the end.
                appendTrainingRow(list);
                RecordActions::batchAdd(list, *picked(), u"总公司"_s, true);
                break;
            }
            ADD_FAILURE() << "the walk went through";
        } catch (const DbError &e) {
            message = e.message();
        }
        if (refusal)
            refusal->lift();
        if (holder)
            holder->release();
        const QStringList lines = message.split(QLatin1Char('\n'));
        if (c.sentence) {
            EXPECT_EQ(lines.value(0), QString::fromUtf8(c.sentence)) << message.toStdString();
        } else {
            EXPECT_TRUE(lines.value(0).startsWith(held)) << message.toStdString();
        }
        EXPECT_EQ(message.contains(lost), c.failure == Failure::LostAfterRow || c.failure == Failure::LostAtE3)
            << message.toStdString();
        // An employee is named only where his row was refused.
        EXPECT_EQ(message.contains(u"员工编号"_s), c.failure == Failure::Refused) << message.toStdString();
        // The engine's own text comes last, first line only, at a readable
        // length (a server process ended inside a statement may say nothing).
        const QString detail = lines.last();
        if (c.failure != Failure::LostAtE3) {
            EXPECT_TRUE(detail.startsWith(u"数据库信息："_s)) << message.toStdString();
        }
        EXPECT_LE(detail.size(), 6 + kReadableDetailLength);
        if (c.failure == Failure::Refused) {
            EXPECT_TRUE(detail.contains(u"refused for E3"_s)) << message.toStdString();
        }
        // Nothing of the walk stays; the next action works on a new session.
        EXPECT_EQ(trainingRows(), adding ? 0 : 3);
        EXPECT_EQ(db().scalar(u"select count(*) from [培训管理] where [培训结果]='合格'"_s).toInt(), 0);
    }
}

TEST_P(RecordActionsTest, BatchModifyChangesOnlyTheEditedColumnsOfTheFoundRows)
{
    for (int i = 1; i <= 5; ++i)
        db().exec(u"insert into [培训管理] ([员工编号],[培训结果],[培训费用]) values (?,?,?)"_s,
                  {u"E%1"_s.arg(i), u"未考"_s, 100 * i});
    RecordSet list(db());
    list.open(u"select * from [培训管理] where [员工编号] in ('E2','E4') order by [编号]"_s);
    ASSERT_EQ(list.recordCount(), 2);
    list.setValue(u"培训结果"_s, u"合格"_s);
    EXPECT_EQ(RecordActions::changedColumns(list), QStringList{u"培训结果"_s});
    RecordActions::batchModify(list);
    const Rows rows = db().query(u"select [员工编号],[培训结果],[培训费用] from [培训管理] order by [编号]"_s);
    for (int i = 0; i < 5; ++i) {
        const bool found = i == 1 || i == 3;
        EXPECT_EQ(rows.value(i, u"培训结果"_s).toString(), found ? u"合格"_s : u"未考"_s) << i;
        EXPECT_DOUBLE_EQ(rows.value(i, u"培训费用"_s).toDouble(), 100.0 * (i + 1)) << i;
    }
}

TEST_P(RecordActionsTest, DeleteRowsIsAllOrNothing)
{
    for (int i = 1; i <= 3; ++i)
        db().exec(u"insert into [培训管理] ([员工编号]) values (?)"_s, {u"E%1"_s.arg(i)});
    RecordSet list(db());
    list.open(u"select * from [培训管理] order by [编号]"_s);
    QList<RecordSet::Bookmark> marks = {list.bookmarkAt(2), list.bookmarkAt(0)};
    RecordActions::deleteRows(list, marks);
    EXPECT_EQ(trainingRows(), 1);
    EXPECT_EQ(list.recordCount(), 1);
    EXPECT_EQ(list.value(u"员工编号"_s).toString(), u"E2"_s);
}

TEST(RecordActionsText, SimpleFindAndScope)
{
    const RecordModule m = bareTransferModule();
    EXPECT_EQ(RecordActions::easyFindList(m, u"总公司"_s, u"姓名"_s, u"O'Neil"_s),
              u"select * from [员工调动] where ([所属部门]='总公司' or left([所属部门],4)='总公司\\') and "
                             "[员工姓名] like '%O''Neil%'"_s);
    EXPECT_TRUE(RecordActions::easyFindList(m, u"总公司"_s, u"编号"_s, u"007"_s)
                    .endsWith(u" and [员工编号]='007'"_s));
}

} // namespace

namespace {

// Writes into [培训管理].[备注] of every row what the hook saw, so that a
// failing hook shows whether its own writes went with the batch.
struct HookLog {
    QStringList seen;
    QString failOn;
    AfterWrite hook()
    {
        return [this](Db &db, const WrittenRow &row) {
            const QString no = row.value(u"员工编号"_s).toString();
            seen << no + QLatin1Char(':') + row.value(u"培训课程"_s).toString();
            db.exec(u"update [培训管理] set [备注]='hooked' where [员工编号]=?"_s, {no});
            if (no == failOn)
                throw DbError(u"after write"_s, u"derived row refused"_s);
        };
    }
};

TEST_P(RecordActionsTest, TheAfterWriteHookRunsOnEveryRowInsideTheChange)
{
    RecordSet list(db());
    list.open(u"select * from [培训管理] order by [编号]"_s);
    HookLog log;

    // A hook that fails on the second employee takes the whole batch back,
    // the hook's own writes included.
    log.failOn = u"E2"_s;
    appendTrainingRow(list);
    EXPECT_THROW(RecordActions::batchAdd(list, *picked(), u"总公司"_s, true, log.hook()), DbError);
    EXPECT_EQ(trainingRows(), 0);
    EXPECT_EQ(list.state(), RecordSet::State::Insert);
    list.cancel();

    log = {};
    appendTrainingRow(list);
    RecordActions::batchAdd(list, *picked(), u"总公司"_s, true, log.hook());
    EXPECT_EQ(log.seen, (QStringList{u"E1:安全生产"_s, u"E2:安全生产"_s, u"E3:安全生产"_s}));
    EXPECT_EQ(db().scalar(u"select count(*) from [培训管理] where [备注]='hooked'"_s).toInt(), 3);

    // Batch modify: every changed row, with that row current.
    log = {};
    list.setRecNo(2);
    list.setValue(u"培训课程"_s, u"消防"_s);
    RecordActions::batchModify(list, log.hook());
    EXPECT_EQ(log.seen, (QStringList{u"E2:消防"_s, u"E1:消防"_s, u"E3:消防"_s}));

    // Deletes: each removed row with the values it had; a failure keeps them all.
    log = {};
    log.failOn = u"E3"_s;
    list.setRecNo(1);
    const QList<RecordSet::Bookmark> marks = {list.bookmark(), (list.setRecNo(3), list.bookmark())};
    EXPECT_THROW(RecordActions::deleteRows(list, marks, log.hook()), DbError);
    EXPECT_EQ(trainingRows(), 3);
    EXPECT_EQ(list.recordCount(), 3);
    log = {};
    RecordActions::deleteRows(list, marks, log.hook());
    EXPECT_EQ(log.seen, (QStringList{u"E1:消防"_s, u"E3:消防"_s}));
    EXPECT_EQ(trainingRows(), 1);
    log = {};
    RecordActions::deleteCurrent(list, log.hook());
    EXPECT_EQ(log.seen, QStringList{u"E2:消防"_s});
    EXPECT_EQ(trainingRows(), 0);
}

} // namespace
