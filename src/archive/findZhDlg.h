#pragma once

// The combined query builder TfrmFindZh (caption "综合查询"): the display
// columns chosen table by table on the first page, the conditions on the
// second, "确定查询" running the parameterised select in the result window
// TfrmZhfind, and saved queries through 保存条件 / 打开条件. Every showing
// starts cleared.

#include "combinedquery.h"

#include "platform/db/recordset.h"

#include <QDialog>

#include <functional>
#include <optional>

class DataGrid;
class QComboBox;
class QLabel;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TfrmZhfind;
class TfrmZhtj;
class WindowRegistry;
struct ShellContext;

class TfrmFindZh : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFindZh(ShellContext &ctx, QWidget *parent = nullptr);
    ~TfrmFindZh() override;

    // The department picker for a 所属部门 value: the accepted path, nullopt
    // when cancelled. Wired at registration; unset behaves as a cancel.
    std::function<std::optional<QString>()> pickDepartment;

    // The result dataset the result window shows.
    RecordSet &ADOQuery3() { return m_result; }
    // The condition rows as the list shows them.
    const QList<combined::Condition> &conditions() const { return m_conditions; }
    // The text of the last run or save.
    const QString &queryText() const { return m_text; }

public Q_SLOTS:
    // 清空条件, also run at every showing.
    void clearAll();
    // 确定查询.
    void runQuery();
    // 保存条件 and 打开条件.
    void saveCondition();
    void openCondition();
    // A table chosen on page 1.
    void ComboBox1Change();
    // >>, <, <<, 全选, 全否, 反选.
    void addColumns();
    void removeColumn();
    void removeAllColumns();
    void checkAllColumns();
    void uncheckAllColumns();
    void invertColumnChecks();
    // A table chosen on page 2.
    void ComboBox2Change();
    // A click in the column list of page 2.
    void chooseConditionColumn();
    // ＋ and －.
    void addCondition();
    void deleteCondition();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildColumnsPage();
    QWidget *buildConditionsPage();
    void pageChanged(int index);
    void fillColumns(QTreeWidget *list, const QString &table);
    void rereadGrid();
    void refreshConditionList();
    // Runs `text` with `values` and shows the result window; false when the
    // database refused it (the message shown).
    bool runAndShow(const QString &text, const QVariantList &values, bool readOnly);
    // The query of the condition rows (rewriting their sql column), or
    // nullopt after saying why there is none.
    std::optional<combined::BuiltQuery> buildFromConditions();
    combined::DisplayColumns displayColumns();
    void refuse(const QString &text, QWidget *focus = nullptr);

    ShellContext &m_ctx;
    RecordSet m_display;
    RecordSet m_result;
    QList<combined::Condition> m_conditions;
    QString m_text;
    bool m_leavingPage = false;

    QTabWidget *m_pages = nullptr;
    QComboBox *m_table1 = nullptr;
    QTreeWidget *m_columns1 = nullptr;
    DataGrid *m_grid = nullptr;
    QComboBox *m_table2 = nullptr;
    QTreeWidget *m_columns2 = nullptr;
    QLabel *m_column = nullptr;
    QComboBox *m_operator = nullptr;
    QComboBox *m_value = nullptr;
    QComboBox *m_logic = nullptr;
    QTreeWidget *m_rows = nullptr;
};

// Registers "TfrmFindZh" and its result window "TfrmZhfind".
void registerCombinedQuery(WindowRegistry &windows);
