/*
 * Parses ini text into a two-level hash of lowercased names, and rewrites one section of such a
 * file on disk. The reader does all its parsing in the constructor, and its lookups then work on
 * that hash alone. The writer does not use the hash: it reads the file again as a list of lines,
 * edits the list and saves it whole through GuardedSaveFile. An IniFile built earlier therefore
 * does not see values written later.
 */
#include "inifile.h"

#include "boundedfile.h"
#include "gbk.h"
#include "guardedfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

using namespace Qt::StringLiterals;

IniFile::IniFile(const QString &path)
{
    const BoundedFile file = readBoundedFile(path, FileCaps::settings);
    m_tooLarge = file.status == BoundedFile::Status::TooLarge;
    if (!file.read())
        return;
    // Set only after read() succeeded, so exists() means the content was read, not merely that
    // something is at the path.
    m_exists = true;
    const QByteArray &bytes = file.bytes;
    // A UTF-8 signature means the file was saved as UTF-8, not ANSI.
    const bool utf8 = bytes.startsWith("\xEF\xBB\xBF");
    const QString text = utf8 ? QString::fromUtf8(bytes.mid(3)) : Gbk::decode(bytes);

    // Keys that stand before the first title are stored under the empty section name.
    QString section;
    const auto lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Trimming also drops the '\r' that a CRLF file leaves after the split at '\n'.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        // Only the first '=' separates, so "a=b=c" gives key "a" and value "b=c"; a line without
        // '=' or with nothing before it is dropped.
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

namespace {

bool isSectionLine(const QString &trimmed)
{
    return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}

QString keyOf(const QString &trimmed)
{
    const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
    // A comment such as ";port=1" gives an empty name, so a new value for "port" does not
    // overwrite it.
    return eq <= 0 || trimmed.startsWith(QLatin1Char(';')) ? QString() : trimmed.left(eq).trimmed().toLower();
}

[[noreturn]] void failWrite(const QString &path, const QString &why)
{
    throw std::runtime_error((u"文件【%1】：%2"_s.arg(QDir::toNativeSeparators(path), why)).toStdString());
}

} // namespace

void writeIniSection(const QString &path, const QString &section, const QList<std::pair<QString, QString>> &values)
{
    const BoundedFile in = readBoundedFile(path, FileCaps::settings);
    // Unlike the reader, the writer must stop here: going on with empty bytes would replace the
    // whole file with just the new section.
    if (in.status == BoundedFile::Status::Unreadable)
        failWrite(path, in.error);
    if (in.status == BoundedFile::Status::TooLarge)
        failWrite(path, u"文件大于%1，不是本程序的设置，没有改写"_s.arg(capText(FileCaps::settings)));
    const QByteArray &bytes = in.bytes;
    const bool utf8 = bytes.startsWith("\xEF\xBB\xBF");
    QStringList lines = (utf8 ? QString::fromUtf8(bytes.mid(3)) : Gbk::decode(bytes)).split(QLatin1Char('\n'));
    const bool crlf = bytes.contains("\r\n");
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // Drops trailing blank lines, including the single empty string that splitting an empty text
    // yields; the join below puts one final line break back.
    while (!lines.isEmpty() && lines.constLast().trimmed().isEmpty())
        lines.removeLast();

    // The section's lines: from its title to the next title.
    const QString wanted = section.trimmed().toLower();
    qsizetype begin = -1;
    qsizetype end = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString t = lines.at(i).trimmed();
        if (!isSectionLine(t))
            continue;
        // Only the first section of that name is edited. The reader merges sections of the same
        // name and keeps the first occurrence of a key, so the value written here is the one read
        // back.
        if (begin >= 0) {
            end = i;
            break;
        }
        if (t.mid(1, t.size() - 2).trimmed().toLower() == wanted)
            begin = i;
    }
    if (begin < 0) {
        if (!lines.isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']');
        begin = lines.size() - 1;
        end = lines.size();
    }
    // After the section's last key, before the blank lines that part it from the next.
    qsizetype insertAt = end;
    // For "[A]", "x=1", "", "[B]", begin is 0 and end is 3, and insertAt steps back to 2, right
    // after "x=1".
    while (insertAt - 1 > begin && lines.at(insertAt - 1).trimmed().isEmpty())
        --insertAt;
    for (const auto &[key, value] : values) {
        // Throws before the output file is opened, so one value that cannot be encoded leaves the
        // file on disk untouched.
        if (!utf8) {
            const QString lost = Gbk::firstUnencodable(value);
            if (!lost.isEmpty())
                failWrite(path, u"%1 的值中有“%2”，文件的编码无法保存这个字符"_s.arg(key, lost));
        }
        const QString line = key + QLatin1Char('=') + value;
        qsizetype at = -1;
        for (qsizetype i = begin + 1; i < end && at < 0; ++i) {
            if (keyOf(lines.at(i).trimmed()) == key.toLower())
                at = i;
        }
        if (at >= 0) {
            lines[at] = line;
        } else {
            // The insertion shifts the following lines down, so both bounds move with it; new keys
            // thus keep the order of `values`.
            lines.insert(insertAt, line);
            ++insertAt;
            ++end;
        }
    }

    const QString text = lines.join(crlf ? u"\r\n"_s : u"\n"_s) + (crlf ? u"\r\n"_s : u"\n"_s);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        failWrite(path, u"无法建立它所在的文件夹"_s);
    GuardedSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        failWrite(path, out.errorString());
    out.write(utf8 ? QByteArray("\xEF\xBB\xBF") + text.toUtf8() : Gbk::encode(text));
    // commit() also fails when an earlier write failed, so the result of write() needs no check of
    // its own.
    if (!out.commit())
        failWrite(path, out.errorString());
}
