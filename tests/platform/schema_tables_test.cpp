// The tables every part of the program reads, with the columns it relies on
// and the lengths of their text columns, checked on a freshly created
// database of each engine.
#include "support/dbtest.h"

#include "platform/db/schema.h"

#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// "table: column column ..."; "name1..60" stands for name1 to name60.
const char *const kTables = R"(
管理员: 用户名 密码 部门权限 一级部门 系统设置 办公助手 人事录入 人事管理 人事查询 调动管理 调动查询 离职管理 离职查询 复职管理 复职查询 合同管理 合同查询 培训管理 培训查询 奖惩管理 奖惩查询 考核管理 考核查询 证照管理 证照查询 保险管理 保险查询 福利管理 福利查询 招聘管理 招聘查询 考勤管理 考勤查询 工资管理 工资查询 添加员工 物品管理 物品查询 历史记录 工资设置 工资帐套 招聘设置 人才储备 招聘计划 计划查询 计划审批 审批查询 招聘初选 初选查询 招聘筛选 筛选查询 正式录用 录用查询 日常考勤 考勤设置 物品领用 领用查询 物品归还 归还查询 职称评定 打印导出
系统信息: 编号宽度 编号值 前置字符 后置字符 是否显示 合同试用到期 合同到期 生日提醒 证照到期 培训计划 招聘计划提醒 保险到期 职称申报提醒 起征额
公司信息: 公司名称 法人姓名 成立日期 注册资金 联系电话 传真号码 电子邮件 详细地址 公司简介 版本
部门设置: ID 父号 分类名称 分类号 大类 部门编号 顺序号 宽度 高度 形状 颜色 部门文档
部门编制: bmid 部门名 岗位名称 编制人数
历史记录: 操作员 所属部门 操作内容 结果 时间
选择员工: 员工编号 员工姓名 所属部门 职务 职称 工种 等级 身份证号 基本工资 操作员
综合查询条件: 条件名称 条件内容
综合查询明细: 编号 条件名称 条件明细
综合查询: 列名 表
提醒: 提醒项目 数量
web_Rizhi: 员工编号 日志日期
人事档案界面: 编号 列名 标题名 顺序号 宽度 是否显示 查询依据 类型
身份证: BM DQ
社会关系: 编号 员工编号 员工姓名 所属部门 备注 成员姓名 与本人关系 出生日期 政治面貌 工作单位 担任职务 联系方式
工作经历: 编号 员工编号 员工姓名 所属部门 备注 工作单位 担任职务 起始时间 结束时间 工作内容 离职原因 证明人
学习经历: 编号 员工编号 员工姓名 所属部门 备注 学校名称 学校类型 起始日期 结束日期 学校地址 所学专业 学习成绩
奖励处分: 编号 员工编号 员工姓名 所属部门 备注 奖惩类型 奖惩日期 奖惩原因 奖惩内容
职称评定: 编号 员工编号 员工姓名 所属部门 取得职称 取得方式 取得时间 下次申报职称 下次申报时间 备注
职务: 职务
职称: 职称
工种: 工种
等级: 等级
政治面貌: 政治面貌
民族: 民族
婚否: 婚否
学历: 学历
学位: 学位
电脑水平: 电脑水平
外语种类: 外语种类
外语水平: 外语水平
住房情况: 住房情况
在职类别: 在职类别
健康状况: 健康状况
取得方式: 取得方式
调动类型: 调动类型
离职类型: 离职类型
复职类型: 复职类型
文本项目1: 文本项目1
文本项目16: 文本项目16
培训管理: 编号 员工编号 员工姓名 所属部门 职称 职务 工种 等级 身份证号 培训计划 主办部门 培训课程 培训类型 培训形式 培训机构 培训地址 授课教师 授课时数 起始时间 结束时间 培训费用 培训结果 备注
培训计划: 培训计划 主办部门 培训课程 培训类型 培训形式 培训机构 培训地址 授课教师 授课时数 计划费用 起始时间 结束时间 参加人数 培训对象 备注
培训计划人员: 编号 所属计划 员工编号 员工姓名 所属部门 职务 职称 工种 等级 身份证号
培训课程: 培训课程
培训类型: 培训类型
培训形式: 培训形式
员工调动: 编号 员工编号 员工姓名 所属部门 原部门 新部门 原职务 新职务 原基本工资 新基本工资 调动类型 调动时间 备注
员工离职: id 离职类型 离职时间 备注 拼音
员工复职: 离职类型 离职时间 复职类型 复职时间 备注 拼音
合同管理: 编号 员工编号 员工姓名 所属部门 职称 职务 工种 等级 身份证号 合同编号 合同名称 合同类型 有无期限 是否转正 合同状态 签约时间 试用期限 试用生效时间 试用到期时间 试用期基本工资 合同期限 生效时间 到期时间 转正后基本工资 合同文件位置 备注
合同续签: 员工编号 员工姓名 所属部门 职称 职务 工种 等级 身份证号 合同编号 合同名称 合同类型 续签类型 续签时间 本次生效时间 本次到期时间 本次合同期限 上次签约时间 上次生效时间 上次到期时间 上次合同期限 备注
员工转正: id 员工编号 员工姓名 所属部门 职称 职务 工种 等级 身份证号 试用期基本工资 转正后基本工资 是否转正 转正时间 备注
合同类型: 合同类型 有无期限
证照管理: 编号 员工编号 员工姓名 所属部门 职务 职称 工种 等级 身份证号 证照编号 证照名称 证照类型 有无期限 发证机关 取证日期 生效日期 到期日期 备注 证照期限 图片 image
证照类型: 证照类型 有无期限
奖惩管理: 编号 员工编号 员工姓名 所属部门 职务 职称 工种 等级 身份证号 奖惩项目 奖惩类型 奖惩金额 奖惩日期 所属月份 备注
奖惩项目: 奖惩项目 奖惩类型 奖惩金额
保险管理: 编号 员工编号 员工姓名 所属部门 职务 职称 工种 等级 身份证号 保险单号 保险类型 投保等级 保险周期 保险金额 个人支付金额 单位支付金额 登记时间 生效时间 失效时间 保险状态 所属月份 备注
保险类型: 保险类型 保险周期 保险基数 个人支付比例 个人支付金额 单位支付比例 单位支付金额
投保等级: 投保等级 个人支付比例 个人支付金额 单位支付比例 单位支付金额
考核管理: 编号 员工编号 员工姓名 所属部门 职务 职称 工种 等级 身份证号 考核项目 考核期间 考核等级 考核分值 考核评价 评价人 考核日期 所属月份 备注
考核项目: 考核项目
考核期间: 考核期间
考核等级: 考核等级
合同状态: 合同状态
是否转正: 是否转正
奖惩类型: 奖惩类型
考勤项目: 序号 考勤项目 初始值 是否显示 项目类型 计算公式 公式 计算条件
考勤管理: 编号 所属月份 员工编号 员工姓名 所属部门 职务 职称 工种 等级 身份证号 考勤1..60 锁定 测试
考勤信息: 编号 员工编号 员工姓名 所属部门 职称 职务 工种 等级 身份证号 考勤项目 项目数值 考勤日期 起始日期 结束日期 备注 所属月份
工资帐套: 帐套编号 工资帐套 启用密码 密码 备注说明
工资帐套项目: id 工资帐套 序号 工资项目 小数位数 显示宽度 是否显示 系统接口 所得税接口
工资计算公式: gsid 计算公式 公式 计算条件 条件 fromstr wherestr iskaoqin
工资帐套员工: 工资帐套 员工编号 员工姓名 所属部门
工资管理: 编号 工资帐套 所属月份 员工编号 员工姓名 所属部门 职务 职称 工种 等级 身份证号 银行账号 工资1..60 工资测试 锁定
工资临时表: 员工编号 工资金额 opr 顺序
个人所得税: 级数 起始金额 结束金额 税率 速扣
银行代发: 文本1..9
计件产品: 产品编号 计件产品 计量单位
计件工序: 工序编号 计件工序 工序单价
计时工序: 计时编号 计时工序 计时单价 计时单位
提成类型: 提成编号 提成类型 提成比例
计件工资档案: 编号 员工编号 员工姓名 所属部门 职务 职称 工种 等级 身份证号 日期 所属月份 备注 产品编号 计件产品 工序编号 计件工序 单价 数量 金额
计时工资档案: 编号 员工编号 员工姓名 所属部门 职务 职称 工种 等级 身份证号 日期 所属月份 备注 计时编号 计时工序 计时单位 单价 数量 金额
提成工资档案: 编号 员工编号 员工姓名 所属部门 职务 职称 工种 等级 身份证号 日期 所属月份 备注 提成编号 提成类型 提成比例 业务量 提成金额
人才储备: id 姓名 性别 出生日期 身份证号 政治面貌 年龄 民族 婚否 健康状况 籍贯 人才类型 期待工资 文化程度 毕业院校 所学专业 毕业时间 外语水平 电脑水平 学位 所获证书 特长 爱好 要求 联系电话 手机号码 电子邮件 联系地址 个人简历 备注 应聘岗位 招聘计划 信息来源 登记日期 状态 Image
人才类型: 人才类型
招聘方式: 招聘方式
面试步骤: 面试步骤
人才等级:
招聘计划: id 计划编号 招聘计划 招聘方式 预计费用 招聘人数 开始日期 结束日期 招聘说明 招聘备注 登记日期 登记人 计划状态 审批人 审批日期 审批意见 审批备注
招聘计划详细: zpid 招聘部门 招聘岗位 招聘人数 用工日期 岗位要求 备注
招聘初选: id rcid 招聘计划 招聘岗位 姓名 性别 出生日期 身份证号 联系电话 手机号码 image 面试步骤 考核内容 初选意见 初选结果 初选日期 考核人
招聘筛选: id cxid rcid 招聘计划 招聘岗位 姓名 性别 出生日期 身份证号 联系电话 手机号码 image 初选意见 面试步骤 考核内容 筛选意见 筛选结果 筛选日期 考核人
招聘录用: 招聘计划 sxid rcid 招聘岗位 姓名 性别 出生日期 身份证号 联系电话 手机号码 image 所属部门 职务 职称 工种 等级 基本工资 录用日期 审批人 录用意见
部门名: 部门名 编制人数
统计分析: 项目名称 男 女 总人数 男比例 女比例 男平均 女平均 平均年龄 百分比
统计分析高级: 项目名称 字段1..20 总人数 平均年龄 百分比
年龄: bage eage 年龄
总工龄: bage eage 总工龄
本单位工龄: bage eage 本单位工龄
编制分析: 部门名称 编制人数 实际人数 男 女 超编人数 缺编人数
统计分析流动: 编号 所属部门 月初人数 入职人数 复职人数 离职人数 调入人数 调出人数 月末人数 新进率 离职率 测试
统计分析流动公式: 名称 公式
统计分析奖惩: 员工编号 员工姓名 所属部门 职务 职称 工种 等级 身份证号 考勤1..60
工资构成: 工资项目 总额 占百分比
工资汇总表: 员工编号 员工姓名 所属部门 所属月份 金额 职务 职称 工种 等级
好友: 姓名 性别 生日 家庭电话 公司电话 移动电话 qq msn email 个人网站 备注
记事: 日期 主题 内容
会议: 会议名称 会议主题 举办部门 主持人 会议日期 会议地点 参加人数 参加人员 会议费用 申请人 批准人 会议内容 会议总结
邮编: 省名 县市名 区号 邮编
物品类型: 物品类型
物品管理: 物品编号 物品名称 物品类型 单价 数量 金额 登记日期 计算库存 备注
物品领用: 编号 员工编号 员工姓名 所属部门 物品编号 物品名称 物品类型 单价 领用数量 金额 领用日期 备注
物品领用归还: 编号 员工编号 员工姓名 所属部门 物品编号 物品名称 物品类型 单价 归还数量 金额 归还日期 备注
)";

// The 117 archive columns in their order.
QStringList archiveColumns()
{
    // Adjacent literals join into one string, so each piece but the last must end in a blank:
    // without it the last name of one piece and the first of the next fuse into one. The split
    // keeps empty parts, so a doubled blank would add an empty name. This part gives 49 names.
    QStringList c = u"编号 姓名 曾用名 英文名 身份证号 性别 年龄 政治面貌 民族 籍贯 学位 第一学历 第一学历专业 第一学历毕业院校 "
        "第二学历 第二学历专业 第二学历毕业院校 出生日期 婚否 毕业时间 电脑水平 外语种类1 外语水平1 外语种类2 外语水平2 "
        "外语种类3 外语水平3 特长 家庭地址 联系电话 手机号码 电子邮件 住房情况 常住人口 外籍人士 参加工作时间 总工龄 "
        "所属部门 工种 等级 职务 职称 调入时间 本单位工龄 在职类别 银行账号 基本工资 健康状况 录入日期"_s
                        .split(QLatin1Char(' '));
    // The prefix is the outer loop because position counts: 文本项目1 to 文本项目16 come first, then the
    // sixteen 日期项目 and the sixteen 数字项目, 48 names in all.
    for (const char *prefix : {"文本项目", "日期项目", "数字项目"}) {
        for (int i = 1; i <= 16; ++i)
            c << QString::fromUtf8(prefix) + QString::number(i);
    }
    c << u"简历"_s;
    for (int i = 1; i <= 10; ++i)
        c << u"附件%1"_s.arg(i);
    c << u"照片"_s << u"Image"_s << u"拼音"_s << u"社会关系"_s
      << u"工作经历"_s << u"学习经历"_s << u"奖励处分"_s << u"密码"_s
      << u"日志"_s;
    // 49 names, 48 numbered items, 简历, ten 附件 and nine closing names make the 117 that the archive
    // test asserts. A column added to the archive needs its place here and a new count there.
    return c;
}

// Turns one word of kTables into the column names it stands for. 考勤1..60 becomes 考勤1, 考勤2 and so
// on to 考勤60, both ends included; a word without a range, such as 文本项目16, comes back as a list of
// itself. A range written backwards would give an empty list, and its columns would go unchecked.
QStringList expand(const QString &word)
{
    // The name part must end in a non-digit, so the greedy match cannot take digits of the first
    // number: 字段1..20 splits into 字段, 1 and 20. The anchors make the whole word match or none of
    // it.
    static const QRegularExpression range(uR"(^(.*\D)(\d+)\.\.(\d+)$)"_s);
    const auto m = range.match(word);
    if (!m.hasMatch())
        return {word};
    QStringList out;
    for (int i = m.captured(2).toInt(); i <= m.captured(3).toInt(); ++i)
        out << m.captured(1) + QString::number(i);
    return out;
}

// Passes each name through schemaName, keeping order and count. Expected and actual names both go
// through it before they are compared, so a difference that schemaName evens out is not reported
// as a missing column.
QStringList lowered(const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        out << schemaName(n);
    return out;
}

// Looks a column up in the shipped schema and returns the schema's own entry, not a copy. A
// misspelt table or column in a test's list throws with "table.column" in the message, so it
// cannot pass as a column of length 0.
const ColumnDef &columnOf(const char *table, const char *column)
{
    const TableDef *t = shippedSchema().table(QString::fromUtf8(table));
    const ColumnDef *c = t ? t->column(QString::fromUtf8(column)) : nullptr;
    // An unknown table leaves c null as well, so this one check covers both a missing table and a
    // missing column.
    if (!c)
        throw std::runtime_error(std::string("no column ") + table + "." + column);
    return *c;
}

// Checks the schema definition alone, so it needs no database and is a plain TEST. It first holds
// every column to the general rules, then compares a few named columns with fixed lengths.
TEST(SchemaLengths, EveryTextColumnHasASoundLength)
{
    QHash<QString, int> byName;
    int texts = 0;
    for (const TableDef &t : shippedSchema().tables) {
        for (const ColumnDef &c : t.columns) {
            const std::string where = t.name.toStdString() + "." + c.name.toStdString();
            // A length belongs to the kind "text" alone; any other kind, memo included, must carry
            // 0. The comparisons in ValuesFilledFromAnotherColumnFit build on this.
            if (c.kind != QLatin1String("text")) {
                EXPECT_EQ(c.length, 0) << where;
                continue;
            }
            ++texts;
            EXPECT_GE(c.length, 10) << where;
            EXPECT_LE(c.length, kDefaultTextLength) << where;
            // Columns of one name hold the same values: one length, so that a
            // value copied between them always fits.
            const QString key = schemaName(c.name);
            // The first column of a name sets the length and each later one must equal it. A
            // failure therefore names the later column, even when it is the first one that was
            // changed.
            if (byName.contains(key))
                EXPECT_EQ(c.length, byName.value(key)) << where;
            else
                byName.insert(key, c.length);
        }
    }
    // Without a floor, a schema that came back empty or lost its text columns would pass the loops
    // above without checking anything.
    EXPECT_GT(texts, 500);

    struct Expected {
        const char *table;
        const char *column;
        int length;
    };
    // These lengths are exact, so changing one in the schema means changing it here too. 员工姓名 and
    // 姓名 are both listed with 50 because the rule by name cannot link two columns that are named
    // differently.
    for (const Expected &e : {Expected{"人事档案", "姓名", 50}, Expected{"人事档案", "拼音", 50}, Expected{"人事档案", "编号", 50},
                              Expected{"人事档案", "所属部门", 255}, Expected{"人事档案", "附件10", 255},
                              Expected{"人事档案", "文本项目16", 255}, Expected{"选择员工", "员工姓名", 50},
                              Expected{"历史记录", "操作内容", 255}, Expected{"部门设置", "部门文档", 255}}) {
        EXPECT_EQ(columnOf(e.table, e.column).length, e.length) << e.table << "." << e.column;
    }
    EXPECT_GE(columnOf("人事档案", "身份证号").length, 18);
    for (const char *memo : {"简历", "社会关系", "工作经历", "学习经历", "奖励处分"})
        EXPECT_EQ(columnOf("人事档案", memo).kind, u"memo"_s) << memo;
    EXPECT_EQ(columnOf("工资计算公式", "wherestr").kind, u"memo"_s) << "program-made SQL has no limit";
}

// Each flow names a source column and the column its value is written to. Where the names differ,
// as with 所属部门 and 原部门, the rule of one length per name does not reach them, so the pair has to be
// listed here. A new flow between such columns needs its own entry.
TEST(SchemaLengths, ValuesFilledFromAnotherColumnFit)
{
    struct Flow {
        const char *fromTable;
        const char *fromColumn;
        const char *toTable;
        const char *toColumn;
    };
    const Flow flows[] = {
        {"人事档案", "所属部门", "员工调动", "原部门"},     {"人事档案", "所属部门", "员工调动", "新部门"},
        {"人事档案", "职务", "员工调动", "原职务"},         {"人事档案", "职务", "员工调动", "新职务"},
        {"人事档案", "所属部门", "部门名", "部门名"},       {"人事档案", "所属部门", "编制分析", "部门名称"},
        {"人事档案", "所属部门", "历史记录", "所属部门"},   {"管理员", "部门权限", "历史记录", "所属部门"},
        {"管理员", "用户名", "历史记录", "操作员"},         {"管理员", "用户名", "选择员工", "操作员"},
        {"管理员", "用户名", "统计分析", "opr"},            {"身份证", "DQ", "人事档案", "籍贯"},
        {"培训计划", "培训计划", "培训计划人员", "所属计划"}, {"人才储备", "文化程度", "人事档案", "第一学历"},
        {"人才储备", "毕业院校", "人事档案", "第一学历毕业院校"}, {"人才储备", "所学专业", "人事档案", "第一学历专业"},
        {"人才储备", "外语水平", "人事档案", "外语水平1"},  {"人才储备", "联系地址", "人事档案", "家庭地址"},
        {"招聘录用", "招聘岗位", "人事档案", "职务"},       {"职务", "职务", "人事档案", "职务"},
        {"文本项目1", "文本项目1", "人事档案", "文本项目1"}, {"学历", "学历", "人事档案", "第二学历"},
        {"外语种类", "外语种类", "人事档案", "外语种类3"},
    };
    for (const Flow &f : flows) {
        // The target may be longer than the source but not shorter. A target that is not a text
        // has length 0 and fails against any text source, so turning one of these targets into a
        // memo breaks the test.
        EXPECT_GE(columnOf(f.toTable, f.toColumn).length, columnOf(f.fromTable, f.fromColumn).length)
            << f.fromTable << "." << f.fromColumn << " -> " << f.toTable << "." << f.toColumn;
    }
    // Any archive value may become an item of the statistics or a line of
    // the bank list.
    for (const ColumnDef &c : shippedSchema().table(u"人事档案"_s)->columns) {
        // Archive columns that are not texts have length 0 and pass at once. The longest texts
        // decide: 所属部门 has 255, so 项目名称 and 文本1 need at least 255.
        EXPECT_GE(columnOf("统计分析", "项目名称").length, c.length) << c.name.toStdString();
        EXPECT_GE(columnOf("银行代发", "文本1").length, c.length) << c.name.toStdString();
    }
}

// The tests below read and count rows without a where clause in places, so each relies on its
// tables holding nothing but the seed rows when it starts.
class SchemaTables : public DbTest {};
KORVAN_ENGINES(SchemaTables);

// Asks the database for the longest value of every text column, with one query per table, and
// compares it with the length the schema gives that column.
TEST_P(SchemaTables, SeedRowsFitTheirColumns)
{
    int checked = 0;
    for (const TableDef &t : shippedSchema().tables) {
        QStringList lengths;
        QList<const ColumnDef *> columns;
        for (const ColumnDef &c : t.columns) {
            if (c.kind == QLatin1String("text")) {
                // lengths and columns grow together, so result field i belongs to columns[i]. The
                // length is in characters, the unit ATextOfTheColumnLengthInCharactersIsStored
                // checks.
                lengths << u"max(length([%1]))"_s.arg(c.name);
                columns << &c;
            }
        }
        // A table without text columns would give a select with an empty field list, which is not
        // valid SQL.
        if (columns.isEmpty())
            continue;
        const Rows r = db().query(u"select %1 from [%2]"_s.arg(lengths.join(QLatin1Char(',')), t.name));
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant longest = r.data.first().at(i);
            // max() without a group returns one row even for an empty table, so first() has a row
            // to read. The value is null when the table is empty or the column holds only nulls;
            // such columns do not count as checked.
            if (longest.isNull())
                continue;
            EXPECT_LE(longest.toInt(), columns.at(i)->length) << t.name.toStdString() << "." << columns.at(i)->name.toStdString();
            ++checked;
        }
    }
    EXPECT_GT(checked, 20) << "the seed rows fill a few dozen text columns";
}

TEST_P(SchemaTables, ATextOfTheColumnLengthInCharactersIsStored)
{
    // 50 characters outside the BMP: 100 UTF-16 units, 200 bytes of UTF-8.
    const QString wide = QString::fromUcs4(U"\U00020000").repeated(50);
    db().exec(u"insert into [人事档案] ([编号],[姓名]) values (?,?)"_s, {u"1"_s, wide});
    EXPECT_EQ(db().scalar(u"select [姓名] from [人事档案]"_s).toString(), wide);
    // The result must be 50, not the 100 UTF-16 units that QString::size() would report. Code that
    // checks a length before storing must count characters the same way.
    EXPECT_EQ(db().scalar(u"select length([姓名]) from [人事档案]"_s).toInt(), 50);
    if (engine() == Engine::Postgres) {
        // The server itself holds the length; on the local file RecordSet does.
        EXPECT_THROW(db().exec(u"insert into [人事档案] ([编号],[姓名]) values (?,?)"_s,
                               {u"2"_s, wide + u"x"_s}),
                     DbError);
    }
}

// Reads kTables line by line: the table name up to the colon, then its columns. It asks only that
// the listed columns exist, so further columns and a different order pass. 人才等级 lists none, and
// just the table itself is checked.
TEST_P(SchemaTables, EveryTableHasTheColumnsItsReadersUse)
{
    const QStringList tables = lowered(db().tables());
    const QStringList lines = QString::fromUtf8(kTables).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int checked = 0;
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        const QString table = line.left(colon).trimmed();
        // A missing table ends the test here, since its columns could not be read. Missing columns
        // are EXPECTs, so one run reports all of them for the tables it reaches.
        ASSERT_TRUE(tables.contains(schemaName(table))) << "missing table " << table.toStdString();
        const QStringList have = lowered(db().columns(schemaName(table)));
        for (const QString &word : line.mid(colon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            for (const QString &column : expand(word))
                EXPECT_TRUE(have.contains(schemaName(column))) << table.toStdString() << "." << column.toStdString();
        }
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

// Compares whole lists, so a column that is present but in another place fails too.
TEST_P(SchemaTables, ArchiveHasItsColumnsInOrderAndTheMovedTablesCopyThem)
{
    const QStringList expected = lowered(archiveColumns());
    ASSERT_EQ(expected.size(), 117);
    EXPECT_EQ(lowered(db().columns(u"人事档案"_s)), expected);

    const QStringList resigned = lowered(db().columns(u"员工离职"_s));
    // 员工离职 must start with the 117 archive columns and end with exactly these four. For 员工复职 just
    // the first 117 are compared here; its own columns, such as 复职时间, are looked up by name
    // through kTables.
    EXPECT_EQ(resigned.mid(0, 117), expected);
    EXPECT_EQ(resigned.mid(117), lowered({u"id"_s, u"离职类型"_s, u"离职时间"_s, u"备注"_s}));
    const QStringList rehired = lowered(db().columns(u"员工复职"_s));
    EXPECT_EQ(rehired.mid(0, 117), expected);
}

TEST_P(SchemaTables, DuplicateEmployeeNumberIsRejected)
{
    db().exec(u"insert into [人事档案] ([编号],[姓名]) values ('001','张三')"_s);
    // The names differ and the number is the same, so it is the number alone that must cause the
    // rejection.
    EXPECT_THROW(db().exec(u"insert into [人事档案] ([编号],[姓名]) values ('001','李四')"_s), DbError);
    // A resigned employee may leave twice: the number repeats there.
    db().exec(u"insert into [员工离职] ([编号],[姓名]) values ('001','张三')"_s);
    db().exec(u"insert into [员工离职] ([编号],[姓名]) values ('001','张三')"_s);
    EXPECT_EQ(db().scalar(u"select count(*) from [员工离职]"_s).toInt(), 2);
}

// Gives nothing but the number and expects the other fields to be null. Code that adds an employee
// has to supply starting values itself, for the database fills in none.
TEST_P(SchemaTables, ArchiveRowsHaveNoDatabaseDefaults)
{
    db().exec(u"insert into [人事档案] ([编号]) values ('x')"_s);
    const Rows r = db().query(u"select [外籍人士],[在职类别],[年龄],[基本工资],[密码],[录入日期] from [人事档案]"_s);
    for (const QVariant &v : r.data.first())
        EXPECT_TRUE(v.isNull());
}

TEST_P(SchemaTables, InterfaceRowsDescribeTheArchiveColumns)
{
    const Rows r = db().query(u"select * from [人事档案界面] order by [编号]"_s);
    // There are 97 rows for 117 archive columns, so 20 columns have no row if no column is listed
    // twice. Code that walks the archive columns must cope with a column that has none.
    ASSERT_EQ(r.size(), 97);
    const QStringList archive = archiveColumns();
    QSet<int> numbers;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QString column = r.value(i, u"列名"_s).toString();
        EXPECT_TRUE(archive.contains(column)) << column.toStdString();
        EXPECT_EQ(r.value(i, u"标题名"_s).toString(), column);
        // 健康状况 is the one column hidden at first; every other row must be marked as shown.
        EXPECT_EQ(r.value(i, u"是否显示"_s).toBool(), column != u"健康状况"_s) << column.toStdString();
        EXPECT_TRUE(r.value(i, u"查询依据"_s).toBool());
        numbers.insert(r.value(i, u"编号"_s).toInt());
    }
    // The label numbers of the attachment and résumé labels have no row.
    for (int n : {62, 63, 64, 65, 66, 70, 104})
        EXPECT_FALSE(numbers.contains(n)) << n;
    struct Kind {
        const char *column;
        const char *kind;
        int number;
    };
    for (const Kind &k : {Kind{"编号", "文本", 1}, Kind{"年龄", "数字", 7}, Kind{"出生日期", "日期", 18},
                          Kind{"基本工资", "数字", 47}, Kind{"文本项目5", "文本", 67}, Kind{"日期项目16", "日期", 91},
                          Kind{"数字项目16", "数字", 103}}) {
        const Rows row = db().query(u"select [类型],[编号] from [人事档案界面] where [列名]=?"_s,
                                    {QString::fromUtf8(k.column)});
        // Exactly one row per column name; stopping here also keeps value(0, ...) from reading a
        // row that does not exist.
        ASSERT_EQ(row.size(), 1) << k.column;
        EXPECT_EQ(row.value(0, u"类型"_s).toString(), QString::fromUtf8(k.kind)) << k.column;
        EXPECT_EQ(row.value(0, u"编号"_s).toInt(), k.number) << k.column;
    }
    // Grid order: 所属部门 comes eighth, right after 身份证号.
    EXPECT_EQ(db().scalar(u"select [列名] from [人事档案界面] where [顺序号]=8"_s).toString(),
              u"所属部门"_s);
}

TEST_P(SchemaTables, AreaCodesGivePlaceNames)
{
    const QString name = db().scalar(u"select [DQ] from [身份证] where BM=110101"_s).toString();
    // contains() lets the stored name carry more than the district, such as the city before it.
    EXPECT_TRUE(name.contains(u"东城区"_s)) << name.toStdString();
    EXPECT_GT(db().scalar(u"select count(*) from [身份证]"_s).toInt(), 3000);
    // A code without a row makes scalar() return an invalid QVariant, which is how a caller can
    // tell an unknown code.
    EXPECT_FALSE(db().scalar(u"select [DQ] from [身份证] where BM=999999"_s).isValid());
}

TEST_P(SchemaTables, NumberedColumnsDivideAsDecimals)
{
    db().exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[工资1],[工资2]) values ('A','2024-01','1',5,2)"_s);
    // 5 and 2 go in as whole numbers. If the columns kept them as integers the database would
    // divide to 2; 2.5 shows that they are held as decimals.
    db().exec(u"update [工资管理] set [工资3]=[工资1]/[工资2]"_s);
    EXPECT_DOUBLE_EQ(db().scalar(u"select [工资3] from [工资管理]"_s).toDouble(), 2.5);
    EXPECT_FALSE(db().scalar(u"select [锁定] from [工资管理]"_s).toBool());
    EXPECT_DOUBLE_EQ(db().scalar(u"select [工资60] from [工资管理]"_s).toDouble(), 0.0);
}

// These counts are exact, so adding or removing a seed row in one of these tables means changing
// the number here.
TEST_P(SchemaTables, SeedDictionariesAndCategoryTables)
{
    EXPECT_EQ(db().scalar(u"select count(*) from [政治面貌]"_s).toInt(), 5);
    EXPECT_EQ(db().scalar(u"select count(*) from [在职类别] where [在职类别]='在职'"_s).toInt(), 1);
    EXPECT_EQ(db().scalar(u"select count(*) from [合同状态]"_s).toInt(), 3);
    EXPECT_EQ(db().scalar(u"select count(*) from [奖惩类型]"_s).toInt(), 2);
    EXPECT_EQ(db().scalar(u"select count(*) from [统计分析流动公式]"_s).toInt(), 2);
    EXPECT_DOUBLE_EQ(db().scalar(u"select [起征额] from [系统信息]"_s).toDouble(), 5000.0);
}

} // namespace
