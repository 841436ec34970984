#pragma once

#include "platform/db/db.h"

// Counts the transactions a connection commits while it lives: every
// statement it sends outside a transaction that begins one or writes (a
// statement outside a transaction is one of its own), reads left out.
// Savepoints and the statements inside a transaction are part of it.
class CommitCount {
public:
    explicit CommitCount(Db &db)
        : m_db(db)
    {
        m_db.setStatementObserver([this](const QString &sql, const QVariantList &) {
            if (!m_db.inTransaction() && !sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive))
                ++m_count;
        });
    }
    ~CommitCount() { m_db.setStatementObserver({}); }
    CommitCount(const CommitCount &) = delete;
    CommitCount &operator=(const CommitCount &) = delete;

    int count() const { return m_count; }

private:
    Db &m_db;
    int m_count = 0;
};
