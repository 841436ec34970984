#include "historysummary.h"

#include "employeelinks.h"

#include "platform/db/db.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace HistorySummary {

namespace {

// A line: the columns of the row in order, each after its literal text.
struct Piece {
    const char *before;
    const char *column;
};

QList<Piece> lineOf(const QString &table)
{
    if (table == u"社会关系"_s)
        return {{"", "成员姓名"}, {"：", "与本人关系"}, {"，出生日期：", "出生日期"}, {"，工作单位：", "工作单位"},
                {"，政治面貌：", "政治面貌"}};
    if (table == u"工作经历"_s)
        return {{"", "起始时间"}, {"～", "结束时间"}, {"，", "工作单位"}, {"，", "担任职务"}, {"，", "工作内容"}};
    if (table == u"学习经历"_s)
        return {{"", "起始日期"}, {"～", "结束日期"}, {"，", "学校名称"}, {"，", "所学专业"}, {"，", "学习成绩"}};
    if (table == u"奖励处分"_s)
        return {{"", "奖惩日期"}, {"，", "奖惩类型"}, {"，", "奖惩原因"}, {"，", "奖惩内容"}};
    return {};
}

} // namespace

bool isSummarised(const QString &table)
{
    return !lineOf(table).isEmpty();
}

QString text(Db &db, const QString &table, const QString &employeeNumber)
{
    const QList<Piece> line = lineOf(table);
    if (line.isEmpty())
        return {};
    QStringList columns;
    for (const Piece &p : line)
        columns << QLatin1Char('[') + QString::fromUtf8(p.column) + QLatin1Char(']');
    const Rows rows = db.query(u"select %1 from [%2] where [员工编号]=? order by [编号]"_s
                                   .arg(columns.join(QLatin1Char(',')), table),
                               {employeeNumber}, u"read the rows of the summary"_s);
    QString summary = u""_s; // '' rather than Null when there are no rows
    for (const QVariantList &row : rows.data) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            summary += QString::fromUtf8(line.at(i).before);
            if (!row.at(i).isNull())
                summary += row.at(i).toString();
        }
        summary += QLatin1Char('\r');
    }
    return summary;
}

void rebuild(Db &db, const QString &table, const QString &employeeNumber)
{
    if (!isSummarised(table))
        return;
    // The archive row is held before the rows are read: another
    // workstation's rebuild for the same employee waits, then reads this
    // one's rows along with its own, instead of writing a summary without
    // them over this one.
    Transaction tx(db);
    holdEmployee(db, employeeNumber);
    const QString summary = text(db, table, employeeNumber);
    db.exec(u"update [人事档案] set [%1]=? where [编号]=?"_s.arg(table), {summary, employeeNumber},
            u"write the summary"_s);
    tx.commit();
}

} // namespace HistorySummary
