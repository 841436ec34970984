#pragma once

#include "recordmodule.h"

#include <QObject>

#include <memory>
#include <vector>

class DataGrid;
class ElidedLabel;
class QWidget;
class RecordEditForm;
class RecordListForm;

// What a list window shows of its current row under the grid: the detail
// (RecordModule::detail: a strip with its label and buttons, a grid of the
// detail rows, their own edit window) or the read-only detail pages
// (RecordModule::detailPages, "PageControl2"). Both follow the current row.
class ListDetail : public QObject {
    Q_OBJECT
public:
    explicit ListDetail(RecordListForm &list);
    ~ListDetail() override;

    // The panel under the grid.
    QWidget *widget() const { return m_widget; }
    // The detail's edit window, made once the list's own edit windows are.
    void buildEditForm();

    // The detail rows, grid and edit window (null without a detail).
    RecordSet *rows() const { return m_rows.get(); }
    DataGrid *grid() const { return m_grid; }
    RecordEditForm *editForm() const { return m_edit; }
    // The rows of a detail page (null without that page).
    RecordSet *pageRows(int page) const;

    // The detail's actions: after the list's guard, a new row or the current
    // one in the detail's edit window, or the current one deleted after the
    // question.
    void add();
    void edit();
    void remove();
    // The detail's buttons belong to the manage mode.
    void setManageMode(bool manage);

    // Inside a detail row's write: the module's guard read again from the
    // current row as stored, refusing (RowRefused) when another workstation
    // changed it since. Empty without a guard.
    AfterWrite guard() const;

private:
    QWidget *buildDetail();
    QWidget *buildPages();
    // The detail follows the current row (see DetailSpec).
    void follow();
    void followPages();
    bool hasCurrentRow() const;

    RecordListForm &m_list;
    const RecordModule &m_module;
    QWidget *m_widget = nullptr;
    std::unique_ptr<RecordSet> m_rows;
    std::vector<std::unique_ptr<RecordSet>> m_pageRows;
    ElidedLabel *m_label = nullptr;
    QWidget *m_bar = nullptr;
    DataGrid *m_grid = nullptr;
    RecordEditForm *m_edit = nullptr;
};
