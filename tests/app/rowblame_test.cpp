// A many-row action that fails part way blames a row, an employee or an
// item only when the database refused that row: a connection to the server
// lost, or the local file held by another program, is the whole action's
// failure and names no one. Every door of that kind: the module tables'
// workbook import, the import into the archive and into the attendance
// sheet, the archive's 批量计算 and the stock moves of a batch add of
// 物品领用.
#include "archive/batchcalc.h"
#include "frame/daoru/daoru.h"
#include "frame/dialogs/importrows.h"
#include "frame/frame_fixture.h"
#include "frame/records/recordactions.h"
#include "frame/records/refusal.h"
#include "office/itemissues.h"
#include "platform/db/dberror.h"
#include "platform/workbook/workbookreader.h"
#include "support/lockholder.h"
#include "support/recordlistinput.h"

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kWholeCompany = u"总公司"_s;

WorkbookReader book(const QList<QStringList> &rows)
{
    return WorkbookReader::fromCells(rows);
}

class RowBlame : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        insertDepartmentPaths(db(), {u"总公司\\销售部"_s});
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values ('1001','张三','总公司\\销售部'),"
                  "('1002','李四','总公司\\销售部'),('1003','王五','总公司\\销售部')"_s);
        db().exec(u"insert into [物品管理] ([物品编号],[物品名称],[单价],[数量],[金额],[计算库存]) "
                  "values ('A01','钢笔',2.5,100,250,'是')"_s);
    }
};

// Where an action writes many rows, and what it says when one of them fails.
struct Door {
    const char *what;
    // The table whose write fails, the event, and the row it fails at
    // (over new."col").
    const char *table;
    const char *event;
    const char *row;
    // What is shown for a refusal of that row (its first line), and for a
    // failure that is not the row's.
    const char *refused;
    const char *whole;
    // What names the failing row, its employee or its item.
    const char *names;
    // Runs the door; what an import shows.
    std::function<QString()> run;
};

TEST_P(RowBlame, AFailurePartWayNamesTheRowOnlyWhenTheDatabaseRefusedIt)
{
    // Picked before any case holds the file.
    RecordListInput::pickEmployees(db(), {u"1001"_s, u"1002"_s});
    const auto issueTwo = [&] {
        RecordSet picked(db());
        picked.open(u"select * from [选择员工] where [操作员]='admin' order by [sid]"_s);
        RecordSet rows(db());
        rows.open(u"select * from [物品领用] where [员工编号]='0'"_s);
        rows.append();
        rows.setValue(u"物品编号"_s, u"A01"_s);
        rows.setValue(u"物品名称"_s, u"钢笔"_s);
        rows.setValue(u"单价"_s, 2.5);
        rows.setValue(u"领用数量"_s, 3);
        RecordActions::batchAdd(rows, picked, kWholeCompany, false,
                                ItemIssues::stockMoves(ItemIssues::issues()));
    };
    const Door doors[] = {
        {"a module table's import", "物品管理", "insert", "new.\"物品编号\"='B02'",
         "导入全部数据不成功！错误原因为：【第3行：保存这一行（物品编号：B02）时出错，没有导入任何数据。",
         "导入全部数据不成功！没有导入任何数据。", "B02",
         [&] {
             return importRows(db(), u"物品管理"_s, kWholeCompany,
                               book({{u"物品编号"_s, u"物品名称"_s}, {u"B01"_s, u"尺子"_s}, {u"B02"_s, u"胶水"_s}}))
                 .message();
         }},
        {"the archive's import", "人事档案", "insert", "new.\"编号\"='2002'",
         "导入全部数据不成功！错误原因为：【第3行：保存这一行（编号：2002）时出错，没有导入任何数据。",
         "导入全部数据不成功！没有导入任何数据。", "2002",
         [&] {
             return DaoRu::importRows(db(), DaoRu::Target::archive(), kWholeCompany,
                                      book({{u"编号"_s, u"姓名"_s, u"所属部门"_s},
                                            {u"2001"_s, u"赵六"_s, u"销售部"_s},
                                            {u"2002"_s, u"钱七"_s, u"销售部"_s}}))
                 .text();
         }},
        {"the attendance sheet's import", "考勤管理", "insert", "new.\"员工编号\"='1002'",
         "导入全部数据不成功！错误原因为：【第3行：保存这一行（员工编号：1002）时出错，没有导入任何数据。",
         "导入全部数据不成功！没有导入任何数据。", "1002",
         [&] {
             return DaoRu::importRows(db(), DaoRu::Target::attendance(u"2024-05"_s), kWholeCompany,
                                      book({{u"所属月份"_s, u"员工编号"_s, u"所属部门"_s},
                                            {u"2024-05"_s, u"1001"_s, QString()},
                                            {u"2024-05"_s, u"1002"_s, QString()}}))
                 .text();
         }},
        {"批量获取姓名拼音简码", "人事档案", "update", "new.\"编号\"='1002'",
         "批量获取姓名拼音简码在员工编号 1002 处失败，没有修改任何员工的资料。",
         "批量获取姓名拼音简码失败，没有修改任何员工的资料。", "1002",
         [&] {
             BatchCalc::refreshPinyin(db(), kWholeCompany);
             return QString();
         }},
        {"a batch add of 物品领用 moving the stock", "物品管理", "update", "new.\"物品编号\"='A01'",
         "更新物品编号 A01 的库存失败，没有添加任何领用记录。", "批量添加失败，没有添加任何记录。", "A01",
         [&] {
             issueTwo();
             return QString();
         }},
    };
    enum class Failure {
        Refused,  // the database refuses the row
        Lost,     // the server process ends as the row is written
        FileHeld, // another program holds the local file's write lock
    };
    const QString lost = u"与数据库服务器的连接已断开；下一次操作会重新连接，请重试。"_s;
    const QString held = u"数据库文件正被其他用户或程序锁定"_s;
    // What every door writes: none of it stays when it fails.
    const auto everything = [&] {
        return db().scalar(u"select count(*) from [物品管理]"_s).toString() + u"/"_s
            + db().scalar(u"select count(*) from [人事档案]"_s).toString() + u"/"_s
            + db().scalar(u"select count(*) from [考勤管理]"_s).toString() + u"/"_s
            + db().scalar(u"select count(*) from [物品领用]"_s).toString() + u"/"_s
            + db().scalar(u"select max([数量]) from [物品管理]"_s).toString() + u"/"_s
            + db().scalar(u"select count([拼音]) from [人事档案]"_s).toString();
    };
    const QString before = everything();
    for (const Door &door : doors) {
        for (const Failure failure : {Failure::Refused, Failure::Lost, Failure::FileHeld}) {
            // Only a server connection can be lost, only the local file held.
            if (failure == Failure::Lost && engine() != Engine::Postgres)
                continue;
            if (failure == Failure::FileHeld && engine() != Engine::Sqlite)
                continue;
            SCOPED_TRACE(std::string(door.what) + (failure == Failure::Refused ? ": refused"
                                                   : failure == Failure::Lost  ? ": connection lost"
                                                                               : ": file held"));
            std::unique_ptr<DbRefusal> refusal;
            if (failure != Failure::FileHeld) {
                QString condition = QString::fromUtf8(door.row);
                if (failure == Failure::Lost)
                    condition += u" and pg_terminate_backend(pg_backend_pid())"_s;
                refusal = std::make_unique<DbRefusal>(db(), QString::fromUtf8(door.table),
                                                      QString::fromUtf8(door.event), condition, u"refused here"_s);
            }
            std::unique_ptr<LockHolder> holder;
            if (failure == Failure::FileHeld) {
                holder = std::make_unique<LockHolder>(testDb().sqliteFile(), "write");
                ASSERT_EQ(holder->nextLine(), u"held"_s);
            }
            // An import shows what it returns, or what it throws when it
            // cannot start; the other doors show what they throw.
            QString shown;
            try {
                shown = door.run();
            } catch (const DbError &e) {
                shown = e.message();
            }
            if (refusal)
                refusal->lift();
            if (holder)
                holder->release();
            const QStringList lines = shown.split(QLatin1Char('\n'));
            switch (failure) {
            case Failure::Refused:
                EXPECT_EQ(lines.value(0), QString::fromUtf8(door.refused)) << shown.toStdString();
                EXPECT_TRUE(lines.last().startsWith(u"数据库信息："_s) && lines.last().contains(u"refused here"_s))
                    << shown.toStdString();
                break;
            case Failure::Lost:
                EXPECT_EQ(lines.value(0), QString::fromUtf8(door.whole)) << shown.toStdString();
                EXPECT_TRUE(shown.contains(lost)) << shown.toStdString();
                break;
            case Failure::FileHeld:
                EXPECT_TRUE(shown.contains(held)) << shown.toStdString();
                break;
            }
            // The row, its employee or its item is named only where the
            // database refused it.
            EXPECT_EQ(shown.contains(QString::fromUtf8(door.names)), failure == Failure::Refused) << shown.toStdString();
            EXPECT_FALSE(failure != Failure::Refused && shown.contains(u"第3行"_s)) << shown.toStdString();
            // Nothing of the action stays; the next one works (on a new
            // session after a lost one).
            EXPECT_EQ(everything(), before);
        }
    }
}

} // namespace

KORVAN_ENGINES(RowBlame);
