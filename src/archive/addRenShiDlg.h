#pragma once

#include "addRenShiParts.h"
#include "employeesave.h"
#include "numbering.h"

#include "frame/records/fieldvalues.h"
#include "platform/db/recordset.h"
#include "platform/ui/gridexport.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

class DataGrid;
class FieldBindings;
class FieldEditor;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class RecordListForm;
class WindowRegistry;
struct ShellContext;

namespace SubRecords {
struct Page;
struct Identity;
} // namespace SubRecords

// The employee record form: the window in which one
// employee is added or edited. It holds no row of its own: its controls are
// bound to the archive record set it is shown on and edit that set's current
// row, which the opener has appended with the defaults (adding) or which is
// the stored row to modify. Numbering, ID-number rules, the save and its
// cascade are plain functions (numbering.h, idnumber.h, employeesave.h) that
// the handlers call. The last twelve pages show the employee's rows in the
// employee-linked tables (subrecords.h) in a panel of their own, which adds
// and changes rows through the owning modules' edit forms.
class TfrmAddRenShi : public QDialog {
    Q_OBJECT
public:
    // `startingValues`: by table name, the values a row added on a history
    // page starts with (the table's module's own).
    TfrmAddRenShi(ShellContext &ctx, StartingValuesByTable startingValues, QWidget *parent = nullptr);
    ~TfrmAddRenShi() override;

    // Shows the form modally on the current row of `archive`: a row being
    // added is "adding" (caption "添加新员工"); otherwise the current row is
    // put into editing (caption "修改员工资料"). Nothing happens on an empty
    // record set that is not adding.
    void showRecord(RecordSet &archive);

    // Binds the controls to `archive` without showing the form (showRecord
    // does it first; tests show the form without a modal loop).
    void bindArchive(RecordSet &archive);
    RecordSet *archive() const { return m_archive; }

    // Shown without a record set to edit (an entry that opens the form by
    // itself) it says that the entry is not available and stays closed.
    int exec() override;

    // The control bound to an archive column, e.g. "编号", "所属部门".
    QWidget *fieldWidget(const QString &field) const { return m_fields.value(field); }
    QTabWidget *pages() const { return m_pages; }
    QWidget *subRecordPanel() const { return m_subPanel; }
    // The rows the sub-record panel shows, and its grid.
    RecordSet &subRecords() const { return *m_subRows; }
    DataGrid *subRecordGrid() const { return m_subGrid; }
    const NumberingState &numbering() const { return m_numbering; }
    // Whether the archive row is a new row not yet stored.
    bool adding() const;

public Q_SLOTS:
    // 保存并继续录入下一个员工【Ｆ３】.
    void saveAndContinue();
    // 保存当前员工资料【Ｆ４】.
    void save();
    // F2: 员工基本信息 -> 自定义项目 -> 个人简历 -> 员工基本信息; nothing elsewhere.
    void Action3Execute();
    void PageControl1Change(int index);

    // The numbering menu of the 编号 edit (and its double click).
    void autoNumber();
    void autoGapNumber();
    void setNumberWidth();
    void initNumberValue();

    // Enter in the 身份证号 edit.
    void idNumberEnter();
    // Leaving the 身份证号 edit, and a save: the derivation of Enter for a
    // valid number typed since the last derivation (nothing for any other).
    void deriveTypedIdNumber();
    // The department picker (button, Enter or double click in 所属部门).
    void chooseDepartment();

    // 第一个(&F), 上一个(&P), 下一个(&N), 最后一个(&L).
    void firstRow();
    void priorRow();
    void nextRow();
    void lastRow();

    // 打印档案卡: 0 = 档案卡一, 1 = 档案卡二, 2 = 就职单.
    void printCard(int which);

    // 读身份证: the card's identity fields and photo into the row.
    void readIdCard();
    // 选择照片, 放大照片, 取消照片.
    void selectPhoto();
    void zoomPhoto();
    void clearPhoto();
    // 视频照相: the camera dialog for this employee, modeless at the top left.
    void openCamera();
    // 浏览 of attachment n (1..10): a file's path into the row.
    void browseAttachment(int n);

    // The sub-record panel of the history pages. pageRef reads the active
    // page again for the number in the 编号 edit; getRenInfo reads the rows
    // of `table` for employee `number`.
    void pageRef();
    void getRenInfo(const QString &table, const QString &number);
    // 新增: a row for this employee through the module's edit form.
    void addSubRecord();
    // 修改 and a double click in the grid: the current row in the module's edit form.
    void editSubRecord();
    // 删除: the current row, after a question.
    void deleteSubRecord();
    // The items of 导出: the grid as shown into a file.
    void exportSubRecords(ExportFormat format);

    // Closing (关闭窗口【ＥＳＣ】, Esc): a row being added or edited asks
    // "数据还没有保存，是否确定关闭窗口？"; Yes cancels it and closes.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    // The camera opened from this form closes with it.
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void buildPages();
    QWidget *buildBasicPage();
    QWidget *buildCustomPage();
    QWidget *buildResumePage();
    QWidget *buildAttachmentPage();
    QWidget *buildSubRecordPanel();
    QWidget *buildTopStrip();
    QWidget *buildBottomStrip();
    QLabel *captionLabel(int number, const QString &caption, const QString &field, QWidget *parent);
    // The box of an archive column, built by createFieldEditor
    // and named after the column; a combo holds `items`.
    FieldEditor *makeControl(const QString &field, AddRenShi::FieldKind kind, QWidget *parent, const QStringList &items = {});
    void connectChain();
    void unbind();
    void showFirstPage();
    void focusField(const QString &field, bool select = false);
    void afterSave(SaveOutcome outcome);
    void move(int how);
    bool leaveRow();
    bool hasPendingChanges() const;
    // The pending row's values as the form shows them (a picture by its
    // bytes' hash), to tell a new row the operator changed from one as the
    // form handed it over (the proposed number, the starting values).
    QStringList pendingValues() const;
    // Notes the new row as handed over to the operator.
    void handOver();
    // Whether closing drops something the operator typed.
    bool dropsTyping() const;
    void pickDateFor(QLineEdit *edit);
    // Puts a browsed row into editing, as the photo and attachment buttons do.
    void editRow();
    // Stores a picture file's JPEG into [Image]; "照片格式不对！" when it is none.
    bool storePhotoFile(const QString &path);
    void enterPressed(QWidget *from);
    // The history page shown, or nullptr on the first four pages.
    const SubRecords::Page *activeSubPage() const;
    // The module list window of a page; nullptr when the program has none.
    RecordListForm *moduleList(const SubRecords::Page &page);
    // Whether the page lists the rows of `number`: the operator holds one of
    // the module's rights, and no other employee of the archive than the
    // form's own has that number (anotherEmployeeNumbered). Throws DbError.
    bool showsRowsOf(const SubRecords::Page &page, const QString &number);
    // The text of an edit or combo box of the form, as typed.
    QString typed(const QString &field) const;
    SubRecords::Identity typedIdentity() const;
    // 编号, 姓名 and 所属部门 must be filled before a row is added for them.
    bool identityComplete();
    // The number the form's employee is stored under; nullopt while a new
    // employee is added.
    std::optional<QString> ownNumber() const;
    // Whether a page may add, change or delete rows for the typed 编号: not
    // while it is another employee's number in the archive (the refusal
    // names him, the focus goes to 编号). A failed look-up is shown and
    // refuses as well.
    bool typedNumberIsOwn();
    void showSubExportMenu();

    ShellContext &m_ctx;
    const StartingValuesByTable m_startingValues;
    QPointer<RecordSet> m_archive;
    FieldBindings *m_bindings = nullptr;
    NumberingState m_numbering;
    // The 身份证号 edit was typed into since its number was last derived.
    bool m_idTyped = false;
    QStringList m_handedOver;
    QHash<QString, QWidget *> m_fields;
    QHash<QWidget *, QString> m_enterNext;
    QTabWidget *m_pages = nullptr;
    QWidget *m_subPanel = nullptr;
    RecordSet *m_subRows = nullptr;
    DataGrid *m_subGrid = nullptr;
    QPushButton *m_subExportButton = nullptr;
    QMenu *m_subExportMenu = nullptr;
    QLabel *m_photo = nullptr;
    QMenu *m_numberMenu = nullptr;
    QMenu *m_printMenu = nullptr;
};

// Registers "TfrmAddRenShi"; its history pages start new rows with `startingValues`.
void registerArchiveRecordForm(WindowRegistry &windows, const StartingValuesByTable &startingValues);
