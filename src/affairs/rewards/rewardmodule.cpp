#include "rewardmodule.h"

#include "frame/records/monthrecords.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/text/textutil.h"

#include <cmath>

namespace {

using K = EditField::Kind;
using S = QString;

const S kKind = S("奖惩类型");
const S kAmount = S("奖惩金额");
const S kReward = S("奖励");
const S kPenalty = S("惩罚");

bool signedKind(const S &kind)
{
    return kind == kReward || kind == kPenalty;
}

void fillEdit(EditSpec &e)
{
    e.formName = S("TfrmAddjc");
    e.windowCaption = S("添加奖惩");
    e.recordWord = S("记录");
    EditField item = editField(S("奖惩项目"), S("奖惩项目："), K::Combo, S("DBComboBox1"));
    item.dictionary = S("奖惩项目");
    item.requiredMessage = S("请选择奖惩项目！");
    // Choosing an item brings its kind and standard amount.
    item.lookupTable = S("奖惩项目");
    item.lookupColumn = S("奖惩项目");
    item.lookupCopied = {{kKind, kKind}, {kAmount, kAmount}};
    EditField date = editField(S("奖惩日期"), S("奖惩日期："), K::Date, S("DBDateTimeEditEh1"));
    date.requiredMessage = S("奖惩日期必须填写！");
    e.fields = {item,
                readOnlyField(editField(S("奖惩类型"), S("奖惩类型："), K::Text, S("DBEdit9"))),
                editField(S("奖惩金额"), S("奖惩金额："), K::Number, S("DBEdit10")),
                date,
                editField(S("备注"), S("奖惩备注："), K::Memo, S("DBMemo1"))};
    // A reward or penalty needs an amount the sign rule can read.
    e.check = [](const EditState &s) -> std::optional<EditRefusal> {
        if (signedKind(s.text(kKind).trimmed()) && !cellNumber(s.text(kAmount)))
            return EditRefusal{S("【奖惩金额】必须输入数字！"), kAmount};
        return std::nullopt;
    };
    e.derive = Rewards::deriveRow;
    e.successMessage = S("保存成功！");
}

} // namespace

namespace Rewards {

double signedAmount(const QString &kind, double amount)
{
    const S k = kind.trimmed();
    if (k == kReward)
        return std::fabs(amount);
    if (k == kPenalty)
        return -std::fabs(amount);
    return amount;
}

void deriveRow(RecordSet &row)
{
    const std::optional<double> amount = cellNumber(row.value(kAmount));
    const S kind = row.value(kKind).toString();
    if (amount && signedKind(kind.trimmed()))
        row.setValue(kAmount, signedAmount(kind, *amount));
    MonthRecords::deriveMonth(row, S("奖惩日期"));
}

} // namespace Rewards

RecordModule rewardModule()
{
    RecordModule m;
    m.table = S("奖惩管理");
    m.recordName = S("奖惩记录");
    m.keyOrder = S(" order by [员工编号]");
    GridColumn amount = styledColumn(moduleColumn(S("奖惩金额"), 90), Qt::blue, true);
    amount.format = S("￥,0.00;-￥,0.00");
    amount.footer = GridColumn::Footer::Sum;
    m.columns = employeeColumns();
    m.columns << moduleColumn(S("所属部门"), 150) << moduleColumn(S("奖惩项目"), 100) << moduleColumn(S("奖惩类型"), 70)
              << amount << moduleColumn(S("奖惩日期"), 80) << moduleColumn(S("所属月份"), 70)
              << moduleColumn(S("备注"), 200) << moduleColumn(S("职称"), 70) << moduleColumn(S("职务"), 70)
              << moduleColumn(S("工种"), 70) << moduleColumn(S("等级"), 60) << moduleColumn(S("身份证号"), 130);
    m.frozenColumns = 3;
    m.categoryTab = S("奖惩属性");
    m.categories = {CategoryNode{S("奖惩项目"), {}, true}, CategoryNode{kKind, {kReward, kPenalty}, false}};
    // Penalties light red on every row, rewards striped, rows of no kind plain.
    m.colorRules = {colourByValue(kKind, {{kPenalty, winColor(13290239)}}, kReward)};
    m.queryFields.text = {S("员工编号"), S("员工姓名"), S("所属部门"), S("奖惩项目"), S("奖惩类型"), S("所属月份"),
                          S("职称"),     S("职务"),     S("工种"),     S("等级"),     S("身份证号"), S("备注")};
    m.queryFields.number = {kAmount};
    m.queryFields.date = {S("奖惩日期")};
    m.queryTitle = S("奖惩管理_高级查询");
    m.addCaption = S("添加奖惩");
    m.queryCaption = S("奖惩查询");
    m.addEditCaption = S("添加奖惩");
    m.editCaption = S("修改单个信息");
    m.batchEditCaption = S("批量修改信息");
    m.importCaption = S("导入数据_奖惩管理");
    m.prints = {{S("打印奖惩报表"), S("jiangcheng"), S("N7"), S("设计奖惩报表"), S("N9")}};
    m.printKeepsEdit = true;
    m.toolbar = MonthRecords::fullToolbar(m.addCaption, m.queryCaption);
    m.reducedToolbar = MonthRecords::reducedToolbar(m.queryCaption);
    m.newRowDefaults = startingRow(newRewardValues);
    fillEdit(m.edit);
    return m;
}

FieldValues newRewardValues(const QDate &today)
{
    return {{kAmount, 0}, {S("奖惩日期"), DateText::date(today)}};
}

void registerRewards(WindowRegistry &windows)
{
    windows.add(S("TfrmJiangCheng"), [](ShellContext &ctx) { return new RecordListForm(ctx, rewardModule(), S("TfrmJiangCheng")); });
}
