#include "bandeditors.h"

namespace {

using S = QString;
using A = CodeTableButton::Action;

QStringList numbers(int from, int to)
{
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << S::number(n);
    return out;
}

CodeTableSpec bandSpec(const char *name, const char *caption, const char *table, const char *label,
                       const QStringList &starts, const QStringList &ends)
{
    CodeTableSpec s;
    s.kind = CodeTableSpec::Kind::Band;
    s.name = S::fromLatin1(name);
    s.caption = S::fromUtf8(caption);
    s.label = S::fromUtf8(label);
    s.table = S::fromUtf8(table);
    s.order = S("[bage],[sid]");
    GridColumn start = codeColumn(S("bage"), 90);
    start.title = S("范围起始");
    start.pickList = starts;
    GridColumn end = codeColumn(S("eage"), 90);
    end.title = S("范围结束");
    end.pickList = ends;
    s.columns = {start, end};
    s.requiredColumns = {S("bage"), S("eage")};
    s.saveMessage = S("起始范围和结束范围必须填写！");
    s.askBeforeDelete = false;
    s.gridHint = {};
    s.toolbar = {{A::Add, S("SpeedButton1"), S("添加")}, {A::Save, S("SpeedButton2"), S("保存")},
                 {A::Delete, S("SpeedButton3"), S("删除")}, {A::Close, S("SpeedButton4"), S("退出")}};
    s.closeStatements = {bandLabelSql(s.table)};
    s.size = QSize(300, 380);
    return s;
}

QStringList ages()
{
    return QStringList{S("0")} + numbers(20, 71) + QStringList{S("75"), S("100")};
}

} // namespace

QString bandLabelSql(const QString &table)
{
    return S("update [%1] set [%1]=cast([bage] as text)||'-'||cast([eage] as text) "
             "where [bage] is not null and [eage] is not null")
        .arg(table);
}

CodeTableSpec setAgeSpec()
{
    return bandSpec("TfrmSetAge", "设置年龄结构", "年龄", "设置年龄范围：", ages(), ages());
}

CodeTableSpec setGlSpec()
{
    return bandSpec("TfrmSetGl", "设置工龄结构", "总工龄", "设置工龄范围：", numbers(0, 40), numbers(1, 40));
}

CodeTableSpec setBglSpec()
{
    return bandSpec("TfrmSetBgl", "设置本单位工龄结构", "本单位工龄", "设置本单位工龄范围：", numbers(0, 40), numbers(1, 40));
}
