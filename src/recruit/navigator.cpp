/*
 * Builds the recruitment page and registers it together with the windows behind it. The five
 * recruitment steps are rows of one table; stepEntries turns each row into a management, a report
 * and a query entry in that step's column. The settings and talent entries stand above them in
 * grid row 0 and are written out by hand. An entry refers to its window only by name, so the name
 * in the table has to be the one the window is registered under.
 */
#include "navigator.h"

#include "frame/shell/navigatorpanel.h"
#include "recruit/approval.h"
#include "recruit/hiring.h"
#include "recruit/plans.h"
#include "recruit/screening.h"
#include "recruit/selection.h"
#include "recruit/talents.h"

using namespace Qt::StringLiterals;

namespace {

// The entry at its place in the page's grid, listing the rows of `sql`
// (recruitment lists carry no department scope).
ModuleEntry placed(ModuleEntry e, int row, int column, const QString &sql = {})
{
    // Assigned even when `sql` is left out, so an entry placed without rows ends up with an empty
    // statement whatever its maker put there.
    e.sql = sql;
    return placedAt(std::move(e), row, column);
}

// One step of a recruitment in its column of the page: the management
// entry on top, the report entry below it and the query entry at the bottom.
struct StepEntries {
    // The table in registerRecruitPages fills these members by position. Most neighbours share the
    // type const char *, so swapping two of them still compiles and merely shows the wrong text.
    int column;
    const char *window;
    const char *table;
    // Pasted unescaped after "order by", so it may name several columns and directions, as in
    // "初选日期 desc,初选结果", and must stay a literal.
    const char *order;
    // Management: picture, caption, right, history, window caption.
    const char *image;
    const char *caption;
    RightFlag right;
    const char *history;
    const char *listCaption;
    // Report and query: their right, pictures, captions, window captions
    // and the query dialog's title.
    RightFlag findRight;
    const char *reportImage;
    const char *reportCaption;
    const char *reportListCaption;
    const char *queryImage;
    const char *queryCaption;
    const char *queryListCaption;
    const char *queryTitle;
};

QList<ModuleEntry> stepEntries(const StepEntries &s)
{
    const QString table = QString::fromUtf8(s.table);
    const QString window = QString::fromUtf8(s.window);
    // For the approval step this gives: select * from [招聘计划] order by [计划状态],[计划编号].
    const QString rows = u"select * from [%1] order by %2"_s.arg(table, QString::fromUtf8(s.order));
    // Management and report list the same rows in grid rows 1 and 2; the query entry in row 3 gets
    // no statement.
    return {placed(manageEntry(QString::fromUtf8(s.image), QString::fromUtf8(s.caption), {s.right}, QString::fromUtf8(s.history), window,
                               table, {}, QString::fromUtf8(s.listCaption)),
                   1, s.column, rows),
            placed(reportEntry(QString::fromUtf8(s.reportImage), QString::fromUtf8(s.reportCaption), {s.findRight}, window, table, {},
                               QString::fromUtf8(s.reportListCaption)),
                   2, s.column, rows),
            placed(queryEntry(QString::fromUtf8(s.queryImage), QString::fromUtf8(s.queryCaption), {s.findRight}, window, table,
                              QString::fromUtf8(s.queryTitle), QString::fromUtf8(s.queryListCaption)),
                   3, s.column)};
}

} // namespace

void registerRecruitPages(WindowRegistry &windows)
{
    using O = OperatorState;
    // The first two steps work on the same table, 招聘计划, but differ in window, order and rights.
    const QList<StepEntries> steps = {
        {0, "TfrmZhaoPinjh", "招聘计划", "[计划编号]", "Image10", "招聘计划", &O::rightZpJh, "进入【招聘计划】", "招聘计划管理",
         &O::rightZpJhFind, "Image6", "招聘计划报表", "招聘计划报表", "Image5", "招聘计划查询", "招聘计划查询",
         "招聘计划_高级查询"},
        {1, "TfrmZhaopinjhSp", "招聘计划", "[计划状态],[计划编号]", "Image9", "计划审批", &O::rightZpSp,
         "进入【招聘计划审批】", "招聘计划审批", &O::rightZpSpFind, "Image13", "计划审批报表", "招聘计划审批报表", "Image18",
         "计划审批查询", "招聘计划审批查询", "招聘计划审批_高级查询"},
        {2, "TfrmZhaopinCx", "招聘初选", "初选日期 desc,初选结果", "Image3", "开始招聘", &O::rightZpCx, "进入【招聘初选】",
         "开始招聘-招聘初选", &O::rightZpCxFind, "Image14", "招聘初选报表", "招聘初选报表", "Image19", "招聘初选查询",
         "招聘初选查询", "招聘初选_高级查询"},
        {3, "TfrmZhaopinSx", "招聘筛选", "筛选日期 desc,筛选结果", "Image8", "招聘筛选", &O::rightZpSx, "进入【招聘筛选】",
         "招聘筛选", &O::rightZpSxFind, "Image15", "招聘筛选报表", "招聘筛选报表", "Image20", "招聘筛选查询", "招聘筛选查询",
         "招聘筛选_高级查询"},
        {4, "TfrmzhaopinLy", "招聘录用", "录用日期 desc,招聘计划", "Image12", "正式录用", &O::rightZpLy, "进入【招聘录用】",
         "招聘录用", &O::rightZpLyFind, "Image22", "正式录用报表", "招聘录用报表", "Image21", "正式录用查询", "招聘录用查询",
         "招聘录用_高级查询"},
    };
    PageSpec p{u"TfrmSunZp"_s, u"招聘管理"_s, {}};
    p.entries << placed(windowEntry(u"Image1"_s, u"招聘设置"_s, {&O::rightZpSet}, u"进入【招聘设置】"_s, u"TfrmSetZp"_s), 0, 0)
              << placed(manageEntry(u"Image7"_s, u"人才储备"_s, {&O::rightZpRc}, u"进入【人才储备】"_s, u"TfrmZhaopinRc"_s,
                                    u"人才储备"_s, {}, u"人才储备"_s),
                        0, 1, u"select * from [人才储备] order by [id]"_s);
    // Adds three entries a step: with the two above, 2 + 5 * 3 = 17 on the page.
    for (const StepEntries &s : steps)
        p.entries << stepEntries(s);
    registerPage(windows, p);
    registerRecruitPlans(windows);
    registerPlanApproval(windows);
    registerTalentPool(windows);
    registerRecruitSelection(windows);
    registerRecruitScreening(windows);
    registerRecruitHiring(windows);
}
