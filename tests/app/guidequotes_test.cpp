// Every message the user guide quotes as the program's is the program's: the
// quotes of the 常见提示 sections of doc/*.md (「…」 ending a sentence, and
// the first cell of their tables) and the Chinese quotes of README.md ("…"
// ending a sentence) are looked for in the string literals of src/.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Where the program fills in a value: "%1" in a literal, or an expression
// between two literals of one statement.
constexpr QChar kHole = QChar(0x01);
// Between two literals that are not one message.
constexpr QChar kApart = QChar(0x02);

struct Quote {
    QString file;
    int line;
    QString text;
};

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

bool endsASentence(const QString &text)
{
    static const QString ends = u"！？。!?"_s;
    const QString t = text.trimmed();
    return !t.isEmpty() && (ends.contains(t.back()) || t.endsWith(u"……"_s));
}

// The quotes of one chapter of the guide.
void chapterQuotes(const QString &path, QList<Quote> &quotes)
{
    static const QRegularExpression quoted(u"「([^」\\n]*)」"_s);
    const QStringList lines = readText(path).split(u'\n');
    bool common = false;
    for (int n = 0; n < lines.size(); ++n) {
        const QString &line = lines.at(n);
        if (line.startsWith(u'#')) {
            common = line.contains(u"常见提示"_s);
            continue;
        }
        if (!common)
            continue;
        if (line.startsWith(u'|')) {
            const QString cell = line.section(u'|', 1, 1).trimmed();
            if (cell == u"提示"_s || cell.startsWith(u"---"_s))
                continue;
            // One cell may name two messages: "请选择年！ / 请选择月！".
            for (const QString &message : cell.split(u" / "_s))
                quotes.append({path, n + 1, message.trimmed()});
            continue;
        }
        for (auto it = quoted.globalMatch(line); it.hasNext();) {
            const QString text = it.next().captured(1);
            if (endsASentence(text))
                quotes.append({path, n + 1, text});
        }
    }
}

// The Chinese messages README.md quotes.
void readmeQuotes(const QString &path, QList<Quote> &quotes)
{
    static const QRegularExpression quoted(u"\"([^\"\\n]*[\\x{4e00}-\\x{9fff}][^\"\\n]*)\""_s);
    const QStringList lines = readText(path).split(u'\n');
    for (int n = 0; n < lines.size(); ++n) {
        for (auto it = quoted.globalMatch(lines.at(n)); it.hasNext();) {
            const QString text = it.next().captured(1);
            if (endsASentence(text))
                quotes.append({path, n + 1, text});
        }
    }
}

QString unescaped(QString literal)
{
    literal.replace(u"\\n"_s, u"\n"_s);
    literal.replace(u"\\\""_s, u"\""_s);
    literal.replace(u"\\\\"_s, u"\\"_s);
    static const QRegularExpression argument(u"%\\d"_s);
    literal.replace(argument, QString(kHole));
    return literal;
}

// The string literals of the program's sources, kApart between messages: a
// literal joined to the next one by an expression ("…【" + name + "】…") or
// written next to it is one message with a hole.
QString programTexts(const QString &sourceDir)
{
    static const QRegularExpression literal(uR"re("((?:[^"\\\n]|\\.)*)")re"_s);
    static const QRegularExpression adjacent(uR"re(^(_s|\))?\s*(\+\s*(u8?|QStringLiteral\(|QLatin1String\()?)?$)re"_s);
    static const QRegularExpression joined(uR"re(^(_s|\))?\s*(\.arg\([^;"]*\)\s*)?\+[^;"{}]*?(\+\s*)?$)re"_s);
    QString all;
    QDirIterator files(sourceDir, {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString text = readText(files.next());
        qsizetype previousEnd = -1;
        for (auto it = literal.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (previousEnd >= 0) {
                const QString gap = text.mid(previousEnd, m.capturedStart() - previousEnd);
                if (!adjacent.match(gap).hasMatch())
                    all += joined.match(gap).hasMatch() ? kHole : kApart;
            }
            all += unescaped(m.captured(1));
            previousEnd = m.capturedEnd();
        }
        all += kApart;
    }
    return all;
}

// The quote as a pattern over the program's texts: "…" stands for any text,
// a 【…】 or “…” for any value in its brackets, and Latin letters and digits
// (an example value: "2024-05", "A003", "N") for themselves or a hole.
QRegularExpression pattern(const QString &quote)
{
    const QString any = u"[^\\x{02}]*?"_s;
    QString rx;
    for (qsizetype i = 0; i < quote.size();) {
        const QChar c = quote.at(i);
        if (c == QChar(0x2026)) {
            while (i < quote.size() && quote.at(i) == QChar(0x2026))
                ++i;
            rx += any;
            continue;
        }
        if (c == u'【' || c == u'“') {
            const QChar close = c == u'【' ? u'】' : u'”';
            const qsizetype end = quote.indexOf(close, i);
            if (end > 0) {
                rx += QRegularExpression::escape(QString(c)) + u"[^\\x{02}"_s + close + u"]*"_s
                      + QRegularExpression::escape(QString(close));
                i = end + 1;
                continue;
            }
        }
        if (c.isDigit() || (c.unicode() < 0x80 && c.isLetter())) {
            qsizetype end = i;
            while (end < quote.size() && quote.at(end).unicode() < 0x80
                   && (quote.at(end).isLetterOrNumber() || QStringLiteral("+._-").contains(quote.at(end))))
                ++end;
            rx += u"(?:"_s + QRegularExpression::escape(quote.mid(i, end - i)) + u"|"_s + any + u"\\x{01}"_s + any
                  + u")"_s;
            i = end;
            continue;
        }
        if (c == u' ') {
            rx += u" *"_s;
            ++i;
            continue;
        }
        rx += QRegularExpression::escape(QString(c));
        ++i;
    }
    return QRegularExpression(rx);
}

// Whether the quote shows a value the program fills in: an example in
// brackets or quotation marks, Latin letters or digits, or "…".
bool holdsValues(const QString &quote)
{
    static const QRegularExpression value(u"…|【|“|[A-Za-z0-9]"_s);
    return value.match(quote).hasMatch();
}

// A message the program puts together from several texts: each piece of
// the quote between its values and its punctuation is one of the
// program's texts.
QStringList missingPieces(const QString &quote, const QString &texts)
{
    static const QRegularExpression cut(u"…+|【[^】]*】|“[^”]*”|[A-Za-z0-9+._\\\\ -]+|[，。！？：；、（）]"_s);
    QStringList missing;
    for (const QString &piece : quote.split(cut, Qt::SkipEmptyParts)) {
        if (piece.size() >= 3 && !texts.contains(piece))
            missing << piece;
    }
    return missing;
}

} // namespace

TEST(GuideQuotes, EveryQuotedMessageIsTheProgramsOwn)
{
    const QString root = QStringLiteral(KORVAN_SOURCE_DIR);
    QList<Quote> quotes;
    const QDir doc(root + u"/doc"_s);
    for (const QString &chapter : doc.entryList({u"*.md"_s}, QDir::Files, QDir::Name))
        chapterQuotes(doc.filePath(chapter), quotes);
    readmeQuotes(root + u"/README.md"_s, quotes);
    // The busy file and the server away are quoted where a failure is told.
    ASSERT_GT(quotes.size(), 40);

    const QString texts = programTexts(root + u"/src"_s);
    for (const Quote &q : quotes) {
        SCOPED_TRACE(QDir(root).relativeFilePath(q.file).toStdString() + ":" + std::to_string(q.line));
        if (pattern(q.text).match(texts).hasMatch())
            continue;
        // A message with no value in it is one text of the program, whole.
        EXPECT_TRUE(holdsValues(q.text)) << "not in the program: " << q.text.toStdString();
        EXPECT_EQ(missingPieces(q.text, texts), QStringList()) << q.text.toStdString();
    }
}

// The pattern takes the example values the guide uses for what the program
// fills in, and nothing else.
TEST(GuideQuotes, ExampleValuesStandForTheProgramsHoles)
{
    const QString texts = u"工资计算【\x01】失败，没有保存任何内容。\x02"_s
                          u"数据库文件正被其他用户或程序锁定，等待\x01秒后仍未解除；请稍后重试。\x02"_s;
    EXPECT_TRUE(pattern(u"工资计算【2024-05】失败，没有保存任何内容。"_s).match(texts).hasMatch());
    EXPECT_TRUE(pattern(u"数据库文件正被其他用户或程序锁定，等待5秒后仍未解除；请稍后重试。"_s).match(texts).hasMatch());
    EXPECT_FALSE(pattern(u"数据库文件正被其他用户或程序锁定，请稍后重试。"_s).match(texts).hasMatch());
    EXPECT_FALSE(pattern(u"工资计算【2024-05】失败，没有保存任何内容。"_s).match(u"工资计算【\x01】\x02失败，没有保存任何内容。"_s).hasMatch());
    EXPECT_EQ(missingPieces(u"数据库文件正被其他用户或程序锁定，请稍后再试。"_s, texts), QStringList{u"请稍后再试"_s});
    EXPECT_FALSE(holdsValues(u"数据库文件正被其他用户或程序锁定，请稍后重试。"_s));
    EXPECT_TRUE(holdsValues(u"工资计算【2024-05】失败，没有保存任何内容。"_s));
}
