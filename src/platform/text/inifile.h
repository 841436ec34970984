#pragma once

#include <QHash>
#include <QString>

// A Windows ini file in the ANSI code page (GBK), read once. Section and key
// names compare case-insensitively; values are trimmed. A missing file reads
// as empty: every key takes its default.
class IniFile {
public:
    explicit IniFile(const QString &path);

    bool exists() const { return m_exists; }
    QString readString(const QString &section, const QString &key, const QString &def) const;
    // Text that is not a whole number gives `def`, as a missing key does.
    int readInteger(const QString &section, const QString &key, int def) const;

private:
    bool m_exists = false;
    QHash<QString, QHash<QString, QString>> m_sections;
};
