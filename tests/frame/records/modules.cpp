#include "modules.h"

#include "platform/db/recordset.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"

namespace {

GridColumn col(const char *field, int width, const QString &format = {}, GridColumn::Footer footer = GridColumn::Footer::None,
               const QString &footerText = {})
{
    return GridColumn{QString::fromUtf8(field), QString::fromUtf8(field), width, format, true, footer, footerText};
}

QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out << QString::fromUtf8(n);
    return out;
}

} // namespace

RecordModule trainingModule()
{
    RecordModule m;
    m.table = QStringLiteral("培训管理");
    m.recordName = QStringLiteral("培训记录");
    m.keyOrder = QStringLiteral(" order by [员工编号]");
    const QString money = QStringLiteral("￥,0.00;-￥,0.00");
    m.columns = {col("培训课程", 100, {}, GridColumn::Footer::Text, QStringLiteral("合计")), col("员工编号", 80, {}, GridColumn::Footer::Count),
                 col("员工姓名", 70), col("所属部门", 150), col("培训计划", 100), col("主办部门", 100), col("培训机构", 100),
                 col("培训形式", 70), col("培训类型", 70), col("培训地址", 100), col("授课教师", 80),
                 col("授课时数", 80, QStringLiteral("0.##"), GridColumn::Footer::Sum), col("起始时间", 80), col("结束时间", 80),
                 col("培训费用", 80, money, GridColumn::Footer::Sum), col("培训结果", 80), col("职称", 80), col("职务", 80),
                 col("工种", 80), col("等级", 80), col("身份证号", 80), col("备注", 300)};
    m.categoryTab = QStringLiteral("培训属性");
    m.categories = {{QStringLiteral("培训课程"), {}, true}, {QStringLiteral("培训类型"), {}, true}, {QStringLiteral("培训形式"), {}, true}};
    m.queryFields.text = names({"员工编号", "员工姓名", "所属部门", "培训课程", "培训计划", "主办部门", "培训机构", "培训形式",
                                "培训类型", "培训地址", "授课教师", "培训结果", "职称", "职务", "工种", "等级", "身份证号", "备注"});
    m.queryFields.number = names({"培训费用", "授课时数"});
    m.queryFields.date = names({"起始时间", "结束时间"});
    m.queryTitle = QStringLiteral("培训管理_高级查询");
    m.addCaption = QStringLiteral("添加培训");
    m.queryCaption = QStringLiteral("培训查询");
    m.addEditCaption = QStringLiteral("添加单个人员培训");
    m.editCaption = QStringLiteral("修改单个培训记录");
    m.batchEditCaption = QStringLiteral("批量修改培训记录");
    m.importCaption = QStringLiteral("导入数据_培训管理");
    m.reportTemplate = QStringLiteral("peixun");
    m.printCaption = QStringLiteral("打印培训报表");
    m.designCaption = QStringLiteral("设计培训报表");
    m.newRowDefaults = [](RecordSet &rs) {
        rs.setValue(QStringLiteral("培训费用"), 0);
        rs.setValue(QStringLiteral("授课时数"), 0);
        rs.setValue(QStringLiteral("起始时间"), DateText::date(Clock::today()));
        rs.setValue(QStringLiteral("结束时间"), DateText::date(Clock::today()));
    };
    m.edit.windowCaption = QStringLiteral("添加培训");
    m.edit.recordWord = QStringLiteral("培训");
    using K = EditField::Kind;
    m.edit.fields = {
        {QStringLiteral("培训计划"), QStringLiteral("培训计划："), K::Combo, QStringLiteral("培训计划"), {}, {}, {}, {}},
        {QStringLiteral("主办部门"), QStringLiteral("主办部门："), K::Department, {}, {}, {}, {}, {}},
        {QStringLiteral("培训课程"), QStringLiteral("培训课程："), K::Combo, QStringLiteral("培训课程"), {}, QStringLiteral("培训课程必须填写！"), {}, {}},
        {QStringLiteral("培训类型"), QStringLiteral("培训类型："), K::Combo, QStringLiteral("培训类型"), {}, {}, {}, {}},
        {QStringLiteral("培训形式"), QStringLiteral("培训形式："), K::Combo, QStringLiteral("培训形式"), {}, {}, {}, {}},
        {QStringLiteral("培训机构"), QStringLiteral("培训机构："), K::Text, {}, {}, {}, {}, {}},
        {QStringLiteral("授课时数"), QStringLiteral("授课时数："), K::Number, {}, {}, {}, {}, {}},
        {QStringLiteral("起始时间"), QStringLiteral("起始时间："), K::Date, {}, {}, {}, {}, {}},
        {QStringLiteral("结束时间"), QStringLiteral("结束时间："), K::PickedDate, {}, {}, {}, {}, {}},
        {QStringLiteral("培训费用"), QStringLiteral("培训费用："), K::Number, {}, {}, {}, {}, {}},
        {QStringLiteral("培训结果"), QStringLiteral("培训结果："), K::Text, {}, {}, {}, {}, {}},
        {QStringLiteral("备注"), QStringLiteral("培训备注："), K::Memo, {}, {}, {}, {}, {}},
    };
    return m;
}

RecordModule transferModule()
{
    RecordModule m;
    m.table = QStringLiteral("员工调动");
    m.recordName = QStringLiteral("调动记录");
    m.listOrder = QStringLiteral(" order by [员工编号]");
    m.columns = {col("员工编号", 80), col("员工姓名", 70), col("原部门", 150), col("新部门", 150), col("调动时间", 80)};
    m.queryFields.text = names({"员工编号", "员工姓名", "新部门", "新职务", "原部门", "原职务", "调动类型", "备注"});
    m.queryFields.number = names({"新基本工资", "原基本工资"});
    m.queryFields.date = names({"调动时间"});
    m.queryTitle = QStringLiteral("员工调动_高级查询");
    m.easyQuery = true;
    m.queryCaption = QStringLiteral("调动查询");
    m.edit.jobColumns = false;
    m.edit.recordWord = QStringLiteral("记录");
    return m;
}
