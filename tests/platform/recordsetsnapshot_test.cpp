// A record set put back as it was after a save of several statements failed.
#include "support/dbtest.h"
#include "support/recordsetrows.h"

#include "platform/db/recordset.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

class RecordSetSnapshotTest : public DbTest {
protected:
    void prepare() override
    {
        // Every test starts from these three rows and opens them ordered by [sid], so record 2 is
        // employee 2 and zero-based row 2 is employee 3.
        for (const char *no : {"1", "2", "3"})
            db().exec(u"insert into [选择员工] ([员工编号],[所属部门],[操作员]) values (?,'总公司','admin')"_s,
                      {QString::fromUtf8(no)});
    }
    // Counts the rows in the database itself, whatever the record set holds in memory. Rollback
    // and restore can so be checked apart from each other.
    int stored() { return db().scalar(u"select count(*) from [选择员工]"_s).toInt(); }
};
KORVAN_ENGINES(RecordSetSnapshotTest);

TEST_P(RecordSetSnapshotTest, APendingInsertComesBackAsTypedAndTheWrittenRowsGo)
{
    RecordSet rs(db());
    rs.open(u"select * from [选择员工] order by [sid]"_s);
    const QList<QVariantList> before = rowsOf(rs);
    rs.append();
    rs.setValue(u"员工编号"_s, u"新"_s);
    const RecordSet::Bookmark pending = rs.bookmark();
    // Taken while the fourth row is still a pending insert with only 员工编号 typed. The department
    // set further down comes after it and must be gone again after restore().
    const RecordSetSnapshot snapshot(rs);
    {
        // Nothing commits this transaction, so leaving the block undoes the writes in the
        // database, while the record set still shows the posted rows until restore() runs.
        Transaction tx(db());
        rs.setValue(u"所属部门"_s, u"总公司\\销售部"_s);
        rs.post();
        rs.first();
        rs.setValue(u"员工编号"_s, u"改"_s);
        rs.append();
        rs.setValue(u"员工编号"_s, u"又一"_s);
        rs.post();
        // Three stored rows, the posted insert and 又一 make five.
        ASSERT_EQ(rs.recordCount(), 5);
    } // rolled back
    // Created only now, so the resets counted are those of restore() and not those of the steps
    // before it.
    QSignalSpy resets(&rs, &RecordSet::reset);
    snapshot.restore();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(stored(), 3);
    ASSERT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(rowsOf(rs).mid(0, 3), before);
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    EXPECT_EQ(rs.bookmark(), pending);
    // rowOf() counts from zero: the stored rows take 0 to 2 and the pending one follows at 3.
    EXPECT_EQ(rs.rowOf(pending), 3);
    EXPECT_EQ(rs.value(u"员工编号"_s).toString(), u"新"_s);
    EXPECT_TRUE(rs.value(u"所属部门"_s).isNull());
    EXPECT_TRUE(rs.value(u"sid"_s).isNull());

    // Posting again writes the one row as typed.
    rs.post();
    EXPECT_EQ(stored(), 4);
    EXPECT_EQ(db().scalar(u"select count(*) from [选择员工] where [员工编号]='新' and [所属部门] is null"_s).toInt(), 1);
    EXPECT_NE(rs.bookmark(), 0);
    rs.append();
    EXPECT_NE(rs.bookmark(), pending) << "bookmarks handed out are not given again";
    rs.cancel();
}

TEST_P(RecordSetSnapshotTest, APendingEditKeepsItsValuesAndItsOldValues)
{
    RecordSet rs(db());
    rs.open(u"select * from [选择员工] order by [sid]"_s);
    // Record numbers count from one, so this is employee 2.
    rs.setRecNo(2);
    // The key column itself is edited: the row is still written by its old key.
    rs.setValue(u"员工编号"_s, u"2b"_s);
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
    EXPECT_EQ(rs.value(u"员工编号"_s).toString(), u"2b"_s);
    EXPECT_EQ(rs.oldValue(u"员工编号"_s).toString(), u"2"_s);
    // valueAt() counts from zero, so row 2 is the third employee, the one deleted inside the
    // transaction.
    EXPECT_EQ(rs.valueAt(2, u"员工编号"_s).toString(), u"3"_s);
    rs.post();
    // Read from the database rather than from the record set, to show that the edit reached
    // employee 2 and that both neighbours are still stored.
    EXPECT_EQ(db().query(u"select [员工编号] from [选择员工] order by [sid]"_s).data,
              (QList<QVariantList>{{u"1"_s}, {u"2b"_s}, {u"3"_s}}));
}

TEST_P(RecordSetSnapshotTest, RestoringABrowsedSetUndoesASort)
{
    RecordSet rs(db());
    rs.open(u"select * from [选择员工] order by [sid]"_s);
    const QList<QVariantList> before = rowsOf(rs);
    const RecordSetSnapshot snapshot(rs);
    rs.sort({{u"员工编号"_s, true}});
    rs.last();
    snapshot.restore();
    EXPECT_EQ(rowsOf(rs), before);
    EXPECT_TRUE(rs.sortKeys().isEmpty());
    // The snapshot was taken right after open(), on record 1, so the move made by last() has to be
    // undone along with the sort.
    EXPECT_EQ(rs.recNo(), 1);
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
}

} // namespace
