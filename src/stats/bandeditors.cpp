/*
 * Describes the three band editors for age and seniority. They share bandSpec and differ in names,
 * table and the bounds offered; on closing, an editor runs bandLabelSql, which writes the labels
 * the cross-tab later shows as headings.
 */
#include "bandeditors.h"

using namespace Qt::StringLiterals;

namespace {

using A = CodeTableButton::Action;

// Both ends are included, and a start above the end gives an empty list.
QStringList numbers(int from, int to)
{
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << QString::number(n);
    return out;
}

CodeTableSpec bandSpec(const char *name, const char *caption, const char *table, const char *label,
                       const QStringList &starts, const QStringList &ends)
{
    CodeTableSpec s;
    s.kind = CodeTableSpec::Kind::Band;
    s.name = QString::fromLatin1(name);
    s.caption = QString::fromUtf8(caption);
    s.label = QString::fromUtf8(label);
    s.table = QString::fromUtf8(table);
    // Bands sort by lower bound; sid keeps those with the same start in a fixed order.
    s.order = u"[bage],[sid]"_s;
    GridColumn start = codeColumn(u"bage"_s, 90);
    start.title = u"范围起始"_s;
    start.pickList = starts;
    GridColumn end = codeColumn(u"eage"_s, 90);
    end.title = u"范围结束"_s;
    end.pickList = ends;
    s.columns = {start, end};
    // Both bounds are needed because a row lacking one would get no label on closing.
    s.requiredColumns = {u"bage"_s, u"eage"_s};
    s.saveMessage = u"起始范围和结束范围必须填写！"_s;
    s.askBeforeDelete = false;
    s.gridHint = QString();
    s.toolbar = {{.action = A::Add, .objectName = u"SpeedButton1"_s, .caption = u"添加"_s},
                 {.action = A::Save, .objectName = u"SpeedButton2"_s, .caption = u"保存"_s},
                 {.action = A::Delete, .objectName = u"SpeedButton3"_s, .caption = u"删除"_s},
                 {.action = A::Close, .objectName = u"SpeedButton4"_s, .caption = u"退出"_s}};
    s.closeStatements = {bandLabelSql(s.table)};
    s.size = QSize(300, 380);
    return s;
}

// Single years from 20 to 71, with 0, 75 and 100 as wide outer bounds.
QStringList ages()
{
    return QStringList{u"0"_s} + numbers(20, 71) + QStringList{u"75"_s, u"100"_s};
}

} // namespace

QString bandLabelSql(const QString &table)
{
    // The label column bears the table's own name, so %1 stands for both. A band from 20 to 30 is
    // labelled "20-30".
    return u"update [%1] set [%1]=cast([bage] as text)||'-'||cast([eage] as text) "
             "where [bage] is not null and [eage] is not null"_s
        .arg(table);
}

CodeTableSpec setAgeSpec()
{
    return bandSpec("TfrmSetAge", "设置年龄结构", "年龄", "设置年龄范围：", ages(), ages());
}

CodeTableSpec setGlSpec()
{
    // Starts include 0 for new employees, while ends begin at 1.
    return bandSpec("TfrmSetGl", "设置工龄结构", "总工龄", "设置工龄范围：", numbers(0, 40), numbers(1, 40));
}

CodeTableSpec setBglSpec()
{
    return bandSpec("TfrmSetBgl", "设置本单位工龄结构", "本单位工龄", "设置本单位工龄范围：", numbers(0, 40), numbers(1, 40));
}
