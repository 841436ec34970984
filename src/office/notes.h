#pragma once

// The notes window TfrmJiShi (caption "日常记事", 811 × 654, centred): the
// dated notes of [记事], shared by every operator, listed on the left
// (DBGridEh1: 日期 and 主题, read-only) and edited in place on the right.
// The note rules live in the Notes namespace, the window only shows them.
//
// objectNames:
//   toolbar (left to right)   SpeedButton1 添加事件, SpeedButton2 修改信息,
//     SpeedButton3 删除事件, SpeedButton4 事件查询, SpeedButton5 全部事件 |
//     SpeedButton6 报表打印 (menu PopupMenu1: N1 打印事件报表, N2 设计事件报表),
//     SpeedButton7 导出数据 (menu PopupMenu5) | SpeedButton8 保存事件,
//     SpeedButton9 取消保存 | SpeedButton10 关闭窗口
//   boxes   DBEdit1 主题, DBEdit2 日期 (typed only), DBMemo1 内容

#include "frame/records/recordmodule.h"
#include "platform/db/recordset.h"
#include "platform/ui/gridexport.h"

#include <QDialog>

class DataGrid;
class FieldBindings;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class WindowRegistry;
struct ShellContext;

namespace Notes {

// 全部事件: every note, newest first.
void openAll(RecordSet &notes);
// The notes under a condition of the query builder ("where ..." with its
// order); throws DbError.
void openWhere(RecordSet &notes, const QString &where);
// 添加事件: a new note dated today.
void appendNote(RecordSet &notes);

// What 保存事件 did.
struct Save {
    enum class Outcome { Idle, Refused, Saved };
    Outcome outcome = Outcome::Idle;
    QString message = {};
};
// Stores the note being typed: a subject of blanks only is refused with
// "主题必须填写！"; a date that is no date or another refusal of the record
// set throws DbError and leaves the note as it is.
Save saveNote(RecordSet &notes);

// The fields of 事件查询.
QueryFields queryFields();

} // namespace Notes

class TfrmJiShi : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 811;
    static constexpr int kHeight = 654;

    explicit TfrmJiShi(ShellContext &ctx, QWidget *parent = nullptr);
    ~TfrmJiShi() override;

    RecordSet &notes() { return m_notes; }
    DataGrid *grid() const { return m_grid; }

public Q_SLOTS:
    void addNote();
    void editNote();
    void deleteNote();
    void queryNotes();
    void showAllNotes();
    void printNotes();
    void designNotes();
    void exportNotes(ExportFormat format);
    // 保存事件 (also when the focus moves into the list).
    void saveNote();
    void cancelNote();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildToolbar();
    QWidget *buildBoxes();
    void cancelPending();

    ShellContext &m_ctx;
    RecordSet m_notes;
    FieldBindings *m_bindings;
    DataGrid *m_grid = nullptr;
    QLineEdit *m_subject = nullptr;
    QLineEdit *m_date = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QMenu *m_printMenu = nullptr;
    QMenu *m_exportMenu = nullptr;
    bool m_saving = false;
    // A save run by the focus moving into the list was refused: the click
    // that moved it is swallowed without a second try.
    bool m_refusedOnFocus = false;
};

// Registers TfrmJiShi.
void registerNotes(WindowRegistry &windows);
