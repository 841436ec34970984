#pragma once

#include "establishment.h"
#include "statform.h"

class DataGrid;
class QComboBox;
class QLabel;
class QMenu;
class QToolButton;

// 部门编制分析: per department row its establishment headcount against its
// employees, split by sex, with the number over and under establishment,
// into the operator's rows of [编制分析]. The current row is shown beside the
// charts: its four figures as bars and pie, its establishment per position
// and its employees per 职务.
class TfrmFenxiBz : public StatForm {
    Q_OBJECT
public:
    explicit TfrmFenxiBz(ShellContext &ctx, QWidget *parent = nullptr);
    ~TfrmFenxiBz() override;

    QComboBox *analysisType() const { return m_type; }
    DataGrid *positionGrid() const { return m_positionGrid; }
    DataGrid *actualGrid() const { return m_actualGrid; }
    // The caption of Panel4, "【<path>】" of the current row.
    QString panelCaption() const;

public Q_SLOTS:
    // Chooses 一级部门.
    void FormShow();
    // 开始统计: the department rows of the chosen type, then getData.
    void runStat();
    // Fills the operator's rows of [部门名] (getDep of the chosen type) and
    // of [编制分析]; a database error is shown and the previous rows stay.
    void getData();
    // The side view of the current row.
    void DataSource1DataChange();
    // 打印编制人数 / 打印实际人数: the small grid under Panel4's caption.
    void printPositions();
    void printActual();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildSidePanel();
    void clearSideView();

    QComboBox *m_type = nullptr;
    QLabel *m_panel = nullptr;
    QToolButton *m_printButton = nullptr;
    QMenu *m_printMenu = nullptr;
    RecordSet m_positions;
    RecordSet m_actual;
    DataGrid *m_positionGrid = nullptr;
    DataGrid *m_actualGrid = nullptr;
    bool m_expand = false;
};
