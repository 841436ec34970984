#pragma once

#include "platform/db/recordset.h"

#include <QDialog>

class DataGrid;
class QLabel;
class QMenu;
struct ShellContext;

// The set members window TfrmSetGzztYG (caption "设置工资帐套人员",
// maximised): the sets (DBGridEh1, footer the count), the current set's name
// (Label1) and its members in 员工编号 order (DBGridEh2: 序号, 工资帐套 "合计",
// 员工编号 the count, 员工姓名, 所属部门; read-only, striped, several rows
// markable). Toolbar: SpeedButton1 添加人员 (the employee picker; employees
// already in the set by number and name are skipped without a word),
// SpeedButton2 移去人员, SpeedButton3 批量删除, SpeedButton4 导入数据,
// SpeedButton5 报表打印 (a menu: 打印帐套人员报表, 设计帐套人员报表 on
// report/gzztYg.json), SpeedButton6 导出数据 (the export menu), SpeedButton7
// 关闭窗口. Removing a member leaves their salary rows.
class TfrmSetGzztYG : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetGzztYG(ShellContext &ctx, QWidget *parent = nullptr);

    RecordSet &sets() { return m_sets; }
    RecordSet &members() { return m_members; }
    DataGrid *setGrid() const { return m_setGrid; }
    DataGrid *memberGrid() const { return m_memberGrid; }
    QMenu *printMenu() const { return m_printMenu; }

public Q_SLOTS:
    void addMembers();
    void removeMember();
    void removeMarked();
    void importMembers();
    void printMembers();
    void designMembers();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The current set's members; none without a set.
    void loadMembers();
    // False, with "请先建立工资帐套！", when there is no set.
    bool haveSet() const;

    ShellContext &m_ctx;
    RecordSet m_sets;
    RecordSet m_members;
    DataGrid *m_setGrid;
    DataGrid *m_memberGrid;
    QLabel *m_setLabel;
    QMenu *m_printMenu;
};
