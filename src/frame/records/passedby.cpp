/*
 * Sorts the employees a month-wide run leaves out by their present archive row and words the texts
 * about them. sortByArchive runs the caller's query with a department lookup added, reduces it to
 * one entry per number and puts each employee in one of four groups. From those groups question()
 * builds the text asked before a run, and passedByLines() the text said after it. Both shorten
 * long lists of names through namedEmployees, while the counts beside the names stay complete.
 */
#include "passedby.h"

#include "frame/scope.h"
#include "platform/db/db.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

QString namedEmployees(const QList<NamedEmployee> &employees)
{
    QStringList named;
    // The explicit type is needed because the list size is a qsizetype and the limit an int. With
    // 7 employees the first five are named and " 等" follows; with exactly 5 nothing follows.
    for (qsizetype i = 0; i < std::min<qsizetype>(employees.size(), kNamedEmployees); ++i) {
        const NamedEmployee &e = employees.at(i);
        named << (e.name.isEmpty() ? e.number : e.number + QLatin1Char(' ') + e.name);
    }
    return named.join(u"、"_s) + (employees.size() > kNamedEmployees ? u" 等"_s : QString());
}

QString employeesLine(const QList<NamedEmployee> &employees, const QString &who, const QString &what, const QString &advice)
{
    if (employees.isEmpty())
        return {};
    return u"以下 "_s + QString::number(employees.size()) + u" 名"_s + who + what + u"："_s + namedEmployees(employees)
        + u"。"_s + advice;
}

QStringList PassedBy::othersLines(bool afterNamed, const QString &how, const QString &goneText) const
{
    const auto head = [afterNamed](qsizetype count) {
        return (afterNamed ? u"另有 %1 名员工"_s : u"其中 %1 名"_s).arg(count);
    };
    QStringList lines;
    if (!outsideScope.isEmpty())
        lines << head(outsideScope.size()) + u"不在您的管理范围内，需由管理其所在部门的操作员"_s + how + u"。"_s;
    if (!noDepartment.isEmpty())
        lines << head(noDepartment.size()) + u"在人事档案中没有所属部门，需先在人事档案中填写其所属部门，再"_s + how + u"。"_s;
    // Without goneText these employees get no line, though size() still counts them: with 2
    // outside the scope and 1 gone, a question's headline says 3 and only the 2 are explained.
    if (!gone.isEmpty() && !goneText.isEmpty())
        lines << head(gone.size()) + u"已不在人事档案中，"_s + goneText + u"。"_s;
    return lines;
}

// Those in scope and those gone from the archive are not mentioned, so a result can be empty
// although isEmpty() is false.
QStringList PassedBy::passedByLines(const QString &who, const QString &notDone, const QString &byOthers) const
{
    QStringList lines;
    if (!outsideScope.isEmpty())
        lines << employeesLine(outsideScope, who, u"不在您的管理范围内，没有"_s + notDone,
                               u"需由管理其所在部门的操作员"_s + byOthers + u"。"_s);
    if (!noDepartment.isEmpty())
        lines << employeesLine(noDepartment, who, u"在人事档案中没有所属部门，没有"_s + notDone, u"需先在人事档案中填写其所属部门。"_s);
    return lines;
}

PassedByQuestion PassedBy::question(const PassedByTexts &texts) const
{
    if (isEmpty())
        return {};
    // Decides what the first number means. With 6 in scope and 2 outside, the headline counts the
    // 6 and the next line adds "另有 2 名员工"; with nobody in scope it counts all 2 and the next line
    // begins "其中 2 名".
    const bool named = !inScope.isEmpty();
    QStringList lines;
    if (named)
        lines << texts.missing + u"以下 "_s + QString::number(inScope.size()) + u" 名"_s + texts.subject + u"："_s
                + namedEmployees(inScope) + u"。"_s + texts.namedAdvice;
    else
        lines << texts.missing + u" "_s + QString::number(size()) + u" 名"_s + texts.subject + u"。"_s;
    lines << othersLines(named, texts.how, texts.goneText) << texts.closing;
    // An offer needs someone in scope, since the step can take in only those. The flag must agree
    // with the last lines, because it decides what the answers to the question mean.
    const bool offers = named && !texts.offer.isEmpty();
    if (offers)
        lines << texts.offer;
    else
        lines << texts.goOn;
    return {lines.join(QLatin1Char('\n')), offers};
}

QList<NamedEmployee> employeesOf(const QList<QVariantList> &rows)
{
    QList<NamedEmployee> out;
    QSet<QString> seen;
    for (const QVariantList &r : rows) {
        const NamedEmployee employee{r.at(0).toString(), r.at(1).toString()};
        if (employee.number.isEmpty() || seen.contains(employee.number))
            continue;
        seen.insert(employee.number);
        out << employee;
    }
    // In number order as the program compares texts, the same on both engines.
    std::stable_sort(out.begin(), out.end(), [](const NamedEmployee &a, const NamedEmployee &b) { return a.number < b.number; });
    return out;
}

// The caller's query becomes the subquery q, so it must name its columns [员工编号] and [员工姓名] and be
// valid inside parentheses.
PassedBy sortByArchive(Db &db, const QString &scope, const QString &sql, const QVariantList &values, const QString &purpose)
{
    // Each number's department in the archive, looked up by the number
    // (whatever the server's statistics): Null for a number the archive does
    // not hold, '' for an employee without a department.
    const Rows rows = db.query(u"select q.[员工编号],q.[员工姓名],(select coalesce(a.[所属部门],'') from [人事档案] a "
                                 "where a.[编号]=q.[员工编号]"_s
                                   + db.dialect().lookupPerRow() + u") from ("_s + sql + u") q"_s,
                               values, purpose);
    // The archive row of each number employeesOf keeps.
    QHash<QString, QVariantList> archive;
    // Keeps the first row of a number, as employeesOf does; a plain insert would replace it with
    // the last.
    for (const QVariantList &r : rows.data) {
        if (!archive.contains(r.at(0).toString()))
            archive.insert(r.at(0).toString(), r);
    }
    PassedBy out;
    for (const NamedEmployee &employee : employeesOf(rows.data)) {
        // The entry is there for each number, because employeesOf draws on the same rows that
        // filled the hash.
        const QVariantList &r = archive[employee.number];
        const QString department = r.at(2).toString();
        // Null has to be tested before the empty text: a Null department also converts to an empty
        // string, so the other order would count employees missing from the archive as having no
        // department.
        if (r.at(2).isNull())
            out.gone << employee;
        else if (department.isEmpty())
            out.noDepartment << employee;
        else if (scopeCovers(scope, department))
            out.inScope << employee;
        else
            out.outsideScope << employee;
    }
    return out;
}
