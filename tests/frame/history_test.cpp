// addHistory: one row of [历史记录] per call, values stored as given.
#include "frame_fixture.h"

#include "support/dbtest.h"

namespace {

class History : public DataModuleTest {
protected:
    void prepare() override
    {
        dm.op.oprName = QStringLiteral("admin");
        dm.op.depRight = QStringLiteral("总公司\\生产部");
    }
};

TEST_P(History, WritesOperatorScopeTextResultAndTime)
{
    const QStringList contents = {
        QStringLiteral("进入【人事管理】"),
        QStringLiteral("O'Neil's 'quoted' text"),
        QStringLiteral("a\\b; -- not a comment"),
    };
    FixedClock clock(QDateTime(QDate(2008, 3, 5), QTime(7, 9, 2)));
    for (const QString &content : contents)
        dm.addHistory(content, QStringLiteral("成功"));

    const Rows rows = db().query(
        QStringLiteral("select [操作员],[所属部门],[操作内容],[结果],[时间] from [历史记录] order by [sid]"));
    ASSERT_EQ(rows.size(), contents.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(contents.at(i).toStdString());
        EXPECT_EQ(rows.value(i, QStringLiteral("操作员")).toString(), QStringLiteral("admin"));
        EXPECT_EQ(rows.value(i, QStringLiteral("所属部门")).toString(), QStringLiteral("总公司\\生产部"));
        EXPECT_EQ(rows.value(i, QStringLiteral("操作内容")).toString(), contents.at(i));
        EXPECT_EQ(rows.value(i, QStringLiteral("结果")).toString(), QStringLiteral("成功"));
        EXPECT_EQ(rows.value(i, QStringLiteral("时间")).toString(), QStringLiteral("2008-03-05 07:09:02"));
    }
}

TEST_P(History, DatabaseErrorReachesTheCaller)
{
    db().exec(QStringLiteral("drop table [历史记录]"));
    EXPECT_THROW(dm.addHistory(QStringLiteral("进入【人事管理】"), QStringLiteral("成功")), DbError);
}

KORVAN_ENGINES(History);

} // namespace
