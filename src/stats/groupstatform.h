#pragma once

#include "groupstatement.h"
#include "statform.h"

#include "platform/ui/recordsetmodel.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class MonthRangeBar;
class QComboBox;
class QHBoxLayout;
class TfrmfenxiJczdy;

// One grouping page of a grouped statistic, recognised by its caption.
struct GroupStatPage {
    QString caption;     // "按部门统计"
    QStringList columns; // the grouping columns; empty: the fields picked in TfrmfenxiJczdy
    bool count = false;  // adds 人数 after the grouping columns
};

// A member of the grouped statistics described as data: its frame, source,
// pages, its checks and the aggregated columns (itemSelect), how getGrid
// formats the result, its print title and print variant.
struct GroupStatMember {
    StatFormConfig frame;
    QString source;
    QList<GroupStatPage> pages;
    // The candidates offered by the field picker on the custom page.
    QStringList pickerFields;

    // The member's checks before the range checks; each failing check shows
    // its message and focuses its control. False stops the run.
    std::function<bool()> checks;
    // After the range checks: the condition on the source rows and the
    // aggregated columns; none stops the run (the member said why). Throws DbError.
    struct Part {
        QString condition;
        QVariantList binds;
        QList<StatAggregate> itemSelect;
    };
    std::function<std::optional<Part>()> prepare;

    // getGrid: columns named here get neither sum nor money format; every
    // other column a sum footer, in the money format unless it is 人数 or
    // moneyFormat is off; each column then widened by extraWidth pixels.
    struct GridPolicy {
        QStringList groupingColumns = {};
        // Columns captioned so get the sum footer without the money format.
        QStringList plainColumns = {};
        bool moneyFormat = true;
        int extraWidth = 0;
    } grid;

    // A member without grouping pages: the statement of a run over the
    // range in place of the page's GROUP BY; none stops the run (the member
    // said why). Throws DbError.
    std::function<std::optional<GroupStatement>(const QString &fromMonth, const QString &toMonth)> statement;
    // The grid's columns for a shown result, in place of the policy above.
    std::function<QList<GridColumn>(const GroupStatement &)> columns;
    // A bar chart beside the grid with this title; empty: none.
    QString sideChart;
    // After a run showed its rows (the side chart's bars).
    std::function<void(const RecordSet &rows, StatChart *chart)> afterRun;

    // A click on a column title sorts the shown rows (DataGrid::clickTitle).
    bool titleSort = true;

    // The print title of a run over fromMonth..toMonth, fixed when it runs.
    std::function<QString(const QString &fromMonth, const QString &toMonth)> title;
    enum class Print {
        GridPrinter, // the grid printer into the reduced preview TfrmYulan2
        ReportGrid,  // the report print grid in the look of printed lists
    } print = Print::GridPrinter;
    // 打印报表 prints the empty grid under the title of the last range even
    // before a run; otherwise it does nothing without a result.
    bool printWithoutResult = false;

    // Opened maximised; otherwise at the frame's size, centred.
    bool maximised = true;

    // At every showing, after the range was preset and the result closed.
    std::function<void()> onShow;
};

// The grouped statistics: the month range, one page per grouping, the
// read-only grid over the result with its footer, find dialog and title
// sort, the print and the exports. A run (开始统计 or a page change) checks
// the member's inputs and the range, builds one GROUP BY with bound values
// and shows it; a refused run keeps the previous result.
class GroupStatForm : public StatForm {
    Q_OBJECT
public:
    GroupStatForm(ShellContext &ctx, GroupStatMember member, QWidget *parent = nullptr);
    ~GroupStatForm() override;

    MonthRangeBar *range() const { return m_range; }
    QTabWidget *PageControl1() const { return chartPages(); }
    // The result of the last run; nullptr before one or after it was closed.
    RecordSet *result() const { return m_result.get(); }
    // The range and the title of the shown result.
    QString fromMonth() const { return m_fromMonth; }
    QString toMonth() const { return m_toMonth; }
    QString printTitle() const { return m_title; }
    // The statement of the page in force as the last run built it.
    const GroupStatement &lastStatement() const { return m_statement; }
    // The bar chart beside the grid (Chart1), nullptr without one.
    StatChart *sideChart() const { return m_sideChart; }

public Q_SLOTS:
    // 开始统计 and the page change: runs the page in force.
    void runStat();
    // 打印报表: the member's print; nothing without a result.
    void printStatGrid();
    // Empties the grid (a new set choice).
    void closeResult();

protected:
    void showEvent(QShowEvent *event) override;
    // The row above the range where the member puts its own controls.
    QHBoxLayout *controlRow() const { return m_controls; }
    TfrmfenxiJczdy *fieldPicker();
    // The checked range of the run in progress (for the member's prepare).
    std::pair<QString, QString> runningRange() const { return {m_runFrom, m_runTo}; }
    // Replaces the source, the grouping pages and the picker's candidates
    // (a member whose pages follow the source it opens on); runs nothing.
    void setPages(const QString &source, const QList<GroupStatPage> &pages, const QStringList &pickerFields);

private:
    // Runs the statement; on success the grid shows its rows and true.
    bool showResult(const GroupStatement &statement);
    // A run of the member's own statement.
    void runOwnStatement(const QString &from, const QString &to);
    void getGrid(const GroupStatement &statement);
    // The grid beside the member's chart given the width of its columns.
    void fitGridBesideChart();

    GroupStatMember m_member;
    MonthRangeBar *m_range;
    QHBoxLayout *m_controls;
    std::unique_ptr<RecordSet> m_result;
    TfrmfenxiJczdy *m_ownPicker = nullptr;
    StatChart *m_sideChart = nullptr;
    GroupStatement m_statement;
    QString m_fromMonth;
    QString m_toMonth;
    QString m_title;
    QString m_runFrom;
    QString m_runTo;
};

// A member's check refusing a run: the message (caption 提示, exclamation
// icon), then the focus on the box to mend.
void refuseStatRun(const QString &text, QWidget *focus);
// The lists a run needs a choice in, in order: the first without one is
// refused with its message (refuseStatRun) and the result is false.
bool choicesMade(std::initializer_list<std::pair<QComboBox *, QString>> choices);
