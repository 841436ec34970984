// Batch add, batch modify and deletes of the record windows, all or nothing.
#include "modules.h"

#include "frame/frame_fixture.h"
#include "frame/records/recordactions.h"
#include "refusal.h"

#include <QThread>

#include <atomic>
#include <thread>

namespace {

class RecordActionsTest : public DataModuleTest {
protected:
    void prepare() override
    {
        dm.op.oprName = QStringLiteral("admin");
        const char *const people[][3] = {{"E1", "张三", "总公司\\生产部"}, {"E2", "李四", "总公司\\销售部"}, {"E3", "王五", "总公司\\生产部"}};
        for (const auto &p : people) {
            const QVariantList values = {QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2]),
                                         QStringLiteral("职员"), QStringLiteral("ID-") + QString::fromUtf8(p[0])};
            db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[身份证号]) values (?,?,?,?,?)"), values);
            db().exec(QStringLiteral("insert into [选择员工] ([员工编号],[员工姓名],[所属部门],[职务],[身份证号],[操作员]) values (?,?,?,?,?,'admin')"),
                      values);
        }
    }
    int trainingRows() { return db().scalar(QStringLiteral("select count(*) from [培训管理]")).toInt(); }
    void appendTrainingRow(RecordSet &list)
    {
        list.append();
        list.setValue(QStringLiteral("培训课程"), QStringLiteral("安全生产"));
        list.setValue(QStringLiteral("培训费用"), 120.5);
        list.setValue(QStringLiteral("起始时间"), QStringLiteral("2024-03-01"));
    }
    std::unique_ptr<RecordSet> picked()
    {
        auto rs = std::make_unique<RecordSet>(db());
        rs->open(QStringLiteral("select * from [选择员工] where [操作员]='admin' order by [sid]"));
        return rs;
    }
};
KORVAN_ENGINES(RecordActionsTest);

TEST_P(RecordActionsTest, BatchAddGivesEachPickedEmployeeACopy)
{
    RecordSet list(db());
    list.open(QStringLiteral("select * from [培训管理]"));
    appendTrainingRow(list);
    RecordActions::batchAdd(list, *picked(), true);
    EXPECT_EQ(list.recordCount(), 3);
    const Rows rows = db().query(QStringLiteral("select * from [培训管理] order by [编号]"));
    ASSERT_EQ(rows.size(), 3);
    const QStringList numbers = {QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows.value(i, QStringLiteral("员工编号")).toString(), numbers.at(i));
        EXPECT_EQ(rows.value(i, QStringLiteral("身份证号")).toString(), QStringLiteral("ID-") + numbers.at(i));
        EXPECT_EQ(rows.value(i, QStringLiteral("培训课程")).toString(), QStringLiteral("安全生产"));
        EXPECT_DOUBLE_EQ(rows.value(i, QStringLiteral("培训费用")).toDouble(), 120.5);
        EXPECT_EQ(rows.value(i, QStringLiteral("起始时间")).toString(), QStringLiteral("2024-03-01"));
    }
    EXPECT_EQ(rows.value(1, QStringLiteral("所属部门")).toString(), QStringLiteral("总公司\\销售部"));
}

// The pick list may be days old: each row takes the employee as the archive
// holds him at the save, and one who left the archive stops the whole batch.
TEST_P(RecordActionsTest, ABatchAddTakesEachEmployeeAsTheArchiveHoldsHimAtTheSave)
{
    auto other = testDb().connectAgain();
    other->exec(QStringLiteral("update [人事档案] set [所属部门]='总公司\\销售部',[姓名]='张三丰',[职务]='经理' where [编号]='E1'"));
    RecordSet list(db());
    list.open(QStringLiteral("select * from [培训管理]"));
    appendTrainingRow(list);
    RecordActions::batchAdd(list, *picked(), true);
    const Rows rows = db().query(QStringLiteral("select [员工编号],[员工姓名],[所属部门],[职务] from [培训管理] order by [编号]"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.data.at(0), (QVariantList{QStringLiteral("E1"), QStringLiteral("张三丰"), QStringLiteral("总公司\\销售部"),
                                             QStringLiteral("经理")}));
    EXPECT_EQ(rows.value(1, QStringLiteral("所属部门")).toString(), QStringLiteral("总公司\\销售部"));

    // E2 resigned meanwhile (his row moved out of the archive): refused by number.
    other->exec(QStringLiteral("delete from [人事档案] where [编号] in ('E2','E3')"));
    appendTrainingRow(list);
    try {
        RecordActions::batchAdd(list, *picked(), true);
        FAIL() << "a picked employee no longer in the archive was written";
    } catch (const RowRefused &e) {
        EXPECT_EQ(e.message(), QStringLiteral("以下员工已不在人事档案中，不能保存：E2、E3"));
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
    list.open(QStringLiteral("select * from [培训管理]"));
    appendTrainingRow(list);
    {
        Transaction tx(db());
        // The batch holds E1..E3 from its start.
        RecordActions::batchAdd(list, *picked(), true);
        std::atomic<bool> moved = false;
        std::thread other([&] {
            const std::unique_ptr<Db> transfer = testDb().connectAgain();
            transfer->exec(QStringLiteral("update [人事档案] set [所属部门]='总公司\\销售部' where [编号]='E1'"));
            transfer->exec(QStringLiteral("update [培训管理] set [所属部门]='总公司\\销售部' where [员工编号]='E1'"));
            moved = true;
        });
        QThread::msleep(300);
        EXPECT_FALSE(moved) << "the transfer waits for the batch that holds the employee";
        tx.commit();
        other.join();
    }
    EXPECT_EQ(db().scalar(QStringLiteral("select [所属部门] from [培训管理] where [员工编号]='E1'")).toString(),
              QStringLiteral("总公司\\销售部"));
    EXPECT_EQ(db().scalar(QStringLiteral("select [所属部门] from [人事档案] where [编号]='E1'")).toString(),
              QStringLiteral("总公司\\销售部"));
}

TEST_P(RecordActionsTest, AFailureInTheBatchLeavesNoRowOfIt)
{
    db().exec(QStringLiteral("insert into [培训管理] ([员工编号],[培训课程]) values ('E0','旧课程')"));
    // The database refuses the third employee's row.
    DbRefusal refusal(db(), QStringLiteral("培训管理"), QStringLiteral("insert"), QStringLiteral("new.\"员工编号\"='E3'"),
                      QStringLiteral("refused for E3"));
    RecordSet list(db());
    list.open(QStringLiteral("select * from [培训管理]"));
    const RecordSet::Bookmark stored = list.bookmark();
    appendTrainingRow(list);
    const RecordSet::Bookmark pending = list.bookmark();
    try {
        RecordActions::batchAdd(list, *picked(), true);
        FAIL() << "the third row should be refused";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("refused for E3"))) << e.message().toStdString();
    }
    EXPECT_EQ(trainingRows(), 1);
    // The list is as before the save: the stored row and the pending row as
    // typed, without the identity the batch gave it; no row of E1 or E2.
    ASSERT_EQ(list.recordCount(), 2);
    EXPECT_EQ(list.bookmarkAt(0), stored);
    EXPECT_EQ(list.valueAt(0, QStringLiteral("员工编号")).toString(), QStringLiteral("E0"));
    EXPECT_EQ(list.state(), RecordSet::State::Insert);
    EXPECT_EQ(list.bookmark(), pending);
    EXPECT_TRUE(list.value(QStringLiteral("员工编号")).isNull());
    EXPECT_TRUE(list.value(QStringLiteral("编号")).isNull());
    EXPECT_EQ(list.value(QStringLiteral("培训课程")).toString(), QStringLiteral("安全生产"));

    // Saving again writes exactly the three rows.
    refusal.lift();
    RecordActions::batchAdd(list, *picked(), true);
    EXPECT_EQ(trainingRows(), 4);
    EXPECT_EQ(list.recordCount(), 4);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [培训管理] where [培训课程]='安全生产'")).toInt(), 3);
}

TEST_P(RecordActionsTest, ARefusedBatchModifyKeepsTheEditedRowAndTheList)
{
    for (int i = 1; i <= 4; ++i)
        db().exec(QStringLiteral("insert into [培训管理] ([员工编号],[培训结果],[培训费用]) values (?,?,?)"),
                  {QStringLiteral("E%1").arg(i), QStringLiteral("未考"), 100 * i});
    const auto table = [&] { return db().query(QStringLiteral("select * from [培训管理] order by [编号]")).data; };
    const QList<QVariantList> before = table();
    DbRefusal refusal(db(), QStringLiteral("培训管理"), QStringLiteral("update"), QStringLiteral("new.\"员工编号\"='E3'"),
                      QStringLiteral("refused for E3"));
    RecordSet list(db());
    list.open(QStringLiteral("select * from [培训管理] where [员工编号]<>'E4' order by [编号]"));
    list.setValue(QStringLiteral("培训结果"), QStringLiteral("合格"));
    EXPECT_THROW(RecordActions::batchModify(list), DbError);
    EXPECT_EQ(table(), before);
    EXPECT_EQ(list.state(), RecordSet::State::Edit);
    EXPECT_EQ(list.recNo(), 1);
    EXPECT_EQ(list.value(QStringLiteral("培训结果")).toString(), QStringLiteral("合格"));
    EXPECT_EQ(RecordActions::changedColumns(list), QStringList{QStringLiteral("培训结果")});
    for (int row = 1; row < 3; ++row)
        EXPECT_EQ(list.valueAt(row, QStringLiteral("培训结果")).toString(), QStringLiteral("未考")) << row;

    refusal.lift();
    RecordActions::batchModify(list);
    const Rows rows = db().query(QStringLiteral("select [培训结果],[培训费用] from [培训管理] order by [编号]"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows.value(i, QStringLiteral("培训结果")).toString(), i < 3 ? QStringLiteral("合格") : QStringLiteral("未考")) << i;
        EXPECT_DOUBLE_EQ(rows.value(i, QStringLiteral("培训费用")).toDouble(), 100.0 * (i + 1)) << i;
    }
}

TEST_P(RecordActionsTest, ARefusedDeleteKeepsEveryRow)
{
    for (int i = 1; i <= 3; ++i)
        db().exec(QStringLiteral("insert into [培训管理] ([员工编号]) values (?)"), {QStringLiteral("E%1").arg(i)});
    DbRefusal refusal(db(), QStringLiteral("培训管理"), QStringLiteral("delete"), QStringLiteral("old.\"员工编号\"='E1'"),
                      QStringLiteral("refused for E1"));
    RecordSet list(db());
    list.open(QStringLiteral("select * from [培训管理] order by [编号]"));
    QList<RecordSet::Bookmark> marks = {list.bookmarkAt(2), list.bookmarkAt(0)};
    EXPECT_THROW(RecordActions::deleteRows(list, marks), DbError);
    EXPECT_EQ(trainingRows(), 3);
    ASSERT_EQ(list.recordCount(), 3);
    EXPECT_EQ(list.rowOf(marks.at(0)), 2) << "the rows keep their bookmarks";
    EXPECT_EQ(list.valueAt(2, QStringLiteral("员工编号")).toString(), QStringLiteral("E3"));
}

TEST_P(RecordActionsTest, AnEngineFailurePartWayIsToldByTheActionAndTheRow)
{
    enum class Action { Delete, Modify, Add };
    const QString lost = QStringLiteral("\n与数据库服务器的连接已断开；下一次操作会重新连接，请重试。");
    const struct Case {
        const char *what;
        Action action;
        const char *event;   // the statement the database refuses for E3; nullptr: none
        bool connectionLost; // the server ends the session after the first row
        const char *sentence;
    } cases[] = {
        {"a refused delete", Action::Delete, "delete", false, "批量删除在第 2 条记录（员工编号：E3）处失败，所选记录都没有删除。"},
        {"a refused modify", Action::Modify, "update", false, "批量修改在第 3 条记录（员工编号：E3）处失败，所有记录都没有修改。"},
        {"a refused add", Action::Add, "insert", false, "批量添加在员工编号 E3 处失败，没有添加任何记录。"},
        {"a delete losing the connection", Action::Delete, nullptr, true, "批量删除在第 2 条记录（员工编号：E2）处失败，所选记录都没有删除。"},
        {"a modify losing the connection", Action::Modify, nullptr, true, "批量修改在第 2 条记录（员工编号：E2）处失败，所有记录都没有修改。"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.connectionLost && engine() != Engine::Postgres)
            continue; // only a server connection can be lost
        db().exec(QStringLiteral("delete from [培训管理]"));
        if (c.action != Action::Add) {
            for (int i = 1; i <= 3; ++i)
                db().exec(QStringLiteral("insert into [培训管理] ([员工编号],[培训结果]) values (?,'未考')"),
                          {QStringLiteral("E%1").arg(i)});
        }
        std::unique_ptr<DbRefusal> refusal;
        if (c.event) {
            const QString row = QString::fromLatin1(qstrcmp(c.event, "delete") == 0 ? "old" : "new");
            refusal = std::make_unique<DbRefusal>(db(), QStringLiteral("培训管理"), QString::fromLatin1(c.event),
                                                  row + QStringLiteral(".\"员工编号\"='E3'"), QStringLiteral("refused for E3"));
        }
        // As at a server restart, once the first row is written.
        bool ended = false;
        const AfterWrite endSession = [&](Db &session, const WrittenRow &) {
            if (!c.connectionLost || ended)
                return;
            ended = true;
            const qint64 pid = session.scalar(QStringLiteral("select pg_backend_pid()")).toLongLong();
            auto admin = Db::openPostgres(TestDatabase::pgAdmin());
            admin->scalar(QStringLiteral("select pg_terminate_backend(%1, 60000)").arg(pid));
        };
        RecordSet list(db());
        list.open(QStringLiteral("select * from [培训管理] order by [编号]"));
        QString message;
        try {
            switch (c.action) {
            case Action::Delete:
                RecordActions::deleteRows(list, c.connectionLost ? QList{list.bookmarkAt(0), list.bookmarkAt(1), list.bookmarkAt(2)}
                                                                 : QList{list.bookmarkAt(0), list.bookmarkAt(2)},
                                          endSession);
                break;
            case Action::Modify:
                list.setValue(QStringLiteral("培训结果"), QStringLiteral("合格"));
                RecordActions::batchModify(list, endSession);
                break;
            case Action::Add:
                appendTrainingRow(list);
                RecordActions::batchAdd(list, *picked(), true, endSession);
                break;
            }
            ADD_FAILURE() << "the walk went through";
        } catch (const DbError &e) {
            message = e.message();
        }
        if (refusal)
            refusal->lift();
        const QStringList lines = message.split(QLatin1Char('\n'));
        EXPECT_EQ(lines.value(0), QString::fromUtf8(c.sentence)) << message.toStdString();
        EXPECT_EQ(message.contains(lost), c.connectionLost) << message.toStdString();
        // The engine's own text comes last, first line only, at a readable length.
        const QString detail = lines.last();
        EXPECT_TRUE(detail.startsWith(QStringLiteral("数据库信息："))) << message.toStdString();
        EXPECT_LE(detail.size(), 6 + kReadableDetailLength);
        if (c.event) {
            EXPECT_TRUE(detail.contains(QStringLiteral("refused for E3"))) << message.toStdString();
        }
        // Nothing of the walk stays; the next action works on a new session.
        EXPECT_EQ(trainingRows(), c.action == Action::Add ? 0 : 3);
        EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [培训管理] where [培训结果]='合格'")).toInt(), 0);
    }
}

TEST_P(RecordActionsTest, BatchModifyChangesOnlyTheEditedColumnsOfTheFoundRows)
{
    for (int i = 1; i <= 5; ++i)
        db().exec(QStringLiteral("insert into [培训管理] ([员工编号],[培训结果],[培训费用]) values (?,?,?)"),
                  {QStringLiteral("E%1").arg(i), QStringLiteral("未考"), 100 * i});
    RecordSet list(db());
    list.open(QStringLiteral("select * from [培训管理] where [员工编号] in ('E2','E4') order by [编号]"));
    ASSERT_EQ(list.recordCount(), 2);
    list.setValue(QStringLiteral("培训结果"), QStringLiteral("合格"));
    EXPECT_EQ(RecordActions::changedColumns(list), QStringList{QStringLiteral("培训结果")});
    RecordActions::batchModify(list);
    const Rows rows = db().query(QStringLiteral("select [员工编号],[培训结果],[培训费用] from [培训管理] order by [编号]"));
    for (int i = 0; i < 5; ++i) {
        const bool found = i == 1 || i == 3;
        EXPECT_EQ(rows.value(i, QStringLiteral("培训结果")).toString(), found ? QStringLiteral("合格") : QStringLiteral("未考")) << i;
        EXPECT_DOUBLE_EQ(rows.value(i, QStringLiteral("培训费用")).toDouble(), 100.0 * (i + 1)) << i;
    }
}

TEST_P(RecordActionsTest, DeleteRowsIsAllOrNothing)
{
    for (int i = 1; i <= 3; ++i)
        db().exec(QStringLiteral("insert into [培训管理] ([员工编号]) values (?)"), {QStringLiteral("E%1").arg(i)});
    RecordSet list(db());
    list.open(QStringLiteral("select * from [培训管理] order by [编号]"));
    QList<RecordSet::Bookmark> marks = {list.bookmarkAt(2), list.bookmarkAt(0)};
    RecordActions::deleteRows(list, marks);
    EXPECT_EQ(trainingRows(), 1);
    EXPECT_EQ(list.recordCount(), 1);
    EXPECT_EQ(list.value(QStringLiteral("员工编号")).toString(), QStringLiteral("E2"));
}

TEST(RecordActionsText, SimpleFindAndScope)
{
    const RecordModule m = bareTransferModule();
    EXPECT_EQ(RecordActions::easyFindList(m, QStringLiteral("总公司"), QStringLiteral("姓名"), QStringLiteral("O'Neil")),
              QStringLiteral("select * from [员工调动] where ([所属部门]='总公司' or left([所属部门],4)='总公司\\') and "
                             "[员工姓名] like '%O''Neil%'"));
    EXPECT_TRUE(RecordActions::easyFindList(m, QStringLiteral("总公司"), QStringLiteral("编号"), QStringLiteral("007"))
                    .endsWith(QStringLiteral(" and [员工编号]='007'")));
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
            const QString no = row.value(QStringLiteral("员工编号")).toString();
            seen << no + QLatin1Char(':') + row.value(QStringLiteral("培训课程")).toString();
            db.exec(QStringLiteral("update [培训管理] set [备注]='hooked' where [员工编号]=?"), {no});
            if (no == failOn)
                throw DbError(QStringLiteral("after write"), QStringLiteral("derived row refused"));
        };
    }
};

TEST_P(RecordActionsTest, TheAfterWriteHookRunsOnEveryRowInsideTheChange)
{
    RecordSet list(db());
    list.open(QStringLiteral("select * from [培训管理] order by [编号]"));
    HookLog log;

    // A hook that fails on the second employee takes the whole batch back,
    // the hook's own writes included.
    log.failOn = QStringLiteral("E2");
    appendTrainingRow(list);
    EXPECT_THROW(RecordActions::batchAdd(list, *picked(), true, log.hook()), DbError);
    EXPECT_EQ(trainingRows(), 0);
    EXPECT_EQ(list.state(), RecordSet::State::Insert);
    list.cancel();

    log = {};
    appendTrainingRow(list);
    RecordActions::batchAdd(list, *picked(), true, log.hook());
    EXPECT_EQ(log.seen, (QStringList{QStringLiteral("E1:安全生产"), QStringLiteral("E2:安全生产"), QStringLiteral("E3:安全生产")}));
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [培训管理] where [备注]='hooked'")).toInt(), 3);

    // Batch modify: every changed row, with that row current.
    log = {};
    list.setRecNo(2);
    list.setValue(QStringLiteral("培训课程"), QStringLiteral("消防"));
    RecordActions::batchModify(list, log.hook());
    EXPECT_EQ(log.seen, (QStringList{QStringLiteral("E2:消防"), QStringLiteral("E1:消防"), QStringLiteral("E3:消防")}));

    // Deletes: each removed row with the values it had; a failure keeps them all.
    log = {};
    log.failOn = QStringLiteral("E3");
    list.setRecNo(1);
    const QList<RecordSet::Bookmark> marks = {list.bookmark(), (list.setRecNo(3), list.bookmark())};
    EXPECT_THROW(RecordActions::deleteRows(list, marks, log.hook()), DbError);
    EXPECT_EQ(trainingRows(), 3);
    EXPECT_EQ(list.recordCount(), 3);
    log = {};
    RecordActions::deleteRows(list, marks, log.hook());
    EXPECT_EQ(log.seen, (QStringList{QStringLiteral("E1:消防"), QStringLiteral("E3:消防")}));
    EXPECT_EQ(trainingRows(), 1);
    log = {};
    RecordActions::deleteCurrent(list, log.hook());
    EXPECT_EQ(log.seen, QStringList{QStringLiteral("E2:消防")});
    EXPECT_EQ(trainingRows(), 0);
}

} // namespace
