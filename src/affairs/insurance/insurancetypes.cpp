/*
 * Describes two code tables, the insurance types and the insurance levels, each with its list
 * columns, starting values and entry dialog. Both take their payment fields and zero amounts from
 * the same helpers, so a ratio and its fixed amount are paired alike in each. The type table's
 * ratios and amounts are the ones Insurance::applyType reads for a policy, so its column names
 * must agree with those used there.
 */
#include "affairs/codetables.h"

using namespace Qt::StringLiterals;

namespace {

const QString kRatioNote = u"%  +  "_s;
const QString kYuan = u"元"_s;

QString emptyMessage(const QString &column)
{
    return column + u"不能为空，没有填0！"_s;
}

// A ratio and an amount on one line: "<ratio> %  +  <amount> 元".
QList<CodeItemField> payment(const QString &who, const QString &ratioBox, const QString &amountBox)
{
    // The column names are put together from the payer, so `who` must be the exact prefix in the
    // table: 个人 gives [个人支付比例] and [个人支付金额].
    const QString ratio = who + u"支付比例"_s;
    const QString amount = who + u"支付金额"_s;
    CodeItemField r{.column = ratio, .label = who + u"支付："_s, .objectName = ratioBox, .suffix = kRatioNote,
                    .requiredMessage = emptyMessage(ratio)};
    CodeItemField a{.column = amount, .label = {}, .objectName = amountBox, .suffix = kYuan,
                    .requiredMessage = emptyMessage(amount)};
    // The amount joins the line of the field before it, so it must directly follow its ratio; it
    // has no label because the ratio's suffix already leads up to it.
    a.besidePrevious = true;
    return {r, a};
}

QList<std::pair<QString, QVariant>> zeroPayments()
{
    return {{u"个人支付比例"_s, 0}, {u"个人支付金额"_s, 0},
            {u"单位支付比例"_s, 0}, {u"单位支付金额"_s, 0}};
}

} // namespace

CodeTableSpec insuranceTypesSpec()
{
    const QString money = u"￥,0.00;-￥,0.00"_s;
    const QString percent = u"0.0,%"_s;
    CodeTableSpec s = CodeTableSpec::dialogList(u"TfrmSetBxType"_s, u"保险类型"_s,
                                               u"保险类型"_s, u"保险类型"_s);
    s.columns = {codeColumn(u"保险类型"_s, 100),
                 codeColumn(u"保险周期"_s, 70),
                 codeColumn(u"保险基数"_s, 80, {}, Qt::blue, true),
                 codeColumn(u"个人支付比例"_s, 90, percent),
                 codeColumn(u"个人支付金额"_s, 90, money),
                 codeColumn(u"单位支付比例"_s, 90, percent),
                 codeColumn(u"单位支付金额"_s, 90, money)};
    // A new type starts with a term of 1, because 0 has a meaning of its own: a policy paid once.
    s.newRow = {{u"保险基数"_s, 0}, {u"保险周期"_s, 1}};
    s.newRow << zeroPayments();
    s.dialog.name = u"TfrmAddBxType"_s;
    s.dialog.fields = {
        {.column = u"保险类型"_s, .label = u"保险类型："_s, .objectName = u"DBEdit1"_s,
         .requiredMessage = u"保险类型必须填写！"_s},
        {.column = u"保险周期"_s, .label = u"保险周期："_s, .objectName = u"DBEdit2"_s,
         .suffix = u"(0表示一次性投保)"_s, .requiredMessage = u"保险周期必须填写！"_s},
        {.column = u"保险基数"_s, .label = u"保险基数："_s, .objectName = u"DBEdit3"_s,
         .requiredMessage = emptyMessage(u"保险基数"_s)},
    };
    // The box names do not follow the screen order: the company's ratio is DBEdit6 and its amount
    // DBEdit5.
    s.dialog.fields << payment(u"个人"_s, u"DBEdit4"_s, u"dbedit7"_s)
                    << payment(u"单位"_s, u"DBEdit6"_s, u"DBEdit5"_s);
    // This differs from the order of the fields: the employee's amount comes before the ratio, so
    // with both empty the amount is reported first.
    s.dialog.checkOrder = {u"保险类型"_s,     u"保险周期"_s,     u"保险基数"_s,
                           u"个人支付金额"_s, u"个人支付比例"_s, u"单位支付比例"_s,
                           u"单位支付金额"_s};
    s.size = QSize(720, 400);
    return s;
}

CodeTableSpec insuranceLevelsSpec()
{
    const QString money = u"￥,0.00;-￥,0.00"_s;
    const QString percent = u"0.00,%"_s;
    CodeTableSpec s = CodeTableSpec::dialogList(u"TfrmSetTbType"_s, u"投保等级"_s,
                                               u"投保等级"_s, u"投保等级"_s);
    s.columns = {codeColumn(u"投保等级"_s, 80),
                 codeColumn(u"个人支付比例"_s, 90, percent, Qt::red, true),
                 codeColumn(u"个人支付金额"_s, 90, money, Qt::blue, true),
                 codeColumn(u"单位支付比例"_s, 90, percent, Qt::red, true),
                 codeColumn(u"单位支付金额"_s, 90, money, Qt::blue, true)};
    s.newRow = zeroPayments();
    s.dialog.name = u"TfrmAddTbType"_s;
    s.dialog.fields = {{u"投保等级"_s, u"投保等级："_s, u"DBEdit1"_s, {}, {},
                        u"投保等级必须填写！"_s}};
    s.dialog.fields << payment(u"个人"_s, u"DBEdit2"_s, u"DBEdit3"_s)
                    << payment(u"单位"_s, u"DBEdit4"_s, u"DBEdit5"_s);
    s.size = QSize(480, 400);
    return s;
}
