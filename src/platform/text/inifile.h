#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

// A Windows ini file in the ANSI code page (GBK), read once. Section and key
// names compare case-insensitively; values are trimmed. A missing file reads
// as empty: every key takes its default. So does a file beyond the settings
// cap (FileCaps::settings), which is not read at all (tooLarge()).
class IniFile {
public:
    explicit IniFile(const QString &path);

    bool exists() const { return m_exists; }
    bool tooLarge() const { return m_tooLarge; }
    QString readString(const QString &section, const QString &key, const QString &def) const;
    // Text that is not a whole number gives `def`, as a missing key does.
    int readInteger(const QString &section, const QString &key, int def) const;

private:
    bool m_exists = false;
    bool m_tooLarge = false;
    QHash<QString, QHash<QString, QString>> m_sections;
};

// Writes `values` into `section` of the ini file at `path` and keeps every
// other section, key and comment as it was: a key already in the section gets
// its new value in place, a missing key is added at the end of the section, a
// missing section at the end of the file. The file keeps its encoding (GBK, or
// UTF-8 after a signature) and is replaced only once written whole; its folder
// is made when missing. Throws std::runtime_error naming the file, or the
// value GBK cannot hold, on failure; a file beyond the settings cap is not
// read and is refused so.
void writeIniSection(const QString &path, const QString &section, const QList<std::pair<QString, QString>> &values);
