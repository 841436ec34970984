/*
 * Sets up the shared column print window for the employee archive. archiveSetup() gathers the
 * titles, the grid columns and the row reader into one Setup, and the registered factory passes it
 * to each new TfrmSelPrint. The rows of the list are read from [人事档案界面] at run time, whereas the
 * grid's columns are fixed in code by gridFields().
 */
#include "selPrintDlg.h"
#include "archivequery.h"

#include "frame/shell/shellcontext.h"

#include "platform/db/db.h"

using namespace Qt::StringLiterals;

namespace SelPrint {

QList<ListRow> readListRows(Db &db)
{
    const Rows rows = db.query(u"select * from [人事档案界面] order by [编号]"_s, {},
                               u"读取人事档案界面"_s);
    QList<ListRow> out;
    out.reserve(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // A null width becomes empty text, while a width of 80 is passed on as the text 80.
        const QVariant width = rows.value(r, u"宽度"_s);
        out.append(ListRow{rows.value(r, u"标题名"_s).toString(),
                           width.isNull() ? QString() : width.toString(),
                           rows.value(r, u"列名"_s).toString()});
    }
    return out;
}

const QStringList &gridFields()
{
    // The list is built on the first call and shared afterwards, so the returned reference stays
    // valid.
    static const QStringList fields = [] {
        QStringList f{
            u"编号"_s,         u"姓名"_s,         u"曾用名"_s,
            u"英文名"_s,       u"性别"_s,         u"年龄"_s,
            u"身份证号"_s,     u"所属部门"_s,     u"政治面貌"_s,
            u"民族"_s,         u"籍贯"_s,         u"学位"_s,
            u"第一学历"_s,     u"第一学历专业"_s, u"第一学历毕业院校"_s,
            u"第二学历"_s,     u"第二学历专业"_s, u"第二学历毕业院校"_s,
            u"出生日期"_s,     u"婚否"_s,         u"毕业时间"_s,
            u"电脑水平"_s,     u"外语种类1"_s,    u"外语水平1"_s,
            u"外语种类2"_s,    u"外语水平2"_s,    u"外语种类3"_s,
            u"外语水平3"_s,    u"特长"_s,         u"家庭地址"_s,
            u"联系电话"_s,     u"手机号码"_s,     u"电子邮件"_s,
            u"住房情况"_s,     u"常住人口"_s,     u"外籍人士"_s,
            u"参加工作时间"_s, u"总工龄"_s,       u"工种"_s,
            u"等级"_s,         u"职务"_s,         u"职称"_s,
            u"调入时间"_s,     u"本单位工龄"_s,   u"在职类别"_s,
            u"银行账号"_s,     u"基本工资"_s,     u"录入日期"_s,
        };
        // Adds 文本项目1 to 文本项目4, then the date and the number items in the same way: 12 names after
        // the 48 above, 60 in all.
        for (const QString &kind : {u"文本项目"_s, u"日期项目"_s, u"数字项目"_s}) {
            for (int n = 1; n <= 4; ++n)
                f.append(kind + QString::number(n));
        }
        return f;
    }();
    return fields;
}

Setup archiveSetup()
{
    QList<GridColumn> columns;
    // The field name doubles as the column title, and 基本工资 alone gets the money format.
    for (const QString &field : gridFields())
        columns.append(GridColumn{.field = field, .title = field,
                                  .format = field == u"基本工资"_s ? ArchiveQuery::moneyFormat() : QString()});
    // readListRows is passed as a function, so building the Setup does not touch the database.
    return Setup{.objectName = u"TfrmSelPrint"_s,
                 .caption = u"选择员工项目打印报表"_s,
                 .reportTitle = u"人事档案报表"_s,
                 .listRows = readListRows,
                 .gridColumns = columns,
                 .hiddenFirst = {},
                 .keyColumns = 2};
}

} // namespace SelPrint

void registerSelPrint(WindowRegistry &windows)
{
    windows.add(u"TfrmSelPrint"_s,
                [](ShellContext &ctx) { return new TfrmSelPrint(ctx, SelPrint::archiveSetup()); });
}
