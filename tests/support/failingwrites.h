#pragma once

// Writes that fail inside an action's transaction, the three ways a
// workstation meets it, and the error box that tells the operator so.
#include "frame/records/refusal.h"
#include "platform/db/dberror.h"
#include "platform/ui/scriptedprompt.h"

#include <QSqlDatabase>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

enum class WriteFailure {
    Refused,        // a trigger of the site refuses the row ("refused by test")
    ReadOnlyFile,   // the local file may not be written (SQLite)
    ConnectionLost, // the server process ends as the row is written (PostgreSQL)
    ServerAway,     // the server is stopped before the action: no connection at all (PostgreSQL)
};

// While it lives, every insert, update and delete of `table` fails as `kind`
// says.
class FailingWrites {
public:
    FailingWrites(Db &db, const QString &table, WriteFailure kind)
        : m_db(db)
        , m_kind(kind)
    {
        if (kind == WriteFailure::ReadOnlyFile) {
            // query_only binds whoever runs the test, root included.
            db.execRaw(QStringLiteral("PRAGMA query_only=1"));
            return;
        }
        if (kind == WriteFailure::ServerAway) {
            stopServer();
            return;
        }
        const QString condition = kind == WriteFailure::Refused ? QStringLiteral("1=1")
                                                                 : QStringLiteral("pg_terminate_backend(pg_backend_pid())");
        for (const char *event : {"insert", "update", "delete"})
            m_refusals.push_back(std::make_unique<DbRefusal>(db, table, QString::fromLatin1(event), condition,
                                                             QStringLiteral("refused by test")));
    }
    ~FailingWrites()
    {
        if (m_kind == WriteFailure::ReadOnlyFile)
            m_db.execRaw(QStringLiteral("PRAGMA query_only=0"));
        for (const auto &[name, port] : m_ports)
            QSqlDatabase::database(name, false).setPort(port);
        for (const auto &refusal : m_refusals)
            refusal->lift();
    }
    FailingWrites(const FailingWrites &) = delete;
    FailingWrites &operator=(const FailingWrites &) = delete;

    // Whether the failure can happen on `engine`: a file is read-only on the
    // local engine only, a server process ends on the server only.
    static bool possibleOn(WriteFailure kind, Engine engine)
    {
        if (kind == WriteFailure::Refused)
            return true;
        return (kind == WriteFailure::ReadOnlyFile) == (engine == Engine::Sqlite);
    }

private:
    // Stopped as far as the workstation can tell: every session of the
    // test's database ends, and every new connection is refused.
    void stopServer()
    {
        m_db.execRaw(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                                    "where datname=current_database() and pid<>pg_backend_pid()"));
        for (const QString &name : QSqlDatabase::connectionNames()) {
            QSqlDatabase connection = QSqlDatabase::database(name, false);
            if (connection.driverName() == QStringLiteral("QPSQL")) {
                m_ports.emplace_back(name, connection.port());
                connection.setPort(1);
            }
        }
        try {
            m_db.execRaw(QStringLiteral("select pg_terminate_backend(pg_backend_pid())"));
        } catch (const DbError &) {
            // Its own session ends with the statement, and no new one starts.
        }
    }

    Db &m_db;
    WriteFailure m_kind;
    std::vector<std::unique_ptr<DbRefusal>> m_refusals;
    std::vector<std::pair<QString, int>> m_ports;
};

// The last message is the error box of a failure told in the operator's
// words: `sentence` first, after a lost connection what to do next, the
// database's own first line last ("数据库信息：…").
inline void expectToldFailure(const ScriptedPrompt &script, const QString &sentence, WriteFailure kind)
{
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_EQ(script.last().caption, QStringLiteral("错误"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
    const QString text = script.last().text;
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList first{sentence};
    if (kind == WriteFailure::ConnectionLost)
        first << kConnectionLostAdvice;
    if (kind == WriteFailure::ServerAway)
        first << kServerAwayAdvice;
    EXPECT_EQ(lines.mid(0, first.size()), first) << text.toStdString();
    EXPECT_EQ(lines.size(), first.size() + 1) << text.toStdString();
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("数据库信息："))) << text.toStdString();
    if (kind == WriteFailure::Refused) {
        EXPECT_TRUE(lines.last().contains(QStringLiteral("refused by test"))) << text.toStdString();
    }
}

// A month-wide run of a sheet: the run as its failure names it ("工资计算"),
// what sets it off (each of its questions is answered Yes), what it says
// when done, and how many questions it asks before it runs.
struct MonthRunCase {
    const char *action;
    std::function<void()> start;
    const char *done;
    int questions = 1;
};

// Every run of `runs` on `month`, its writes to `table` failing each way
// possible on `engine`: the error box names the run and the month, `rows()`
// are as before and `shownMonth()` is the month again. Then, without a
// failure, every run says it is done.
inline void expectFailedRunsTold(Db &db, Engine engine, ScriptedPrompt &script, const QString &table, const QString &month,
                                 const std::vector<MonthRunCase> &runs, const std::function<QStringList()> &rows,
                                 const std::function<QString()> &shownMonth)
{
    for (const WriteFailure kind :
         {WriteFailure::Refused, WriteFailure::ReadOnlyFile, WriteFailure::ConnectionLost, WriteFailure::ServerAway}) {
        if (!FailingWrites::possibleOn(kind, engine))
            continue;
        for (const MonthRunCase &run : runs) {
            SCOPED_TRACE(std::string(run.action) + " failing as " + std::to_string(int(kind)));
            const QStringList before = rows();
            {
                FailingWrites failing(db, table, kind);
                script.clear();
                // A server away is met at the run's first reading, before its question.
                const int asked = kind != WriteFailure::ServerAway ? run.questions : 0;
                for (int i = 0; i < asked; ++i)
                    script.answer(Prompt::Answer::Yes);
                run.start();
                ASSERT_EQ(script.shown().size(), asked + 1) << script.texts().join(QLatin1Char('|')).toStdString();
            }
            expectToldFailure(script, QString::fromUtf8(run.action) + QStringLiteral("【") + month
                                          + QStringLiteral("】失败，没有保存任何内容。"),
                              kind);
            EXPECT_EQ(rows(), before);
            EXPECT_EQ(shownMonth(), month) << "the month listed again";
        }
    }
    for (const MonthRunCase &run : runs) {
        SCOPED_TRACE(run.action);
        script.clear();
        for (int i = 0; i < run.questions; ++i)
            script.answer(Prompt::Answer::Yes);
        run.start();
        EXPECT_EQ(script.last().text, QString::fromUtf8(run.done));
    }
}
