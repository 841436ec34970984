/*
 * Turns a tree into indented lines of text and back, and keeps that text in GB18030 files. Writing
 * runs from treeText through the encoder to a commit; reading decodes the whole file and hands it
 * to parseTreeText. A failure to open, commit or parse a file leaves as a TreeCacheError that
 * begins with the file's name.
 */
#include "treecache.h"

#include "platform/text/apppaths.h"
#include "platform/text/gbk.h"
#include "platform/text/guardedfile.h"

#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

const QString kLineEnd = u"\r\n"_s;

void appendLines(const TreeNodes &nodes, int level, QString &out)
{
    for (const TreeNode &n : nodes) {
        out += QString(level, QLatin1Char('\t')) + n.text + kLineEnd;
        appendLines(n.children, level + 1, out);
    }
}

} // namespace

QString depTreeCacheFile()
{
    return AppPaths::file(u"down/tree.txt"_s);
}

QString attrTreeCacheFile()
{
    return AppPaths::file(u"down/tree2.txt"_s);
}

QString treeText(const TreeNodes &nodes)
{
    QString out;
    appendLines(nodes, 0, out);
    return out;
}

TreeNodes parseTreeText(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // Splitting an empty text still gives one empty string, so an empty file ends up with no lines
    // and yields an empty tree.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line
    TreeNodes top;
    // levels[i]: the list that takes the nodes of level i.
    std::vector<TreeNodes *> levels{&top};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        qsizetype level = 0;
        while (level < line.size() && (line.at(level) == QLatin1Char('\t') || line.at(level) == QLatin1Char(' ')))
            ++level;
        // At the start only the top list is there, so the first line must be at level 0.
        if (level >= static_cast<qsizetype>(levels.size()))
            throw TreeCacheError(u"invalid level at line %1"_s.arg(i + 1).toStdString());
        TreeNodes *into = levels[static_cast<size_t>(level)];
        into->push_back(TreeNode{line.mid(level), 0, {}});
        // Drops the lists below this level, which belong to an earlier node that push_back may
        // just have moved, then opens the new node's list. For the lines A, TAB B, C the size of
        // levels goes 2, 3, 2.
        levels.resize(static_cast<size_t>(level) + 1);
        levels.push_back(&into->back().children);
    }
    return top;
}

void writeTreeFile(const QString &file, const TreeNodes &nodes)
{
    GuardedSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        throw TreeCacheError((file + u": "_s + f.errorString()).toStdString());
    f.write(Gb18030::encode(treeText(nodes)));
    if (!f.commit())
        throw TreeCacheError((file + u": "_s + f.errorString()).toStdString());
}

TreeNodes readTreeFile(const QString &file)
{
    GuardedFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw TreeCacheError((file + u": "_s + f.errorString()).toStdString());
    try {
        return parseTreeText(Gb18030::decode(f.readAll()));
    } catch (const TreeCacheError &e) {
        throw TreeCacheError((file + u": "_s).toStdString() + e.what());
    }
}
