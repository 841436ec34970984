#pragma once

#include "modulestats.h"
#include "statform.h"

#include <memory>
#include <optional>

// The field statistics window: the analysis tree ("简单统计分析" with one item
// per column, "高级统计分析" with the member's combinations of columns, the
// columns picked under "用户自定义搭配" and the cross-tab items,
// "用户自定义高级分类统计"), the grid over the grouping query itself (no
// scratch rows), the charts of the count or the measure (by default bar, pie
// and line of the count), the template or grid print and the exports. Each
// window is a member description; the tree is rebuilt at every showing and
// the grid keeps the last result.
class FieldStatForm : public StatForm {
    Q_OBJECT
public:
    FieldStatForm(ShellContext &ctx, FieldStatMember member, QWidget *parent = nullptr);
    ~FieldStatForm() override;

    const FieldStatMember &member() const { return m_member; }
    // The rows of the last run, as the grid shows them.
    const FieldStatResult &lastResult() const { return m_result; }

public Q_SLOTS:
    // Clears the charts, shows the first chart page and rebuilds the tree.
    virtual void FormShow();
    // A root does nothing; a simple item runs its statistic; a combination
    // runs its columns; 用户自定义搭配 runs the picked columns; a cross-tab
    // item opens the module cross-tab; the picker item opens the picker.
    void showStat(QTreeWidgetItem *item);
    // The simple statistic of one tree item. A database error is shown with
    // the database's message; grid and charts stay as they were.
    void getData(const QString &item);
    // The statistic grouped by `fields` in order, charted by the values of
    // `label` (getJcData); errors as getData.
    void getGroupData(const QStringList &fields, const QString &label);

protected:
    void showEvent(QShowEvent *event) override;
    // The items under the simple root and the column an item names.
    virtual QStringList simpleItems();
    virtual QString columnOf(const QString &item);
    // The range of a member that limits a date column (invalid dates for
    // none); nullopt, once said, when the range's boxes hold no dates.
    virtual std::optional<std::pair<QDate, QDate>> range() { return std::pair<QDate, QDate>(); }
    void buildTree();

private:
    // Runs one grouping; column 0 is titled `title` when it is the only one.
    void run(const QStringList &columns, const QString &label, const QString &title);
    void openCrossTab(const QString &item);
    void openPicker();
    void pickCombination();
    void setColumns(const QString &field, const QString &title);
    void setColumns(const QStringList &fields, const QString &title);

    FieldStatMember m_member;
    FieldStatResult m_result;
    // The rows the grid shows after a run.
    std::unique_ptr<RecordSet> m_shown;
};

// The statistics window of an affairs module, by its window name.
FieldStatForm *newModuleStatForm(ShellContext &ctx, const QString &window);
