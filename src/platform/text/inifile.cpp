#include "inifile.h"

#include "gbk.h"

#include <QFile>

IniFile::IniFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_exists = true;
    QByteArray bytes = file.readAll();
    // A UTF-8 signature means the file was saved as UTF-8, not ANSI.
    const bool utf8 = bytes.startsWith("\xEF\xBB\xBF");
    const QString text = utf8 ? QString::fromUtf8(bytes.mid(3)) : Gbk::decode(bytes);

    QString section;
    const auto lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        auto &keys = m_sections[section];
        if (!keys.contains(key)) // the first occurrence of a key wins, as on Windows
            keys.insert(key, line.mid(eq + 1).trimmed());
    }
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const auto s = m_sections.constFind(section.toLower());
    if (s == m_sections.constEnd())
        return def;
    const auto k = s->constFind(key.toLower());
    return k == s->constEnd() ? def : *k;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const QString raw = readString(section, key, QString());
    bool ok = false;
    const int v = raw.toInt(&ok);
    return ok ? v : def;
}
