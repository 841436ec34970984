/*
 * Builds the reward and penalty list over [奖惩管理] together with its edit window, and keeps the rule
 * that the sign of the stored amount follows the kind. rewardModule fills one RecordModule with
 * columns, categories, query fields, captions and prints, and fillEdit adds the edit form to it.
 * There the check refuses an amount that is no number for a signed kind, and the derive step,
 * Rewards::deriveRow, sets the sign and the month. A further signed kind has to be added both in
 * signedKind and in signedAmount.
 */
#include "rewardmodule.h"

#include "frame/records/monthrecords.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/text/textutil.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

using K = EditField::Kind;

const QString kKind = u"奖惩类型"_s;
const QString kAmount = u"奖惩金额"_s;
const QString kReward = u"奖励"_s;
const QString kPenalty = u"惩罚"_s;

// Compares exactly, so callers trim the kind first; signedAmount trims for itself.
bool signedKind(const QString &kind)
{
    return kind == kReward || kind == kPenalty;
}

void fillEdit(EditSpec &e)
{
    e.formName = u"TfrmAddjc"_s;
    e.windowCaption = u"添加奖惩"_s;
    e.recordWord = u"记录"_s;
    EditField item = editField(u"奖惩项目"_s, u"奖惩项目："_s, K::Combo, u"DBComboBox1"_s);
    item.dictionary = u"奖惩项目"_s;
    item.requiredMessage = u"请选择奖惩项目！"_s;
    // Choosing an item brings its kind and standard amount.
    item.lookupTable = u"奖惩项目"_s;
    item.lookupColumn = u"奖惩项目"_s;
    item.lookupCopied = {{kKind, kKind}, {kAmount, kAmount}};
    EditField date = editField(u"奖惩日期"_s, u"奖惩日期："_s, K::Date, u"DBDateTimeEditEh1"_s);
    date.requiredMessage = u"奖惩日期必须填写！"_s;
    // The kind is read-only, so it comes from the chosen item; the amount stays open to change.
    e.fields = {item,
                readOnlyField(editField(u"奖惩类型"_s, u"奖惩类型："_s, K::Text, u"DBEdit9"_s)),
                editField(u"奖惩金额"_s, u"奖惩金额："_s, K::Number, u"DBEdit10"_s),
                date,
                editField(u"备注"_s, u"奖惩备注："_s, K::Memo, u"DBMemo1"_s)};
    // A reward or penalty needs an amount the sign rule can read.
    e.check = [](const EditState &s) -> std::optional<EditRefusal> {
        // The amount "abc" is refused for 惩罚 but passes when the kind is empty, because no sign is
        // applied then.
        if (signedKind(s.text(kKind).trimmed()) && !cellNumber(s.text(kAmount)))
            return EditRefusal{.message = u"【奖惩金额】必须输入数字！"_s, .focus = kAmount};
        return std::nullopt;
    };
    e.derive = Rewards::deriveRow;
    e.successMessage = u"保存成功！"_s;
}

} // namespace

namespace Rewards {

// Taking the absolute value first makes the rule repeatable: a penalty of 50 becomes -50, and -50
// stays -50 at the next save; a reward typed as -50 becomes 50.
double signedAmount(const QString &kind, double amount)
{
    const QString k = kind.trimmed();
    if (k == kReward)
        return std::fabs(amount);
    if (k == kPenalty)
        return -std::fabs(amount);
    return amount;
}

void deriveRow(RecordSet &row)
{
    const std::optional<double> amount = cellNumber(row.value(kAmount));
    const QString kind = row.value(kKind).toString();
    // An amount that is no number is left as it is; the month is derived either way.
    if (amount && signedKind(kind.trimmed()))
        row.setValue(kAmount, signedAmount(kind, *amount));
    MonthRecords::deriveMonth(row, u"奖惩日期"_s);
}

} // namespace Rewards

RecordModule rewardModule()
{
    RecordModule m;
    m.table = u"奖惩管理"_s;
    m.recordName = u"奖惩记录"_s;
    m.keyOrder = u" order by [员工编号]"_s;
    GridColumn amount = styledColumn(moduleColumn(u"奖惩金额"_s, 90), Qt::blue, true);
    amount.format = u"￥,0.00;-￥,0.00"_s;
    // Penalties are stored negative, so the sum is the net: a reward of 200 and a penalty of -50
    // give 150.
    amount.footer = GridColumn::Footer::Sum;
    m.columns = employeeColumns();
    m.columns << moduleColumn(u"所属部门"_s, 150) << moduleColumn(u"奖惩项目"_s, 100) << moduleColumn(u"奖惩类型"_s, 70)
              << amount << moduleColumn(u"奖惩日期"_s, 80) << moduleColumn(u"所属月份"_s, 70)
              << moduleColumn(u"备注"_s, 200) << moduleColumn(u"职称"_s, 70) << moduleColumn(u"职务"_s, 70)
              << moduleColumn(u"工种"_s, 70) << moduleColumn(u"等级"_s, 60) << moduleColumn(u"身份证号"_s, 130);
    m.frozenColumns = 3;
    m.categoryTab = u"奖惩属性"_s;
    m.categories = {CategoryNode{.column = u"奖惩项目"_s, .fromDictionary = true},
                    CategoryNode{.column = kKind, .fixedValues = {kReward, kPenalty}, .fromDictionary = false}};
    // Penalties light red on every row, rewards striped, rows of no kind plain.
    m.colorRules = {colourByValue(kKind, {{kPenalty, winColor(13290239)}}, kReward)};
    m.queryFields.text = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"奖惩项目"_s, u"奖惩类型"_s, u"所属月份"_s,
                          u"职称"_s,     u"职务"_s,     u"工种"_s,     u"等级"_s,     u"身份证号"_s, u"备注"_s};
    m.queryFields.number = {kAmount};
    m.queryFields.date = {u"奖惩日期"_s};
    m.queryTitle = u"奖惩管理_高级查询"_s;
    m.addCaption = u"添加奖惩"_s;
    m.queryCaption = u"奖惩查询"_s;
    m.addEditCaption = u"添加奖惩"_s;
    m.editCaption = u"修改单个信息"_s;
    m.batchEditCaption = u"批量修改信息"_s;
    m.importCaption = u"导入数据_奖惩管理"_s;
    m.prints = {{.caption = u"打印奖惩报表"_s, .templateName = u"jiangcheng"_s, .objectName = u"N7"_s,
                 .designCaption = u"设计奖惩报表"_s, .designObjectName = u"N9"_s}};
    m.printKeepsEdit = true;
    m.toolbar = MonthRecords::fullToolbar(m.addCaption, m.queryCaption);
    m.reducedToolbar = MonthRecords::reducedToolbar(m.queryCaption);
    m.newRowDefaults = startingRow(newRewardValues);
    fillEdit(m.edit);
    return m;
}

FieldValues newRewardValues(const QDate &today)
{
    // The 0 counts as a number, so the check in fillEdit passes a row whose amount was left alone.
    return {{kAmount, 0}, {u"奖惩日期"_s, DateText::date(today)}};
}

void registerRewards(WindowRegistry &windows)
{
    // The module is built when the lambda is called, not at registration.
    windows.add(u"TfrmJiangCheng"_s, [](ShellContext &ctx) { return new RecordListForm(ctx, rewardModule(), u"TfrmJiangCheng"_s); });
}
