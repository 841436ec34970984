#include "selPrintDlg.h"

#include "frame/shell/shellcontext.h"

#include "platform/db/db.h"

namespace SelPrint {

QList<ListRow> readListRows(Db &db)
{
    const Rows rows = db.query(QStringLiteral("select * from [人事档案界面] order by [编号]"), {},
                               QStringLiteral("读取人事档案界面"));
    QList<ListRow> out;
    out.reserve(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QVariant width = rows.value(r, QStringLiteral("宽度"));
        out.append(ListRow{rows.value(r, QStringLiteral("标题名")).toString(),
                           width.isNull() ? QString() : width.toString(),
                           rows.value(r, QStringLiteral("列名")).toString()});
    }
    return out;
}

const QStringList &gridFields()
{
    static const QStringList fields = [] {
        QStringList f{
            QStringLiteral("编号"),         QStringLiteral("姓名"),         QStringLiteral("曾用名"),
            QStringLiteral("英文名"),       QStringLiteral("性别"),         QStringLiteral("年龄"),
            QStringLiteral("身份证号"),     QStringLiteral("所属部门"),     QStringLiteral("政治面貌"),
            QStringLiteral("民族"),         QStringLiteral("籍贯"),         QStringLiteral("学位"),
            QStringLiteral("第一学历"),     QStringLiteral("第一学历专业"), QStringLiteral("第一学历毕业院校"),
            QStringLiteral("第二学历"),     QStringLiteral("第二学历专业"), QStringLiteral("第二学历毕业院校"),
            QStringLiteral("出生日期"),     QStringLiteral("婚否"),         QStringLiteral("毕业时间"),
            QStringLiteral("电脑水平"),     QStringLiteral("外语种类1"),    QStringLiteral("外语水平1"),
            QStringLiteral("外语种类2"),    QStringLiteral("外语水平2"),    QStringLiteral("外语种类3"),
            QStringLiteral("外语水平3"),    QStringLiteral("特长"),         QStringLiteral("家庭地址"),
            QStringLiteral("联系电话"),     QStringLiteral("手机号码"),     QStringLiteral("电子邮件"),
            QStringLiteral("住房情况"),     QStringLiteral("常住人口"),     QStringLiteral("外籍人士"),
            QStringLiteral("参加工作时间"), QStringLiteral("总工龄"),       QStringLiteral("工种"),
            QStringLiteral("等级"),         QStringLiteral("职务"),         QStringLiteral("职称"),
            QStringLiteral("调入时间"),     QStringLiteral("本单位工龄"),   QStringLiteral("在职类别"),
            QStringLiteral("银行账号"),     QStringLiteral("基本工资"),     QStringLiteral("录入日期"),
        };
        for (const QString &kind : {QStringLiteral("文本项目"), QStringLiteral("日期项目"), QStringLiteral("数字项目")}) {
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
    for (const QString &field : gridFields())
        columns.append(GridColumn{.field = field, .title = field});
    return Setup{.objectName = QStringLiteral("TfrmSelPrint"),
                 .caption = QStringLiteral("选择员工项目打印报表"),
                 .reportTitle = QStringLiteral("人事档案报表"),
                 .listRows = readListRows,
                 .gridColumns = columns,
                 .hiddenFirst = {}};
}

} // namespace SelPrint

void registerSelPrint(WindowRegistry &windows)
{
    windows.add(QStringLiteral("TfrmSelPrint"),
                [](ShellContext &ctx) { return new TfrmSelPrint(ctx, SelPrint::archiveSetup()); });
}
