/*
 * Ties each right column to the operator flag it sets, its turn in the login's reading and its
 * check box, all in one constant table handed out in two orders. rightColumns gives the rows as
 * they are written below, while rightsInLoadOrder gives pointers to the same rows arranged by load
 * number, without the five that have no flag. Both return views of storage that lasts for the
 * whole run, so callers can hold on to them and no row is copied.
 */
#include "rightcolumns.h"

#include <algorithm>
#include <array>

namespace {

using S = OperatorState;

// column, flag, load order, check box, caption, row, col
constexpr std::array<RightColumn, 57> kColumns{{
    {"系统设置", &S::rightSysSet, 1, "DBCheckBox1", nullptr, 1, 1},
    {"办公助手", &S::rightBgzs, 2, "DBCheckBox2", nullptr, 13, 2},
    {"人事录入", nullptr, 0, nullptr, nullptr, 0, 0},
    {"人事管理", &S::rightRsMan, 4, "DBCheckBox3", nullptr, 1, 3},
    {"人事查询", &S::rightRsFind, 5, "DBCheckBox4", nullptr, 1, 4},
    {"调动管理", &S::rightDdMan, 6, "DBCheckBox5", nullptr, 2, 1},
    {"调动查询", &S::rightDdFind, 7, "DBCheckBox6", nullptr, 2, 2},
    {"离职管理", &S::rightLzMan, 8, "DBCheckBox7", nullptr, 2, 3},
    {"离职查询", &S::rightLzFind, 9, "DBCheckBox8", nullptr, 2, 4},
    {"复职管理", &S::rightFzMan, 10, "DBCheckBox9", nullptr, 3, 1},
    {"复职查询", &S::rightFzFind, 11, "DBCheckBox10", nullptr, 3, 2},
    {"合同管理", &S::rightHtMan, 12, "DBCheckBox11", nullptr, 4, 1},
    {"合同查询", &S::rightHtFind, 13, "DBCheckBox12", nullptr, 4, 2},
    {"培训管理", &S::rightPxMan, 14, "DBCheckBox13", nullptr, 4, 3},
    {"培训查询", &S::rightPxFind, 15, "DBCheckBox14", nullptr, 4, 4},
    {"奖惩管理", &S::rightJcMan, 16, "DBCheckBox15", nullptr, 5, 1},
    {"奖惩查询", &S::rightJcFind, 17, "DBCheckBox16", nullptr, 5, 2},
    {"考核管理", &S::rightKhMan, 18, "DBCheckBox17", nullptr, 7, 1},
    {"考核查询", &S::rightKhFind, 19, "DBCheckBox18", nullptr, 7, 2},
    {"证照管理", &S::rightZzMan, 20, "DBCheckBox19", nullptr, 5, 3},
    {"证照查询", &S::rightZzFind, 21, "DBCheckBox31", nullptr, 5, 4},
    {"保险管理", &S::rightBxMan, 22, "DBCheckBox21", nullptr, 3, 3},
    {"保险查询", &S::rightBxFind, 23, "DBCheckBox22", nullptr, 3, 4},
    {"福利管理", nullptr, 0, nullptr, nullptr, 0, 0},
    {"福利查询", nullptr, 0, nullptr, nullptr, 0, 0},
    {"招聘管理", nullptr, 0, nullptr, nullptr, 0, 0},
    {"招聘查询", nullptr, 0, nullptr, nullptr, 0, 0},
    {"考勤管理", &S::rightKqMan, 24, "DBCheckBox24", nullptr, 8, 2},
    {"考勤查询", &S::rightKqFind, 25, "DBCheckBox25", nullptr, 8, 4},
    {"工资管理", &S::rightGzMan, 26, "DBCheckBox26", nullptr, 9, 3},
    {"工资查询", &S::rightGzFind, 27, "DBCheckBox27", nullptr, 9, 4},
    {"添加员工", &S::rightAddYg, 3, "DBCheckBox23", "添加人员", 1, 2},
    {"物品管理", &S::rightWpMan, 28, "DBCheckBox28", nullptr, 6, 1},
    {"物品查询", &S::rightWpFind, 29, "DBCheckBox29", nullptr, 6, 2},
    {"历史记录", &S::rightHistory, 30, "DBCheckBox20", nullptr, 13, 3},
    {"工资设置", &S::rightGzSet, 31, "DBCheckBox32", nullptr, 9, 1},
    {"工资帐套", &S::rightGzZt, 32, "DBCheckBox33", nullptr, 9, 2},
    {"招聘设置", &S::rightZpSet, 33, "DBCheckBox34", nullptr, 10, 1},
    {"人才储备", &S::rightZpRc, 34, "DBCheckBox35", nullptr, 10, 2},
    {"招聘计划", &S::rightZpJh, 35, "DBCheckBox36", nullptr, 10, 3},
    {"计划查询", &S::rightZpJhFind, 36, "DBCheckBox37", nullptr, 10, 4},
    {"计划审批", &S::rightZpSp, 37, "DBCheckBox38", nullptr, 11, 1},
    {"审批查询", &S::rightZpSpFind, 38, "DBCheckBox39", nullptr, 11, 2},
    {"招聘初选", &S::rightZpCx, 39, "DBCheckBox40", nullptr, 11, 3},
    {"初选查询", &S::rightZpCxFind, 40, "DBCheckBox41", nullptr, 11, 4},
    {"招聘筛选", &S::rightZpSx, 41, "DBCheckBox42", nullptr, 12, 1},
    {"筛选查询", &S::rightZpSxFind, 42, "DBCheckBox43", nullptr, 12, 2},
    {"正式录用", &S::rightZpLy, 43, "DBCheckBox44", nullptr, 12, 3},
    {"录用查询", &S::rightZpLyFind, 44, "DBCheckBox45", nullptr, 12, 4},
    {"日常考勤", &S::rightKqRc, 45, "DBCheckBox30", nullptr, 8, 3},
    {"考勤设置", &S::rightKqSet, 46, "DBCheckBox46", nullptr, 8, 1},
    {"物品领用", &S::rightWpLy, 47, "DBCheckBox47", nullptr, 6, 3},
    {"领用查询", &S::rightWpLyFind, 48, "DBCheckBox48", nullptr, 6, 4},
    {"物品归还", &S::rightWpGh, 49, "DBCheckBox49", nullptr, 7, 3},
    {"归还查询", &S::rightWpGhFind, 50, "DBCheckBox50", nullptr, 7, 4},
    {"职称评定", &S::rightZcpd, 51, "DBCheckBox51", nullptr, 13, 1},
    {"打印导出", &S::rightPrint, 52, "DBCheckBox52", nullptr, 13, 4},
}};

// Must equal the highest load order in the table: 57 rows less the five with load order 0 (人事录入,
// 福利管理, 福利查询, 招聘管理, 招聘查询) makes 52. A further right that the login reads takes number 53 and
// raises both this count and the table's size.
constexpr int kLoadedCount = 52;

// Puts each row straight into slot loadOrder - 1 without comparing rows, so the numbers must run
// from 1 to 52 with no gap or repeat. A gap would leave a null pointer for the caller, a repeat
// would overwrite the earlier row, and 53 would write past the array. 添加员工 stands 32nd in the
// table but has load order 3, so it lands in slot 2, between 办公助手 and 人事管理.
std::array<const RightColumn *, kLoadedCount> sortedByLoadOrder()
{
    std::array<const RightColumn *, kLoadedCount> out{};
    for (const RightColumn &c : kColumns) {
        // Load order 0 has no slot: 0 - 1 would turn into a huge index once cast to size_t.
        if (c.loadOrder > 0)
            out[static_cast<size_t>(c.loadOrder - 1)] = &c;
    }
    return out;
}

} // namespace

std::span<const RightColumn> rightColumns()
{
    return kColumns;
}

std::span<const RightColumn *const> rightsInLoadOrder()
{
    // Built on the first call and kept, because the returned span only points at this array; a
    // plain local would be gone before the caller read it.
    static const auto ordered = sortedByLoadOrder();
    return ordered;
}
