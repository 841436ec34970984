#pragma once

// The training plan window TfrmPxjh (caption "培训计划管理", 800 × 600,
// centred, no title-bar buttons), opened by the training page's entry
// 培训计划. The plans of [培训计划] are listed on the left (DBGridEh1,
// read-only); the boxes on the right edit the current plan; under them the
// participants of that plan ([培训计划人员], DBGridEh2). Every operator sees
// every plan. The plan rules themselves live in trainingplans.h.
//
// objectNames:
//   toolbar (left to right)   SpeedButton1 添加计划, SpeedButton2 修改计划,
//     SpeedButton3 删除计划, SpeedButton4 全部计划, SpeedButton5 打印培训计划,
//     SpeedButton6 打印培训人员, SpeedButton7 报表设计 (menu PopupMenu1: N1
//     设计培训计划报表, N2 设计参加培训人员名单报表), SpeedButton8 导出数据
//     (menu PopupMenu5), then SpeedButton9 保存计划, SpeedButton10 取消保存,
//     SpeedButton11 关闭窗口
//   plan boxes   DBEdit1 计划名称 [培训计划], DBEdit2 主办部门 with
//     SpeedButton12 选择部门, DBComboBox1 培训课程, DBComboBox2 培训类型,
//     DBComboBox3 培训形式, DBEdit3 培训机构, DBEdit4 培训地址, DBEdit5 授课教师,
//     DBEdit6 授课时数, DBDateTimeEditEh1 起始时间, DBDateTimeEditEh2 结束时间,
//     DBEdit7 计划费用, DBEdit8 参加人数, DBEdit9 培训对象, DBMemo1 备注信息
//   participants   GroupBox1 "参加培训人员" holding DBGridEh2 and
//     SpeedButton13 添加人员, SpeedButton14 删除人员, SpeedButton15 删除全部

#include "platform/db/recordset.h"
#include "platform/ui/gridexport.h"

#include <QDialog>
#include <QHash>

class DataGrid;
class FieldBindings;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class WindowRegistry;
struct ShellContext;

class TfrmPxjh : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    explicit TfrmPxjh(ShellContext &ctx, QWidget *parent = nullptr);
    ~TfrmPxjh() override;

    RecordSet &plans() { return m_plans; }
    RecordSet &participants() { return m_participants; }
    DataGrid *planGrid() const { return m_planGrid; }
    DataGrid *participantGrid() const { return m_participantGrid; }

public Q_SLOTS:
    // 添加计划: a new plan starting today, unless one is being typed.
    void addPlan();
    // 修改计划: the current plan edited, unless one is being typed.
    void editPlan();
    // 删除计划: the current plan and its participants, after the question.
    void deletePlan();
    // 全部计划.
    void showAllPlans();
    // 打印培训计划 / 打印培训人员 (a pending edit is cancelled first).
    void printPlans();
    void printParticipants();
    // The two designs of the 报表设计 menu.
    void designPlans();
    void designParticipants();
    // An item of the 导出数据 menu: the plan grid.
    void exportPlans(ExportFormat format);
    // 保存计划 (also when the focus moves into the plan grid).
    void savePlan();
    // 取消保存.
    void cancelPlan();
    // 关闭窗口.
    void closeWindow();
    // 选择部门 (also Enter in 主办部门): 主办部门 := the chosen path.
    void pickDepartment();
    // 添加人员, 删除人员, 删除全部.
    void addParticipants();
    void deleteParticipant();
    void deleteAllParticipants();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildToolbar();
    QWidget *buildPlanBoxes();
    QWidget *buildParticipants();
    QLineEdit *lineBox(const char *name, const QString &field);
    QComboBox *comboBox(const char *name, const QString &field);
    QLineEdit *dateBox(const char *name, const QString &field);
    void pickDateFor(const QString &field);
    // The participants of the plan the name box shows; closed when the list
    // has no current plan or a new one is being typed. Unless `force`d, a
    // list already open on that name is left as it is.
    void followPlan(bool force);
    // Whether a plan is being typed; says so when it is.
    bool refusedWhileEditing();
    void cancelPending();

    ShellContext &m_ctx;
    RecordSet m_plans;
    RecordSet m_participants;
    FieldBindings *m_bindings;
    DataGrid *m_planGrid = nullptr;
    DataGrid *m_participantGrid = nullptr;
    QMenu *m_designMenu = nullptr;
    QMenu *m_exportMenu = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_department = nullptr;
    QComboBox *m_course = nullptr;
    QComboBox *m_type = nullptr;
    QComboBox *m_form = nullptr;
    QLineEdit *m_agency = nullptr;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_teacher = nullptr;
    QLineEdit *m_hours = nullptr;
    QLineEdit *m_cost = nullptr;
    QLineEdit *m_headcount = nullptr;
    QLineEdit *m_audience = nullptr;
    QPlainTextEdit *m_remark = nullptr;
    // Every plan box by its field, to give a refused field the focus.
    QHash<QString, QWidget *> m_boxes;
    // The plan name the participant list was last opened on.
    QString m_followed;
    bool m_saving = false;
    // A save run by the focus moving into the plan grid was refused: the
    // click that moved it is swallowed without a second try.
    bool m_refusedOnFocus = false;
};

// Registers TfrmPxjh.
void registerTrainingPlans(WindowRegistry &windows);
