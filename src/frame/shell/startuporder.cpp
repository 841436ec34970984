/*
 * Turns a table of window names into the list of steps that StartUp::run walks. An entry is a bare
 * name or a name with a splash position in brackets, and creationOrder() splits them on first use.
 * run() asks the registry for the names in this order, so a window that an earlier one has already
 * requested is found, not built again. Since the registry deletes in reverse order of creation,
 * the table also shapes the teardown.
 */
#include "startup.h"

namespace {

// The windows of the program in the order start-up creates them; "[n]" after
// a name is the splash position set once that window exists.
const char *const kOrder[] = {
    "TDataModule1", "TfrmMain", "TfrmLogin", "TfrmRenShi", "TfrmRenShiMan", "TfrmAddRenShi", "TfrmDepart",
    "TfrmAddBookType", "TfrmSetZd", "TfrmshowPic", "TfrmRenshiJm", "Tfrmfind", "TfrmGongSi", "TfrmShgx",
    "TfrmAddShgx", "TfrmSelYg", "TfrmGzJl", "TfrmAddGzjl", "TfrmXxjl", "TfrmAddXxjl", "TfrmAuto",
    "TfrmFenxiGzhb", "TfrmGongziReadElse", "TfrmfenxiGzhbUn", "TfrmFenxiJchx", "TfrmfenxibxHx",
    "TfrmFenxibxBm", "TfrmFenxiLd", "TfrmfenxiLdGs", "TfrmfenxiLizhi", "TfrmSunZp", "TfrmSetZp",
    "TfrmZhaoPinjh", "TfrmAddzpjh", "TfrmAddzhaopinDetail", "TfrmZhaopinjhSp", "TfrmAddzpjhSp",
    "TfrmZhaopinRc", "TfrmAddzpRc", "TfrmZhaopinCx", "TfrmAddzhaopinCx", "TfrmZhaopinSx", "TfrmAddzpSx",
    "TfrmRenCai", "TfrmAddeditzpSx", "TfrmzhaopinLy", "TfrmAddzpLy", "TfrmfindZp", "TfrmWupinLyGh",
    "TfrmAddwplyGh", "TfrmZcpd", "TfrmAddzcpd", "TfrmZzjgt", "TfrmZzjgtSet [10]", "TfrmJlcf", "TfrmAddjlcf",
    "TfrmInputDate", "TfrmDiaoDong", "TfrmAddDiaoDong", "TfrmLiZhi", "TfrmAddLizhi", "TfrmFuZhi",
    "TfrmSelLzyg", "TfrmAddfuzhi", "TfrmFindElse", "TfrmfindEasy", "TfrmSetNumLength", "TfrmUpdate",
    "TfrmFenxi", "TfrmFenxiGj", "TfrmSetAge", "TfrmSetGl", "TfrmSetBgl [20]", "TfrmFenxiZdy",
    "TfrmSetHtType", "TfrmHeTong", "TfrmAddht", "TfrmxqShiY", "TfrmfenxiHetong", "TfrmfenxiGjelse",
    "TfrmfenxiZdyElse", "TfrmHeTongFind", "TfrmhetongXq", "TfrmYgzz", "TfrmSetPx", "TfrmPxjh", "TfrmSunpx",
    "TfrmSundd", "TfrmSunht", "TfrmPeiXun", "TfrmAddpx", "TfrmAddpxjh", "TfrmFenxiPx [30]", "TfrmSetJctype",
    "TfrmAddjctype", "TfrmJiangCheng", "TfrmAddjc", "TfrmFenxiJcEasy", "TfrmfenxiJczdy", "TfrmSunjc",
    "TfrmSetkh", "TfrmKaohe", "TfrmAddkh", "TfrmFenxiKaohe", "TfrmSetZzType", "TfrmZhengZhao", "TfrmAddzz",
    "TfrmfenxiZhengzhao", "Tfrmsunkh", "TfrmSunzz", "TfrmFriend", "TfrmaddFriend", "TfrmJiShi [40]",
    "Tfrmhuiyi", "TfrmAddhy", "TfrmYb", "TfrmSunzs", "TfrmSunSz", "TfrmSunwh", "TfrmSunbz", "TfrmSetTiXing",
    "TfrmTixing", "TfrmManager", "TfrmRenshiFind", "TfrmIpBirdate", "TfrmInit", "TfrmEditpass", "TfrmZexit",
    "TfrmDr", "TfrmZhaoxiang", "TfrmAbout", "TfrmSetBxType", "TfrmAddBxType [50]", "TfrmSetTbType",
    "TfrmAddTbType", "TfrmBaoXian", "TfrmAddBx", "TfrmFenxiBaoxian", "TfrmSunBx", "TfrmSetKqType",
    "TfrmAddKqType", "TfrmKaoQin", "TfrmSetYgPass", "TfrmJkrizhi", "TfrmSelPrint", "TfrmKaoqinRc",
    "TfrmaddKqrc", "TfrmKaoqinMonth", "TfrmNewMonth", "TfrmkaoqinGs", "TfrmSunKq", "TfrmFindkaoqin",
    "TfrmUpdateKq [60]", "TfrmSelprintKq", "TfrmfenxiKaoqin", "TfrmSelYear", "TfrmSelYearJd", "TfrmSetJjcp",
    "TfrmSetjjGx", "TfrmSetjsgx", "TfrmSetTctype", "TfrmGzjj", "TfrmAddgzjj", "TfrmSeljjcp", "TfrmSelJjgx",
    "TfrmGzjs", "TfrmAddgzjs", "TfrmSeljsgx", "TfrmGztc", "TfrmAddgztc", "TfrmSeltctype", "TfrmSunGz",
    "TfrmSunGzSet [70]", "TfrmSunGzZt", "TfrmSungzMan", "TfrmSunGzjj", "TfrmsungzJs", "TfrmSunGzTc",
    "TfrmSetSds", "TfrmAddSds", "TfrmSetygZh", "TfrmSetGzzt", "TfrmAddGzzt", "TfrmSetGzztXm", "TfrmAddgzXm",
    "TfrmSetGzztYG", "TfrmGongzi", "TfrmGongZigs", "TfrmGongziMonth", "TfrmGongziEdit", "TfrmFindGz",
    "TfrmUpdateGz", "TfrmselPrintGz [80]", "TfrmYulan2", "TfrmGongziRead", "TfrmSetSdsQ", "TfrmInputPass",
    "TfrmGongziOpen", "TfrmFenxiGz", "TfrmfenxiGzXm", "TfrmfenxiGzGc", "TfrmfenxiGzZz", "TfrmfenxiGzElse",
    "TfrmBank", "TfrmKaoqinEdit", "TfrmSunWp", "TfrmSetWptype", "TfrmWupin", "TfrmAddWp", "TfrmFenxiWp",
    "TfrmWupinLy", "TfrmAddwply", "TfrmSelWp", "TfrmDaoRu", "TfrmDepartSet", "TfrmDepartBz", "TfrmSetZhiwu",
    "TfrmFenxiBz", "TfrmFindZh", "TfrmZhfind", "TfrmZhtj", "TfrmHistory", "TfrmHistoryFind [100]"
};

} // namespace

// Names must match the registered ones letter for letter: the registry's lookup is exact, and
// run() passes over a name it does not find without a message. TDataModule1 has to stay first,
// because run() connects to the database at that entry and the windows after it are created with
// the data module.
const QList<StartUp::Step> &StartUp::creationOrder()
{
    // Built once, on the first call; later calls return a reference to the same list.
    static const QList<Step> steps = [] {
        QList<Step> out;
        // The positions met on the way rise in tens up to 80 and end with 100 at the last entry.
        for (const char *entry : kOrder) {
            const QString text = QString::fromLatin1(entry);
            const qsizetype bracket = text.indexOf(QLatin1Char('['));
            if (bracket < 0) {
                out.append({text, -1});
                continue;
            }
            // For "TfrmZzjgtSet [10]" the bracket is at 13 and the size is 17, so 2 characters
            // from 14 give 10; trimmed() removes the space before the bracket. The closing bracket
            // must be the last character: with a space after it the text would be "10]", toInt()
            // would give 0 and run() would set no position.
            out.append({text.left(bracket).trimmed(), text.mid(bracket + 1, text.size() - bracket - 2).toInt()});
        }
        return out;
    }();
    return steps;
}
