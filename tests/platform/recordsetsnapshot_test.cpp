// A record set put back as it was after a save of several statements failed.
#include "support/dbtest.h"
#include "support/recordsetrows.h"

#include "platform/db/recordset.h"

#include <QSignalSpy>

namespace {

class RecordSetSnapshotTest : public DbTest {
protected:
    void prepare() override
    {
        for (const char *no : {"1", "2", "3"})
            db().exec(QStringLiteral("insert into [选择员工] ([员工编号],[所属部门],[操作员]) values (?,'总公司','admin')"),
                      {QString::fromUtf8(no)});
    }
    int stored() { return db().scalar(QStringLiteral("select count(*) from [选择员工]")).toInt(); }
};
KORVAN_ENGINES(RecordSetSnapshotTest);

TEST_P(RecordSetSnapshotTest, APendingInsertComesBackAsTypedAndTheWrittenRowsGo)
{
    RecordSet rs(db());
    rs.open(QStringLiteral("select * from [选择员工] order by [sid]"));
    const QList<QVariantList> before = rowsOf(rs);
    rs.append();
    rs.setValue(QStringLiteral("员工编号"), QStringLiteral("新"));
    const RecordSet::Bookmark pending = rs.bookmark();
    const RecordSetSnapshot snapshot(rs);
    {
        Transaction tx(db());
        rs.setValue(QStringLiteral("所属部门"), QStringLiteral("总公司\\销售部"));
        rs.post();
        rs.first();
        rs.setValue(QStringLiteral("员工编号"), QStringLiteral("改"));
        rs.append();
        rs.setValue(QStringLiteral("员工编号"), QStringLiteral("又一"));
        rs.post();
        ASSERT_EQ(rs.recordCount(), 5);
    } // rolled back
    QSignalSpy resets(&rs, &RecordSet::reset);
    snapshot.restore();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(stored(), 3);
    ASSERT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(rowsOf(rs).mid(0, 3), before);
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    EXPECT_EQ(rs.bookmark(), pending);
    EXPECT_EQ(rs.rowOf(pending), 3);
    EXPECT_EQ(rs.value(QStringLiteral("员工编号")).toString(), QStringLiteral("新"));
    EXPECT_TRUE(rs.value(QStringLiteral("所属部门")).isNull());
    EXPECT_TRUE(rs.value(QStringLiteral("sid")).isNull());

    // Posting again writes the one row as typed.
    rs.post();
    EXPECT_EQ(stored(), 4);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [选择员工] where [员工编号]='新' and [所属部门] is null")).toInt(), 1);
    EXPECT_NE(rs.bookmark(), 0);
    rs.append();
    EXPECT_NE(rs.bookmark(), pending) << "bookmarks handed out are not given again";
    rs.cancel();
}

TEST_P(RecordSetSnapshotTest, APendingEditKeepsItsValuesAndItsOldValues)
{
    RecordSet rs(db());
    rs.open(QStringLiteral("select * from [选择员工] order by [sid]"));
    rs.setRecNo(2);
    // The key column itself is edited: the row is still written by its old key.
    rs.setValue(QStringLiteral("员工编号"), QStringLiteral("2b"));
    const RecordSetSnapshot snapshot(rs);
    {
        Transaction tx(db());
        rs.post();
        rs.setRecNo(3);
        rs.deleteCurrent();
    }
    snapshot.restore();
    EXPECT_EQ(stored(), 3);
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.recNo(), 2);
    EXPECT_EQ(rs.state(), RecordSet::State::Edit);
    EXPECT_EQ(rs.value(QStringLiteral("员工编号")).toString(), QStringLiteral("2b"));
    EXPECT_EQ(rs.oldValue(QStringLiteral("员工编号")).toString(), QStringLiteral("2"));
    EXPECT_EQ(rs.valueAt(2, QStringLiteral("员工编号")).toString(), QStringLiteral("3"));
    rs.post();
    EXPECT_EQ(db().query(QStringLiteral("select [员工编号] from [选择员工] order by [sid]")).data,
              (QList<QVariantList>{{QStringLiteral("1")}, {QStringLiteral("2b")}, {QStringLiteral("3")}}));
}

TEST_P(RecordSetSnapshotTest, RestoringABrowsedSetUndoesASort)
{
    RecordSet rs(db());
    rs.open(QStringLiteral("select * from [选择员工] order by [sid]"));
    const QList<QVariantList> before = rowsOf(rs);
    const RecordSetSnapshot snapshot(rs);
    rs.sort({{QStringLiteral("员工编号"), true}});
    rs.last();
    snapshot.restore();
    EXPECT_EQ(rowsOf(rs), before);
    EXPECT_TRUE(rs.sortKeys().isEmpty());
    EXPECT_EQ(rs.recNo(), 1);
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
}

} // namespace
