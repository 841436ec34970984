/*
 * Holds the table of printable archive reports, the reading again of the rows before a print, and
 * the two files that keep the grid's and the print's column layouts. The layout files work as a
 * pair led by the grid file: load ignores a print file that stands alone, and save clears both
 * before writing either. Failures come back as a return value with a message or a damaged path,
 * for the caller to show.
 */
#include "archivereports.h"

#include "platform/db/recordset.h"
#include "platform/text/apppaths.h"
#include "platform/text/boundedfile.h"
#include "platform/ui/gridlayoutfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// `browser`: the browser's caption, "=" for the print caption, "" for none.
ArchiveReport report(const char *name, const char *printItem, const char *printCaption, const char *designItem,
                     const char *designCaption, const char *browser, ArchiveReport::Requery requery = ArchiveReport::Requery::None,
                     bool separatorAfter = false, const char *hint = "")
{
    const QString caption = QString::fromUtf8(printCaption);
    const QString browserCaption = qstrcmp(browser, "=") == 0 ? caption : QString::fromUtf8(browser);
    return ArchiveReport{QString::fromUtf8(name),      QString::fromUtf8(printItem),     caption,
                         QString::fromUtf8(hint),      QString::fromUtf8(designItem),    QString::fromUtf8(designCaption),
                         browserCaption,               requery,                          separatorAfter};
}

} // namespace

const QList<ArchiveReport> &archiveReports()
{
    using R = ArchiveReport::Requery;
    // Built on the first call and kept for the program's life, so references to its entries stay
    // valid.
    static const QList<ArchiveReport> reports = {
        report("dangAnKa", "N9", "打印档案卡全部（一　基本资料＋个人简介）", "MenuItem3",
               "设计档案卡全部（一　基本资料＋个人简介）", "打印档案卡（一　基本资料＋个人简介）", R::None, false,
               "打印员工基本资料+个人简介"),
        report("dangAnKaB", "N26", "打印档案卡全部（二　基本资料＋社会关系＋学习经历＋工作经历＋奖励处分）", "N27",
               "设计档案卡全部（二　基本资料＋社会关系＋学习经历＋工作经历＋奖励处分）",
               "打印档案卡（二　基本资料＋社会关系＋学习经历＋工作经历＋奖励处分）", R::All, true,
               "打印员工基本资料＋社会关系＋学习经历＋工作经历＋奖惩情况"),
        report("dangAnKaC", "N3", "打印档案卡当前（一　基本资料＋个人简介）", "N25", "设计档案卡当前（一　基本资料＋个人简介）", ""),
        report("dangAnKaBC", "N6", "打印档案卡当前（二　基本资料＋社会关系＋学习经历＋工作经历＋奖励处分）", "N38",
               "设计档案卡当前（二　基本资料＋社会关系＋学习经历＋工作经历＋奖励处分）", "", R::KeepCurrent, true),
        report("dangAnKaKong", "N29", "打印空档案卡（一　基本资料＋个人简介）", "N32", "设计空档案卡（一　基本资料＋个人简介）", "="),
        report("dangAnKaBKong", "N30", "打印空档案卡（二　基本资料＋社会关系＋学习经历＋工作经历＋奖励处分）", "N33",
               "设计空档案卡（二　基本资料＋社会关系＋学习经历＋工作经历＋奖励处分）", "=", R::None, true),
        report("jiuzhi", "N12", "打印就职单", "MenuItem5", "设计就职单", "="),
        report("shangGang", "N11", "打印工作证(上岗证)", "MenuItem6", "设计工作证(上岗证)", "=", R::None, true),
        report("txl", "N14", "打印通讯录", "MenuItem8", "设计通讯录", "="),
    };
    return reports;
}

void requeryForPrint(RecordSet &rows, bool keepCurrent)
{
    const QString key = u"编号"_s;
    // An invalid QVariant means there is no row to return to. The key must be read before the
    // refresh, which may move the current row.
    const QVariant current = keepCurrent && rows.recNo() > 0 ? rows.value(key) : QVariant();
    rows.refresh();
    if (current.isValid())
        rows.locate(key, current);
}

namespace ArchiveLayoutFiles {

QString gridFile()
{
    return AppPaths::file(u"title.txt"_s);
}

QString printFile()
{
    return AppPaths::file(u"title_db.txt"_s);
}

// Works on its own copy of print, matching columns by position. With three columns shown and five
// in print, the last two are dropped; with two in print, a default third is added and then filled
// if shown. A hidden column passes on only its visibility, so print keeps its earlier field,
// title, width and format there. Footers are not carried over.
QList<GridColumn> printLayoutFor(const QList<GridColumn> &shown, QList<GridColumn> print)
{
    print.resize(shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const GridColumn &from = shown.at(i);
        GridColumn &to = print[i];
        to.visible = from.visible;
        if (!from.visible)
            continue;
        to.field = from.field;
        to.title = from.title;
        to.width = from.width;
        to.format = from.format;
    }
    return print;
}

// No grid file gives an empty result, and a damaged one is reported without looking at the print
// file. Once the grid is read, print starts as its copy, which stays in use when the print file is
// missing or damaged.
Loaded load()
{
    Loaded out;
    if (!QFile::exists(gridFile()))
        return out;
    out.grid = loadGridColumns(gridFile());
    if (!out.grid) {
        out.damaged = gridFile();
        return out;
    }
    out.print = *out.grid;
    if (!QFile::exists(printFile()))
        return out;
    if (const auto print = loadGridColumns(printFile()))
        out.print = *print;
    else
        out.damaged = printFile();
    return out;
}

QString damagedNotice(const QString &path)
{
    // Only a size above the cap gets this message; a file exactly at the cap is reported as
    // damaged.
    if (QFileInfo(path).size() > FileCaps::settings)
        return u"表头数据格式文件【"_s + QDir::toNativeSeparators(path) + u"】大于"_s + capText(FileCaps::settings)
            + u"，不是表头数据格式，已忽略！"_s;
    return u"表头数据格式文件【"_s + QDir::toNativeSeparators(path) + u"】已损坏，未能读取！"_s;
}

namespace {

QString cannotWrite(const QString &path)
{
    return u"表头数据格式保存失败：无法写入文件【%1】！"_s.arg(path);
}

bool removeFile(const QString &path, QString *error)
{
    // A file that is already absent counts as removed, so a first save passes.
    if (!QFile::exists(path) || QFile::remove(path))
        return true;
    if (error)
        *error = u"无法删除文件【%1】！"_s.arg(path);
    return false;
}

} // namespace

bool save(const QList<GridColumn> &shown, const QList<GridColumn> &print, QString *error)
{
    // Old files go first, so a failed write cannot leave an earlier layout beside a new one. On
    // failure here the message has already been set by removeFile.
    if (!remove(error))
        return false;
    for (const auto &[path, columns] : {std::pair{gridFile(), &shown}, std::pair{printFile(), &print}}) {
        if (!saveGridColumns(path, *columns)) {
            // Never one file without the other.
            remove(nullptr);
            if (error)
                *error = cannotWrite(path);
            return false;
        }
    }
    return true;
}

bool remove(QString *error)
{
    // If the grid file cannot be deleted, the print file is left untouched and the saved pair
    // stays whole.
    return removeFile(gridFile(), error) && removeFile(printFile(), error);
}

} // namespace ArchiveLayoutFiles
