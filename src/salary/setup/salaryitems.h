#pragma once

#include "frame/records/codeitemdialog.h"
#include "platform/db/recordset.h"

#include <QDialog>

class DataGrid;
class Db;
class QLabel;
struct ShellContext;

// The 系统接口 values an item may take, in the order the item dialog offers
// them: the fixed sources, the insurance types of [保险类型] in the order they
// were entered, the income tax and the day counts. Throws DbError.
QStringList salaryInterfaces(Db &db);

// The item names of `set` in 序号 order. Throws DbError.
QStringList salaryItemNames(Db &db, const QString &set);

// Deletes the item `id` and its formulas in one transaction; the values of
// its column in [工资管理] stay. Throws DbError; then nothing is deleted.
void deleteSalaryItem(Db &db, qint64 id);

// The item dialog TfrmAddgzXm over a row of [工资帐套项目]: 序号 (at most 60,
// not used twice in the set), 工资项目 (not used twice in the set), the set
// read-only, 小数位数, 系统接口, 显示宽度 and 是否显示, the hidden 所得税接口;
// its continue variant starts the next row through setAppendRow.
CodeItemDialogSpec salaryItemDialogSpec();

// The salary items window TfrmSetGzztXm ("设置工资帐套项目"): the sets, the
// current set's items in 序号 order, the current item's formulas. Items are
// added and changed in TfrmAddgzXm; the formulas are written in the formula
// editor.
class SalaryItemsWindow : public QDialog {
    Q_OBJECT
public:
    explicit SalaryItemsWindow(ShellContext &ctx, QWidget *parent = nullptr);
    ~SalaryItemsWindow() override;

    RecordSet &sets() { return m_sets; }
    RecordSet &items() { return m_items; }
    RecordSet &formulas() { return m_formulas; }
    DataGrid *setGrid() const { return m_setGrid; }
    DataGrid *itemGrid() const { return m_itemGrid; }
    DataGrid *formulaGrid() const { return m_formulaGrid; }
    CodeItemDialog *itemDialog() const { return m_dialog; }

public Q_SLOTS:
    void addItem();
    void editItem();
    void deleteItem();
    void addFormula();
    void editFormula();
    void deleteFormula();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Puts a new or the current formula row into the formula editor.
    void openFormulaEditor(const QString &what, bool adding);
    // The current set's items, or none without a set.
    void loadItems();
    // The current item's formulas, or none without an item.
    void loadFormulas();
    // A new item row with the defaults and the current set.
    void appendItem();
    // False, with "请先建立工资帐套！", when there is no set.
    bool haveSet() const;
    bool haveItem() const;
    void showItemDialog(const QString &caption);

    ShellContext &m_ctx;
    RecordSet m_sets;
    RecordSet m_items;
    RecordSet m_formulas;
    DataGrid *m_setGrid;
    DataGrid *m_itemGrid;
    DataGrid *m_formulaGrid;
    QLabel *m_setLabel;
    QLabel *m_itemLabel;
    CodeItemDialog *m_dialog;
};
