#pragma once

// A second process on the same local database file (sqlite-lock-holder,
// KORVAN_LOCK_HOLDER), holding a lock until released: another workstation
// or program that has the file.
#include <QProcess>
#include <QString>
#include <QStringList>

class LockHolder {
public:
    LockHolder(const QString &file, const char *mode, const QStringList &more = {})
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(KORVAN_LOCK_HOLDER), QStringList{file, QString::fromLatin1(mode)} + more);
    }
    ~LockHolder()
    {
        if (m_process.state() != QProcess::NotRunning)
            release();
    }
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;

    // The next line the holder printed; empty when it ended without one.
    QString nextLine()
    {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(60000)) {
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    // Lets the lock go; returns the holder's last line.
    QString release()
    {
        m_process.write("end\n");
        m_process.closeWriteChannel();
        const QString last = nextLine();
        if (!m_process.waitForFinished(60000))
            m_process.kill();
        return last;
    }

private:
    QProcess m_process;
};
