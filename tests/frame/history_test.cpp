// addHistory: one row of [历史记录] per call, values stored as given.
#include "frame_fixture.h"

#include "support/dbtest.h"

using namespace Qt::StringLiterals;

namespace {

class History : public DataModuleTest {
protected:
    void prepare() override
    {
        // addHistory takes no operator, so the name and scope expected in the rows below have to
        // be in dm.op first.
        dm.op.oprName = u"admin"_s;
        dm.op.depRight = u"总公司\\生产部"_s;
    }
};

TEST_P(History, WritesOperatorScopeTextResultAndTime)
{
    // Pasted into the SQL text, the quotes in the second entry would end the literal early, so
    // this checks that content arrives unchanged.
    const QStringList contents = {
        u"进入【人事管理】"_s,
        u"O'Neil's 'quoted' text"_s,
        u"a\\b; -- not a comment"_s,
    };
    // One-digit month, day, hour, minute and second show that the stored time is padded with
    // zeros.
    FixedClock clock(QDateTime(QDate(2008, 3, 5), QTime(7, 9, 2)));
    for (const QString &content : contents)
        dm.addHistory(content, u"成功"_s);

    // Sorting by [sid] makes row i belong to contents[i].
    const Rows rows = db().query(
        u"select [操作员],[所属部门],[操作内容],[结果],[时间] from [历史记录] order by [sid]"_s);
    ASSERT_EQ(rows.size(), contents.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(contents.at(i).toStdString());
        EXPECT_EQ(rows.value(i, u"操作员"_s).toString(), u"admin"_s);
        EXPECT_EQ(rows.value(i, u"所属部门"_s).toString(), u"总公司\\生产部"_s);
        EXPECT_EQ(rows.value(i, u"操作内容"_s).toString(), contents.at(i));
        EXPECT_EQ(rows.value(i, u"结果"_s).toString(), u"成功"_s);
        EXPECT_EQ(rows.value(i, u"时间"_s).toString(), u"2008-03-05 07:09:02"_s);
    }
}

TEST_P(History, DatabaseErrorReachesTheCaller)
{
    // With the table gone the insert must fail.
    db().exec(u"drop table [历史记录]"_s);
    EXPECT_THROW(dm.addHistory(u"进入【人事管理】"_s, u"成功"_s), DbError);
}

KORVAN_ENGINES(History);

} // namespace
