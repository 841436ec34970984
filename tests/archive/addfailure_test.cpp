// A new employee the database does not store, as the operator meets it in the
// record form: the save says why in Chinese (the number taken only when the
// engine refused the number), the database's first line after it, nothing is
// stored and the form keeps what was typed.
#include "recordform_fixture.h"

#include "support/failingwrites.h"
#include "support/testrelay.h"

#include <QLineEdit>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

class AddFailure : public RecordForm {
protected:
    // A new employee typed in: number, name and department.
    RecordSet &typedIn(const QString &number)
    {
        RecordSet &rs = adding();
        showOn(rs);
        if (number.isEmpty())
            form->autoNumber();
        else
            type("编号", number);
        type("姓名", u"张三"_s);
        rs.setValue(u"所属部门"_s, u"总公司\\生产部"_s);
        return rs;
    }
    // The form is open on the new row with what was typed.
    void expectKept(const RecordSet &rs, const QString &number)
    {
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(rs.state(), RecordSet::State::Insert);
        EXPECT_EQ(edit("编号")->text(), number);
        EXPECT_EQ(edit("姓名")->text(), u"张三"_s);
        EXPECT_EQ(edit("所属部门")->text(), u"总公司\\生产部"_s);
    }
    QStringList shownLines() const { return script.last().text.split(QLatin1Char('\n')); }
};
KORVAN_ENGINES(AddFailure);

TEST_P(AddFailure, TheSaveSaysTheRealCauseAndKeepsWhatWasTyped)
{
    setNumbering(6, 7, u"A"_s);
    insertEmployee(u"A00001"_s, u"李四"_s);
    const QString sentence = u"添加新员工（员工编号：A00007）失败，没有保存任何内容。"_s;
    struct Case {
        const char *what;
        const char *number;
        std::optional<WriteFailure> failure; // how the archive's writes fail
        QStringList first;                   // the first lines of the message
    };
    const Case cases[] = {
        {"a refusal of the row", "A00007", WriteFailure::Refused, {sentence}},
        {"a read-only file", "A00007", WriteFailure::ReadOnlyFile, {sentence}},
        {"a lost connection", "A00007", WriteFailure::ConnectionLost,
         {sentence, kConnectionLostAdvice}},
        {"a server stopped", "A00007", WriteFailure::ServerAway, {sentence, kServerAwayAdvice}},
        {"a number the engine refused", "A00001", std::nullopt, {u"员工编号输入重复！请重新输入！"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.failure && !FailingWrites::possibleOn(*c.failure, engine()))
            continue;
        script.clear();
        RecordSet &rs = typedIn(QString::fromLatin1(c.number));
        // The failure comes between the typing and the save.
        std::optional<FailingWrites> failing;
        if (c.failure)
            failing.emplace(db(), u"人事档案"_s, *c.failure);
        press(Qt::Key_F4);
        ASSERT_EQ(script.shown().size(), 1) << script.texts().join(QLatin1Char('|')).toStdString();
        // A failure of the database is an error; the engine's refusal of
        // the number is the operator's to correct.
        EXPECT_EQ(script.last().caption, c.failure ? u"错误"_s : u"提示"_s);
        const QStringList lines = shownLines();
        EXPECT_EQ(lines.mid(0, c.first.size()), c.first) << script.last().text.toStdString();
        if (c.failure) {
            EXPECT_EQ(lines.size(), c.first.size() + 1) << script.last().text.toStdString();
            EXPECT_TRUE(lines.last().startsWith(u"数据库信息："_s)) << script.last().text.toStdString();
        }
        if (c.failure == WriteFailure::Refused) {
            EXPECT_TRUE(lines.last().contains(u"refused by test"_s)) << script.last().text.toStdString();
        }
        failing.reset();
        EXPECT_EQ(employeeCount(), 1) << "nothing is stored";
        EXPECT_TRUE(history().isEmpty());
        expectKept(rs, QString::fromLatin1(c.number));
        form->close();
    }
}

// Another workstation took 【自动编号】's number and holds the file while
// this one saves: the save waits for the file, then says that the file is
// busy, never that the number is taken.
TEST_P(AddFailure, AnAutomaticNumberSavedOnABusyFileSaysTheFileIsBusy)
{
    if (engine() != Engine::Sqlite)
        GTEST_SKIP() << "the local file's write lock";
    setNumbering(6, 7, u"A"_s);
    RecordSet &rs = typedIn(QString());
    ASSERT_EQ(edit("编号")->text(), u"A00007"_s);
    const std::unique_ptr<Db> other = testDb().connectAgain();
    other->exec(u"insert into [人事档案] ([编号],[姓名]) values ('A00007','别人')"_s);
    other->execRaw(u"BEGIN IMMEDIATE"_s);
    press(Qt::Key_F4);
    ASSERT_EQ(script.shown().size(), 1) << script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shownLines(), (QStringList{u"添加新员工（员工编号：A00007）失败，没有保存任何内容。"_s,
                                         kLockedFileAdvice,
                                         u"数据库信息：database is locked"_s}))
        << script.last().text.toStdString();
    EXPECT_EQ(employeeCount(), 1) << "only the other workstation's employee";
    expectKept(rs, u"A00007"_s);

    // Once the file is free the same save takes the next free number.
    other->execRaw(u"ROLLBACK"_s);
    script.clear();
    press(Qt::Key_F4);
    EXPECT_EQ(script.last().text, u"员工资料保存成功！"_s);
    EXPECT_EQ(db().scalar(u"select [编号] from [人事档案] where [姓名]='张三'"_s).toString(), u"A00008"_s);
}

// The workstation reaches the server through a network that fails as the
// save's COMMIT travels.
class AddOverRelay : public OverRelay<AddFailure> {};
INSTANTIATE_TEST_SUITE_P(Server, AddOverRelay, ::testing::Values(Engine::Postgres), engineName);

// The COMMIT of 添加新员工 loses its answer: the save says what the server
// kept. Never sent, the save failed and says so; kept, the save succeeded
// and says so; not to be known (the server stopped answering), it says
// that, and the employee is saved once at most: never again by the program.
TEST_P(AddOverRelay, ASaveWhoseCommitLostItsAnswerSaysWhatTheServerKept)
{
    setNumbering(6, 7, u"A"_s);
    const QString sentence = u"添加新员工（员工编号：A00007）失败，没有保存任何内容。"_s;
    struct LostCommit {
        const char *what;
        TestRelay::When when;
        QStringList first; // the first lines of the message
        int stored;
    };
    const LostCommit cases[] = {
        {"the COMMIT never reached the server", TestRelay::When::BeforeSending,
         {sentence, u"与数据库服务器的连接已断开；下一次操作会重新连接，请重试。"_s}, 0},
        {"the server stopped answering", TestRelay::When::Freeze, {kCommitUnknown}, 0},
        {"the answer lost after the commit", TestRelay::When::AfterAnswer, {u"员工资料保存成功！"_s}, 1},
    };
    for (const LostCommit &c : cases) {
        SCOPED_TRACE(c.what);
        script.clear();
        RecordSet &rs = typedIn(u"A00007"_s);
        relay->cutAt(kCommitBytes, c.when);
        press(Qt::Key_F4);
        relay->thaw();
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_EQ(shownLines().mid(0, c.first.size()), c.first) << script.last().text.toStdString();
        EXPECT_EQ(employeeCount(), c.stored);
        if (c.stored == 0) {
            EXPECT_EQ(script.shown().size(), 1) << script.texts().join(QLatin1Char('|')).toStdString();
            expectKept(rs, u"A00007"_s);
        }
        form->close();
    }
    EXPECT_EQ(db().scalar(u"select count(*) from [人事档案] where [编号]='A00007'"_s).toInt(), 1);
}

} // namespace
