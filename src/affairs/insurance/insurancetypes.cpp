#include "affairs/codetables.h"

namespace {

const QString kRatioNote = QStringLiteral("%  +  ");
const QString kYuan = QStringLiteral("元");

QString emptyMessage(const QString &column)
{
    return column + QStringLiteral("不能为空，没有填0！");
}

// A ratio and an amount on one line: "<ratio> %  +  <amount> 元".
QList<CodeItemField> payment(const QString &who, const QString &ratioBox, const QString &amountBox)
{
    const QString ratio = who + QStringLiteral("支付比例");
    const QString amount = who + QStringLiteral("支付金额");
    CodeItemField r{ratio, who + QStringLiteral("支付："), ratioBox, {}, kRatioNote, emptyMessage(ratio)};
    CodeItemField a{amount, {}, amountBox, {}, kYuan, emptyMessage(amount)};
    a.besidePrevious = true;
    return {r, a};
}

QList<std::pair<QString, QVariant>> zeroPayments()
{
    return {{QStringLiteral("个人支付比例"), 0}, {QStringLiteral("个人支付金额"), 0},
            {QStringLiteral("单位支付比例"), 0}, {QStringLiteral("单位支付金额"), 0}};
}

} // namespace

CodeTableSpec insuranceTypesSpec()
{
    const QString money = QStringLiteral("￥,0.00;-￥,0.00");
    const QString percent = QStringLiteral("0.0,%");
    CodeTableSpec s = CodeTableSpec::dialogList(QStringLiteral("TfrmSetBxType"), QStringLiteral("保险类型"),
                                               QStringLiteral("保险类型"), QStringLiteral("保险类型"));
    s.columns = {codeColumn(QStringLiteral("保险类型"), 100),
                 codeColumn(QStringLiteral("保险周期"), 70),
                 codeColumn(QStringLiteral("保险基数"), 80, {}, Qt::blue, true),
                 codeColumn(QStringLiteral("个人支付比例"), 90, percent),
                 codeColumn(QStringLiteral("个人支付金额"), 90, money),
                 codeColumn(QStringLiteral("单位支付比例"), 90, percent),
                 codeColumn(QStringLiteral("单位支付金额"), 90, money)};
    s.newRow = {{QStringLiteral("保险基数"), 0}, {QStringLiteral("保险周期"), 1}};
    s.newRow << zeroPayments();
    s.dialog.name = QStringLiteral("TfrmAddBxType");
    s.dialog.fields = {
        {QStringLiteral("保险类型"), QStringLiteral("保险类型："), QStringLiteral("DBEdit1"), {}, {},
         QStringLiteral("保险类型必须填写！")},
        {QStringLiteral("保险周期"), QStringLiteral("保险周期："), QStringLiteral("DBEdit2"), {}, QStringLiteral("(0表示一次性投保)"),
         QStringLiteral("保险周期必须填写！")},
        {QStringLiteral("保险基数"), QStringLiteral("保险基数："), QStringLiteral("DBEdit3"), {}, {},
         emptyMessage(QStringLiteral("保险基数"))},
    };
    s.dialog.fields << payment(QStringLiteral("个人"), QStringLiteral("DBEdit4"), QStringLiteral("dbedit7"))
                    << payment(QStringLiteral("单位"), QStringLiteral("DBEdit6"), QStringLiteral("DBEdit5"));
    s.dialog.checkOrder = {QStringLiteral("保险类型"),     QStringLiteral("保险周期"),     QStringLiteral("保险基数"),
                           QStringLiteral("个人支付金额"), QStringLiteral("个人支付比例"), QStringLiteral("单位支付比例"),
                           QStringLiteral("单位支付金额")};
    s.size = QSize(720, 400);
    return s;
}

CodeTableSpec insuranceLevelsSpec()
{
    const QString money = QStringLiteral("￥,0.00;-￥,0.00");
    const QString percent = QStringLiteral("0.00,%");
    CodeTableSpec s = CodeTableSpec::dialogList(QStringLiteral("TfrmSetTbType"), QStringLiteral("投保等级"),
                                               QStringLiteral("投保等级"), QStringLiteral("投保等级"));
    s.columns = {codeColumn(QStringLiteral("投保等级"), 80),
                 codeColumn(QStringLiteral("个人支付比例"), 90, percent, Qt::red, true),
                 codeColumn(QStringLiteral("个人支付金额"), 90, money, Qt::blue, true),
                 codeColumn(QStringLiteral("单位支付比例"), 90, percent, Qt::red, true),
                 codeColumn(QStringLiteral("单位支付金额"), 90, money, Qt::blue, true)};
    s.newRow = zeroPayments();
    s.dialog.name = QStringLiteral("TfrmAddTbType");
    s.dialog.fields = {{QStringLiteral("投保等级"), QStringLiteral("投保等级："), QStringLiteral("DBEdit1"), {}, {},
                        QStringLiteral("投保等级必须填写！")}};
    s.dialog.fields << payment(QStringLiteral("个人"), QStringLiteral("DBEdit2"), QStringLiteral("DBEdit3"))
                    << payment(QStringLiteral("单位"), QStringLiteral("DBEdit4"), QStringLiteral("DBEdit5"));
    s.size = QSize(480, 400);
    return s;
}
