// Resignations and re-hires as plain logic: the archive row moved into the
// leavers and back, the contract and insurance states, and the restore rules.
#include "affairs/transfers/staffmoves.h"
#include "frame/records/refusal.h"
#include "platform/db/sqlliteral.h"
#include "support/dbtest.h"
#include "support/tablerows.h"

#include <QMap>
#include <QThread>

#include <thread>

namespace {

const QString kDep = QStringLiteral("总公司\\生产部");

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
        for (const QString &no : {QStringLiteral("1001"), QStringLiteral("1002")}) {
            QByteArray photo("\x89PNG\r\n\x1a\n", 8);
            photo.append('\0').append(no.toLatin1()).append(char(0xff));
            db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[基本工资],[年龄],[出生日期],[文本项目3],"
                                     "[数字项目2],[简历],[Image]) values (?,?,?,?,?,?,?,?,?,?,?)"),
                      {no, QStringLiteral("员工") + no, kDep, QStringLiteral("工人"), 3000.5, 30, QStringLiteral("1994-02-03"),
                       QStringLiteral("O'Neil"), 2.25, QStringLiteral("简历\n两行"), photo});
            contract(no, QStringLiteral("员工") + no, QStringLiteral("生效"), QStringLiteral("是"));
            contract(no, QStringLiteral("员工") + no, QStringLiteral("试用"), QStringLiteral("否"));
            insurance(no, QStringLiteral("员工") + no, QStringLiteral("投保中"));
        }
        contract(QStringLiteral("1001"), QStringLiteral("别人"), QStringLiteral("生效"), QStringLiteral("是"));
        db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名]) values ('1003','员工1003')"));
    }

    void contract(const QString &no, const QString &name, const QString &state, const QString &confirmed)
    {
        db().exec(QStringLiteral("insert into [合同管理] ([员工编号],[员工姓名],[合同状态],[是否转正]) values (?,?,?,?)"),
                  {no, name, state, confirmed});
    }
    void insurance(const QString &no, const QString &name, const QVariant &state)
    {
        db().exec(QStringLiteral("insert into [保险管理] ([员工编号],[员工姓名],[保险状态]) values (?,?,?)"), {no, name, state});
    }

    // The rows of a table over the given columns, as text, sorted as text
    // (the engines sort Chinese text each its own way).
    QStringList rowsOf(const QString &table, const QStringList &columns, const QString &where = {}, const QVariantList &binds = {})
    {
        QStringList out = tableRows(db(), table, columns, where, binds);
        out.sort();
        return out;
    }
    QStringList states(const QString &table, const QString &column)
    {
        return rowsOf(table, {QStringLiteral("员工编号"), QStringLiteral("员工姓名"), column});
    }
    // Every row of the tables a move may touch.
    QMap<QString, QStringList> snapshot()
    {
        QMap<QString, QStringList> out;
        for (const QString &t : {QStringLiteral("人事档案"), QStringLiteral("员工离职"), QStringLiteral("员工复职"), QStringLiteral("合同管理"),
                                 QStringLiteral("保险管理")})
            out[t] = rowsOf(t, db().columns(t));
        return out;
    }
    qint64 leaverId(const QString &no, const QString &kind)
    {
        return db().scalar(QStringLiteral("select [id] from [员工离职] where [编号]=? and [离职类型]=?"), {no, kind}).toLongLong();
    }

    const ResignInput ticked{QStringLiteral("辞职"), QStringLiteral("2024-05-31"), QStringLiteral("R"), true, true};
};
KORVAN_ENGINES(StaffMovesTest);

TEST_P(StaffMovesTest, ResigningMovesEveryArchiveColumnPhotoIncluded)
{
    const QStringList shared = StaffMoves::sharedColumns(db(), QStringLiteral("人事档案"), QStringLiteral("员工离职"));
    EXPECT_EQ(shared.size(), db().columns(QStringLiteral("人事档案")).size());
    EXPECT_TRUE(shared.contains(QStringLiteral("Image"), Qt::CaseInsensitive));
    EXPECT_FALSE(shared.contains(QStringLiteral("id"), Qt::CaseInsensitive));
    const QString where = QStringLiteral("where [编号] in ('1001','1002')");
    const QStringList archived = rowsOf(QStringLiteral("人事档案"), shared, where);
    ASSERT_EQ(archived.size(), 2);
    ASSERT_TRUE(archived.first().contains(QStringLiteral("bytes:89504e47")));

    EXPECT_EQ(StaffMoves::resign(db(), {QStringLiteral("1001"), QStringLiteral("1002")}, ticked), 2);

    EXPECT_EQ(rowsOf(QStringLiteral("员工离职"), shared), archived);
    EXPECT_EQ(rowsOf(QStringLiteral("员工离职"), {QStringLiteral("编号"), QStringLiteral("离职类型"), QStringLiteral("离职时间"), QStringLiteral("备注")}),
              (QStringList{QStringLiteral("1001|辞职|2024-05-31|R"), QStringLiteral("1002|辞职|2024-05-31|R")}));
    EXPECT_TRUE(rowsOf(QStringLiteral("人事档案"), shared, where).isEmpty());
    EXPECT_TRUE(StaffMoves::inArchive(db(), QStringLiteral("1003")));
    EXPECT_FALSE(StaffMoves::inArchive(db(), QStringLiteral("1001")));
    EXPECT_EQ(states(QStringLiteral("合同管理"), QStringLiteral("合同状态")),
              sorted({QStringLiteral("1001|员工1001|解除"), QStringLiteral("1001|员工1001|解除"), QStringLiteral("1001|别人|生效"),
                      QStringLiteral("1002|员工1002|解除"), QStringLiteral("1002|员工1002|解除")}));
    EXPECT_EQ(states(QStringLiteral("保险管理"), QStringLiteral("保险状态")),
              (QStringList{QStringLiteral("1001|员工1001|退保中"), QStringLiteral("1002|员工1002|退保中")}));
}

TEST_P(StaffMovesTest, UntickedBoxesLeaveContractsAndInsurance)
{
    const QStringList contracts = states(QStringLiteral("合同管理"), QStringLiteral("合同状态"));
    const QStringList insured = states(QStringLiteral("保险管理"), QStringLiteral("保险状态"));
    ResignInput input = ticked;
    input.endContracts = false;
    input.endInsurance = false;
    StaffMoves::resign(db(), {QStringLiteral("1001")}, input);
    EXPECT_EQ(states(QStringLiteral("合同管理"), QStringLiteral("合同状态")), contracts);
    EXPECT_EQ(states(QStringLiteral("保险管理"), QStringLiteral("保险状态")), insured);
    EXPECT_FALSE(StaffMoves::inArchive(db(), QStringLiteral("1001")));
}

TEST_P(StaffMovesTest, AnEmployeeNoLongerInTheArchiveStopsTheWholeResignation)
{
    const QMap<QString, QStringList> before = snapshot();
    try {
        StaffMoves::resign(db(), {QStringLiteral("1001"), QStringLiteral("9998"), QStringLiteral("1002"), QStringLiteral("9999")}, ticked);
        FAIL() << "a pick without an archive row was resigned";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("9998、9999"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("1001"))) << e.message().toStdString();
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_P(StaffMovesTest, AFailureAfterTheFirstEmployeeUndoesTheResignation)
{
    const QMap<QString, QStringList> before = snapshot();
    // The second employee's insurance is refused after both copies, both
    // deletes and the first employee's statements were written.
    DbRefusal refusal(db(), QStringLiteral("保险管理"), QStringLiteral("update"), QStringLiteral("old.\"员工编号\"='1002'"),
                      QStringLiteral("保险管理 refuses the row"));
    try {
        Transaction tx(db());
        StaffMoves::resign(db(), {QStringLiteral("1001"), QStringLiteral("1002")}, ticked);
        tx.commit();
        FAIL() << "the refused row went through";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("refuses the row"))) << e.message().toStdString();
    }
    refusal.lift();
    EXPECT_EQ(snapshot(), before);
}

TEST_P(StaffMovesTest, AResignationOfManyWritesWhatTheRulesOfEachWrite)
{
    // 1002 picked twice, 1003 without contracts or insurance, 1001 with a
    // contract under another name; a leaver row of earlier for 1001 under
    // another name must not match his contracts.
    db().exec(QStringLiteral("insert into [员工离职] ([编号],[姓名],[离职类型]) values ('1001','别人','旧')"));
    const QStringList picked = {QStringLiteral("1002"), QStringLiteral("1003"), QStringLiteral("1001"), QStringLiteral("1002")};
    QStringList leaverColumns = db().columns(QStringLiteral("员工离职"));
    leaverColumns.removeAll(QStringLiteral("id"));
    const auto rows = [&] {
        QMap<QString, QStringList> out = snapshot();
        out[QStringLiteral("员工离职")] = rowsOf(QStringLiteral("员工离职"), leaverColumns);
        return out;
    };
    QMap<QString, QStringList> oneByOne;
    {
        // The rules of one employee, each employee once, in turn.
        Transaction tx(db());
        const QStringList columns = StaffMoves::sharedColumns(db(), QStringLiteral("人事档案"), QStringLiteral("员工离职"));
        const QString list = sqlColumnList(columns);
        for (const QString &number : {QStringLiteral("1002"), QStringLiteral("1003"), QStringLiteral("1001")}) {
            const QString name = db().scalar(QStringLiteral("select [姓名] from [人事档案] where [编号]=?"), {number}).toString();
            db().exec(QStringLiteral("insert into [员工离职] (%1,[离职类型],[离职时间],[备注]) select %1,?,?,? from [人事档案] where [编号]=?")
                          .arg(list),
                      {ticked.kind, ticked.date, ticked.remark, number});
            db().exec(QStringLiteral("delete from [人事档案] where [编号]=?"), {number});
            StaffMoves::endContracts(db(), number, name);
            StaffMoves::endInsurance(db(), number, name);
        }
        oneByOne = rows();
    }
    const QMap<QString, QStringList> before = rows();
    ASSERT_NE(oneByOne, before);
    QList<int> steps;
    EXPECT_EQ(StaffMoves::resign(db(), picked, ticked, [&](int index) { steps << index; }), 3);
    EXPECT_EQ(rows(), oneByOne);
    EXPECT_EQ(steps, QList<int>{0});
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [员工离职] where [编号]='1002'")).toInt(), 1);
}

struct RestoreCase {
    const char *table;
    QString name;
    QVariant state;
    QString confirmed;
    QString expected;
};

TEST_P(StaffMovesTest, RestoreRules)
{
    db().exec(QStringLiteral("delete from [合同管理]"));
    db().exec(QStringLiteral("delete from [保险管理]"));
    const QString own = QStringLiteral("员工1001");
    const QString other = QStringLiteral("别人");
    const QList<RestoreCase> cases = {
        {"合同管理", own, QStringLiteral("解除"), QStringLiteral("否"), QStringLiteral("试用")},
        {"合同管理", own, QStringLiteral("解除"), QStringLiteral("是"), QStringLiteral("生效")},
        {"合同管理", own, QStringLiteral("解除"), QString(), QStringLiteral("试用")},
        {"合同管理", own, QStringLiteral("试用"), QStringLiteral("是"), QStringLiteral("试用")},
        {"合同管理", own, QStringLiteral("生效"), QStringLiteral("否"), QStringLiteral("生效")},
        {"合同管理", other, QStringLiteral("解除"), QStringLiteral("是"), QStringLiteral("解除")},
        {"保险管理", own, QStringLiteral("退保中"), {}, QStringLiteral("投保中")},
        {"保险管理", own, QVariant(QMetaType(QMetaType::QString)), {}, QStringLiteral("投保中")},
        {"保险管理", own, QString(), {}, QStringLiteral("投保中")},
        {"保险管理", own, QStringLiteral("投保中"), {}, QStringLiteral("投保中")},
        {"保险管理", other, QStringLiteral("退保中"), {}, QStringLiteral("退保中")},
    };
    for (int i = 0; i < cases.size(); ++i) {
        const RestoreCase &c = cases.at(i);
        const QString no = QString::number(5000 + i);
        if (QLatin1String(c.table) == QLatin1String("合同管理"))
            contract(no, c.name, c.state.toString(), c.confirmed);
        else
            insurance(no, c.name, c.state);
    }
    for (int i = 0; i < cases.size(); ++i) {
        const QString no = QString::number(5000 + i);
        StaffMoves::restoreContracts(db(), no, own);
        StaffMoves::restoreInsurance(db(), no, own);
    }
    for (int i = 0; i < cases.size(); ++i) {
        const RestoreCase &c = cases.at(i);
        const QString column = QString::fromUtf8(c.table) == QStringLiteral("合同管理") ? QStringLiteral("合同状态") : QStringLiteral("保险状态");
        const QVariant state = db().scalar(QStringLiteral("select [%1] from [%2] where [员工编号]=?").arg(column, QString::fromUtf8(c.table)),
                                           {QString::number(5000 + i)});
        EXPECT_EQ(state.toString(), c.expected) << "case " << i << " " << c.table;
    }
}

TEST_P(StaffMovesTest, RehireBringsBackOneLeaverRowByItsKey)
{
    const QStringList archive = db().columns(QStringLiteral("人事档案"));
    const QStringList before = rowsOf(QStringLiteral("人事档案"), archive, QStringLiteral("where [编号]='1001'"));
    StaffMoves::resign(db(), {QStringLiteral("1001")}, ticked);
    // An earlier stay of 1001 left a leaver row of the same number.
    db().exec(QStringLiteral("insert into [员工离职] ([编号],[姓名],[离职类型]) values ('1001','员工1001','旧')"));
    const qint64 id = leaverId(QStringLiteral("1001"), QStringLiteral("辞职"));

    const RehireInput input{QStringLiteral("返聘"), QStringLiteral("2024-07-01"), QStringLiteral("回来"), true, true, {}};
    const RehireRow row = StaffMoves::rehire(db(), id, input);
    StaffMoves::insertRehireRow(db(), row);

    EXPECT_EQ(rowsOf(QStringLiteral("人事档案"), archive, QStringLiteral("where [编号]='1001'")), before);
    EXPECT_EQ(rowsOf(QStringLiteral("员工离职"), {QStringLiteral("编号"), QStringLiteral("离职类型")}), QStringList{QStringLiteral("1001|旧")});
    EXPECT_EQ(states(QStringLiteral("合同管理"), QStringLiteral("合同状态")),
              sorted({QStringLiteral("1001|员工1001|生效"), QStringLiteral("1001|员工1001|试用"), QStringLiteral("1001|别人|生效"),
                      QStringLiteral("1002|员工1002|生效"), QStringLiteral("1002|员工1002|试用")}));
    EXPECT_EQ(states(QStringLiteral("保险管理"), QStringLiteral("保险状态")),
              (QStringList{QStringLiteral("1001|员工1001|投保中"), QStringLiteral("1002|员工1002|投保中")}));
    EXPECT_EQ(rowsOf(QStringLiteral("员工复职"), {QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("离职类型"),
                                                  QStringLiteral("离职时间"), QStringLiteral("复职类型"), QStringLiteral("复职时间"),
                                                  QStringLiteral("备注")}),
              QStringList{QStringLiteral("1001|员工1001|辞职|2024-05-31|返聘|2024-07-01|回来")});
    EXPECT_FALSE(row.fields.contains(QStringLiteral("id"), Qt::CaseInsensitive));
    EXPECT_EQ(row.value(QStringLiteral("备注")).toString(), QStringLiteral("回来"));
}

// Rows written while he was away (a salary month made meanwhile gives him a
// row without a department) follow his department and post again.
TEST_P(StaffMovesTest, ARehiredEmployeesRowsFollowHisDepartmentAgain)
{
    StaffMoves::resign(db(), {QStringLiteral("1001")}, ticked);
    db().exec(QStringLiteral("insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名]) values ('A','2024-06','1001','员工1001')"));
    db().exec(QStringLiteral("update [员工离职] set [所属部门]='总公司\\销售部',[职务]='经理' where [编号]='1001'"));
    const RehireInput input{QStringLiteral("返聘"), QStringLiteral("2024-07-01"), {}, false, false, {}};
    StaffMoves::rehire(db(), leaverId(QStringLiteral("1001"), QStringLiteral("辞职")), input);
    EXPECT_EQ(rowsOf(QStringLiteral("工资管理"), {QStringLiteral("员工编号"), QStringLiteral("所属部门"), QStringLiteral("职务")}),
              QStringList{QStringLiteral("1001|总公司\\销售部|经理")});
    EXPECT_EQ(states(QStringLiteral("合同管理"), QStringLiteral("所属部门")).filter(QStringLiteral("1001|")).size(), 3);
    for (const QString &row : states(QStringLiteral("合同管理"), QStringLiteral("所属部门")).filter(QStringLiteral("1001|")))
        EXPECT_TRUE(row.endsWith(QStringLiteral("总公司\\销售部"))) << row.toStdString();
}

TEST_P(StaffMovesTest, ATakenNumberIsRefusedAndANewOneTaken)
{
    StaffMoves::resign(db(), {QStringLiteral("1001")}, ticked);
    db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名]) values ('1001','新人')"));
    const qint64 id = leaverId(QStringLiteral("1001"), QStringLiteral("辞职"));
    RehireInput input{QStringLiteral("返聘"), QStringLiteral("2024-07-01"), {}, true, false, {}};

    const QMap<QString, QStringList> before = snapshot();
    for (const QString &taken : {QString(), QStringLiteral("1003")}) {
        input.newNumber = taken;
        EXPECT_THROW(StaffMoves::rehire(db(), id, input), DbError) << taken.toStdString();
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_THROW(StaffMoves::rehire(db(), id + 1000, input), DbError);

    input.newNumber = QStringLiteral("2001");
    const RehireRow row = StaffMoves::rehire(db(), id, input);
    EXPECT_EQ(row.value(QStringLiteral("编号")).toString(), QStringLiteral("1001"));
    EXPECT_EQ(rowsOf(QStringLiteral("人事档案"), {QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("基本工资")},
                     QStringLiteral("where [编号] in ('1001','2001')")),
              (QStringList{QStringLiteral("1001|新人|<null>"), QStringLiteral("2001|员工1001|3000.5")}));
    EXPECT_TRUE(rowsOf(QStringLiteral("员工离职"), {QStringLiteral("编号")}).isEmpty());
    // The restores follow the old number; insurance was not ticked.
    EXPECT_TRUE(states(QStringLiteral("合同管理"), QStringLiteral("合同状态")).contains(QStringLiteral("1001|员工1001|生效")));
    EXPECT_TRUE(states(QStringLiteral("合同管理"), QStringLiteral("合同状态")).contains(QStringLiteral("1001|员工1001|试用")));
    EXPECT_EQ(states(QStringLiteral("保险管理"), QStringLiteral("保险状态")).first(), QStringLiteral("1001|员工1001|退保中"));
}

// Two workstations move the same employee at the same moment: the first
// holds its rows until it commits, the second then finds the row gone and is
// refused by name, nothing of it written.
TEST_P(StaffMovesTest, TwoWorkstationsMovingOneEmployeeMoveHimOnce)
{
    const RehireInput rehireInput{QStringLiteral("返聘"), QStringLiteral("2024-07-01"), {}, true, true, {}};
    const auto race = [&](const std::function<void(Db &)> &first, const std::function<void(Db &)> &second) {
        std::optional<QString> refusal;
        std::thread other;
        {
            Transaction tx(db());
            first(db());
            other = std::thread([&] {
                std::unique_ptr<Db> db2 = testDb().connectAgain();
                try {
                    Transaction tx2(*db2);
                    second(*db2);
                    tx2.commit();
                } catch (const DbError &e) {
                    refusal = e.message();
                }
            });
            QThread::msleep(300);
            tx.commit();
        }
        other.join();
        return refusal;
    };

    const auto resign = [&](Db &db) { StaffMoves::resign(db, {QStringLiteral("1001")}, ticked); };
    EXPECT_EQ(race(resign, resign), QStringLiteral("以下员工已不在人事档案中，不能办理离职：1001"));
    EXPECT_EQ(rowsOf(QStringLiteral("员工离职"), {QStringLiteral("编号")}), QStringList{QStringLiteral("1001")});

    const qint64 id = leaverId(QStringLiteral("1001"), QStringLiteral("辞职"));
    const auto rehire = [&](Db &db) { StaffMoves::insertRehireRow(db, StaffMoves::rehire(db, id, rehireInput)); };
    EXPECT_EQ(race(rehire, rehire), QStringLiteral("该离职记录已不存在！"));
    EXPECT_EQ(rowsOf(QStringLiteral("人事档案"), {QStringLiteral("编号")}, QStringLiteral("where [编号]='1001'")),
              QStringList{QStringLiteral("1001")});
    EXPECT_EQ(rowsOf(QStringLiteral("员工复职"), {QStringLiteral("编号")}), QStringList{QStringLiteral("1001")});

    // A new employee saved under the number while the re-hire was under way:
    // the program's own message, the leaver row kept.
    StaffMoves::resign(db(), {QStringLiteral("1002")}, ticked);
    const qint64 second = leaverId(QStringLiteral("1002"), QStringLiteral("辞职"));
    EXPECT_EQ(race([](Db &db) { db.exec(QStringLiteral("insert into [人事档案] ([编号],[姓名]) values ('2002','新人')")); },
                   [&](Db &db) {
                       RehireInput input = rehireInput;
                       input.newNumber = QStringLiteral("2002");
                       StaffMoves::rehire(db, second, input);
                   }),
              QStringLiteral("此编号已经被其他人所使用！"));
    EXPECT_EQ(rowsOf(QStringLiteral("员工离职"), {QStringLiteral("编号")}), QStringList{QStringLiteral("1002")});
}

} // namespace
