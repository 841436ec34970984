#pragma once

#include "recordmodule.h"
#include "recordservices.h"

#include "platform/db/recordset.h"

#include <QDialog>

#include <memory>

class DataGrid;
class ListDetail;
class ListPicture;
class ListToolbars;
class ListTrees;
class MonthlySheetPart;
class RecordEditForm;
struct ShellContext;

// The list window every record module is shown in: a grid of the module's
// rows within the operator's scope, a department tree and a category tree
// that filter it, and the full toolbar (manage mode) or the reduced one
// (query and report modes). Its trees are read before it is shown.
//
// The window keeps the grid, the record set, the modes, the standard actions
// and the guard; the rest is built in parts, each only when the module
// describes it:
//   - ListToolbars (listtoolbars.h): the bars, their menus and the grid menu,
//     and what only they run: print, design, export and import;
//   - ListTrees (listtrees.h): the department and category trees, the
//     whole-company variant, the module's own tree and its filter;
//   - ListPicture (listpicture.h): the current row's picture under the trees;
//   - ListDetail (listdetail.h): the rows of the current row under the grid,
//     their buttons and edit window, and the read-only detail pages;
//   - MonthlySheetPart (monthlysheetpart.h): the month combo, the item
//     columns, the lock and the month-wide runs of a monthly sheet.
class RecordListForm : public QDialog, public ListWindow, public LoadedWindow {
    Q_OBJECT
public:
    RecordListForm(ShellContext &ctx, RecordModule module, const QString &name, QWidget *parent = nullptr);
    ~RecordListForm() override;

    const RecordModule &module() const { return m_module; }
    ShellContext &context() const { return m_ctx; }
    RecordSet &recordSet() { return m_rs; }
    DataGrid *grid() const { return m_grid; }
    RecordEditForm *editForm() const { return m_edit; }
    // The window 修改 opens (RecordModule::modifyEdit), else the edit window.
    RecordEditForm *modifyForm() const { return m_modifyEdit ? m_modifyEdit : m_edit; }
    bool isManageMode() const;

    // The parts; those a module may leave out are null then.
    ListToolbars &toolbars() const { return *m_toolbars; }
    ListTrees &trees() const { return *m_trees; }
    ListPicture *picture() const { return m_picture.get(); }
    ListDetail *detail() const { return m_detail.get(); }
    MonthlySheetPart *sheet() const { return m_sheet.get(); }

    // Closes the list and opens it again on `statement`.
    void reopen(const ListStatement &statement);
    // What a failed reading of the list says: "读取【考勤档案管理】失败，列表是空的。"
    QString readFailure() const;
    // The module's guard over the current row; a refusal is said and gives false.
    bool passesGuard();

    // ListWindow
    void setListMode(ListMode mode) override;
    void openList(const QString &sql) override;
    void setListCaption(const QString &caption) override;
    std::optional<QString> askQuery(const QString &title) override;
    void showModal() override;
    // Shows the list as showModal does, in front of `opener`, the window it
    // is opened from (a month window opening its sheet): the list stands
    // over that window for as long as it is open.
    void showModalOver(QWidget *opener);
    // The trees (and a sheet's item columns and months); throws DbError.
    void loadWindowData() override;

public Q_SLOTS:
    void addRecord();
    // Adding without a row: the picked employees, then the edit window over
    // them captioned addEditCaption; the module's own save writes.
    void addForPicked();
    void editRecord();
    void batchEdit();
    void deleteOne();
    void deleteMarked();
    void elseQuery();
    void easyQuery();
    void showAllRows();

    // Closing stores a row edited in place (the one-toolbar variant, a sheet).
    // A refused row is said; the one-toolbar variant then drops it, a sheet
    // asks first and stays open when the operator keeps the row.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The grid with what stands beside and under it: the sheet's month
    // panel, the detail or the detail pages.
    QLayout *buildGridArea();
    // The row edited in place stored as the window closes; false when a
    // refused row keeps the window open.
    bool storeRowOnClose();

    ShellContext &m_ctx;
    RecordModule m_module;
    RecordSet m_rs;
    DataGrid *m_grid = nullptr;
    std::unique_ptr<ListToolbars> m_toolbars;
    std::unique_ptr<ListTrees> m_trees;
    std::unique_ptr<ListPicture> m_picture;
    std::unique_ptr<MonthlySheetPart> m_sheet;
    std::unique_ptr<ListDetail> m_detail;
    RecordEditForm *m_edit = nullptr;
    RecordEditForm *m_modifyEdit = nullptr;
};
