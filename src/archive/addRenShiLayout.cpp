// The record form's layout: the strips, the sixteen pages and the controls
// bound to the archive columns.
#include "addRenShiDlg.h"
#include "addRenShiParts.h"
#include "subrecords.h"

#include "frame/scope.h"

#include "frame/dm.h"
#include "frame/records/fieldeditors.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/columnboxes.h"
#include "platform/ui/datagrid.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

using namespace AddRenShi;
using namespace Qt::StringLiterals;

namespace {

// The tables below keep their texts as plain char literals. Reading them as UTF-8 here makes the
// Chinese captions and column names independent of the system's locale.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// One caption label and its control on the first page.
struct Cell {
    // `field` is the archive column and the key in m_fields, `label` the number in the caption's
    // object name. `dictionary` and `hint` default to "" and must not be nullptr, because
    // buildBasicPage reads their first character to see whether they are filled.
    const char *field;
    const char *caption;
    int label;
    FieldKind kind = Edit;
    const char *dictionary = "";
    const char *hint = "";
    QStringList items = {};
};

// The first four pages; the history pages follow them (subrecords.h).
const QStringList kPages = {u8("员工基本信息"), u8("自定义项目"), u8("个人简历"), u8("附件")};

// Each inner list is one row of the page and a cell's place in it decides its grid columns. The
// controls are also created in this order, which Qt takes as the Tab order unless it is set
// otherwise. The label numbers follow neither: 编号, 身份证号 and 籍贯 stand side by side as 1, 5 and 10.
QList<QList<Cell>> basicRows()
{
    const char *firstHint = "第一学历所学专业";
    const char *firstSchool = "第一学历毕业院校";
    return {
        {{"编号", "员工编号：", 1, Edit, "", "双击【自动编号】，点右键可选择【自动补号】"},
         {"身份证号", "身份证号：", 5, Edit, "", "输入身份证号后，敲回车键，系统会自动填写性别、年龄、籍贯和出生日期。"},
         {"籍贯", "籍　　贯：", 10}},
        {{"姓名", "员工姓名：", 2},
         {"性别", "性　　别：", 6, FixedCombo, "", "", {u8("男"), u8("女")}},
         {"出生日期", "出生日期：", 18, Date}},
        {{"曾用名", "曾经用名：", 3}, {"民族", "民　　族：", 9, Combo, "民族"}, {"年龄", "年　　龄：", 7}},
        {{"英文名", "英文名称：", 4},
         {"政治面貌", "政治面貌：", 8, Combo, "政治面貌", "",
          {u8("中共党员"), u8("共青团员"), u8("无党派人士"), u8("民族党派"), u8("群众")}},
         {"婚否", "婚　　否：", 19, Combo, "婚否", "", {u8("未婚"), u8("已婚"), u8("离异")}}},
        {{"第一学历", "第一学历：", 12, Combo, "学历"},
         {"第一学历专业", "所学专业：", 13, Edit, "", firstHint},
         {"第一学历毕业院校", "毕业院校：", 14, Edit, "", firstSchool}},
        {{"第二学历", "第二学历：", 15, Combo, "学历"},
         {"第二学历专业", "所学专业：", 16, Edit, "", "第二学历所学专业"},
         {"第二学历毕业院校", "毕业院校：", 17, Edit, "", "第二学历毕业院校"}},
        {{"学位", "学　　位：", 11, Combo, "学位"}, {"毕业时间", "毕业时间：", 20, Date},
         {"电脑水平", "电脑水平：", 21, Combo, "电脑水平"}},
        {{"外语种类1", "外语种类1", 22, Combo, "外语种类"}, {"外语种类2", "外语种类2", 24, Combo, "外语种类"},
         {"外语种类3", "外语种类3", 26, Combo, "外语种类"}},
        {{"外语水平1", "外语水平1", 23, Combo, "外语水平"}, {"外语水平2", "外语水平2", 25, Combo, "外语水平"},
         {"外语水平3", "外语水平3", 27, Combo, "外语水平"}},
        {{"住房情况", "住房情况：", 33, Combo, "住房情况", "",
          {u8("集体宿舍"), u8("单位租房"), u8("个人租房"), u8("个人购房"), u8("与家人同住"), u8("其他")}},
         {"常住人口", "常住人口：", 34, FixedCombo, "", "", {u8("是"), u8("否")}},
         {"外籍人士", "外籍人士：", 35, FixedCombo, "", "", {u8("否"), u8("是")}}},
        {{"联系电话", "联系电话：", 30}, {"手机号码", "手机号码：", 31}, {"电子邮件", "电子邮件：", 32}},
        {{"家庭地址", "家庭地址：", 29}},
        {{"特长", "特　　长：", 28}},
        {{"所属部门", "所属部门：", 38, Department, "", "双击或按回车键或点击旁边的查找按钮，可以选择部门"}},
        {{"职称", "职　　称：", 42, Combo, "职称"}, {"职务", "职　　务：", 41, Combo, "职务"},
         {"等级", "等　　级：", 40, Combo, "等级"}},
        {{"在职类别", "在职类别：", 45, Combo, "在职类别", "",
          {u8("在职"), u8("离职"), u8("试用"), u8("退休"), u8("外调"), u8("停薪留职"), u8("其他")}},
         {"工种", "工　　种：", 39, Combo, "工种"},
         {"参加工作时间", "参加工作时间", 36, Date}},
        {{"调入时间", "调入时间：", 43, Date}, {"总工龄", "工　　龄：", 37}, {"本单位工龄", "本单位工龄", 44}},
        {{"银行账号", "银行账号：", 46}, {"基本工资", "基本工资：", 47}, {"录入日期", "录入日期：", 49, Date}},
    };
}

// The caption label numbers of the custom fields.
int textLabel(int n)
{
    // The numbers come in blocks shared with the other label functions, so that no two captions of
    // the form get the same one. The first page uses 1 to 49; the text fields get 50 to 53 for n =
    // 1 to 4, 67 to 69 for 5 to 7 and 71 to 79 for 8 to 16. The 70 left out belongs to attachment
    // 6.
    return n <= 4 ? 49 + n : (n <= 7 ? 62 + n : 63 + n);
}
int dateLabel(int n)
{
    // Gives 54 to 57 for n = 1 to 4 and 80 to 91 for 5 to 16, directly after the last text label,
    // 79.
    return n <= 4 ? 53 + n : 75 + n;
}
int numberLabel(int n)
{
    // Gives 58 to 61 for n = 1 to 4 and 92 to 103 for 5 to 16, directly after the last date label,
    // 91.
    return n <= 4 ? 57 + n : 87 + n;
}
// The attachment labels and the résumé label, which have no row in [人事档案界面].
int attachmentLabel(int n)
{
    // Gives 62 to 66 for n = 1 to 5, 70 for 6 and 104 to 107 for 7 to 10. A further attachment
    // would get 108, which is the résumé's.
    return n <= 5 ? 61 + n : (n == 6 ? 70 : 97 + n);
}
constexpr int kResumeLabel = 108;

// The résumé: a memo of its own, with no Enter chain.
EditField resumeBox()
{
    EditField box;
    box.field = u"简历"_s;
    box.kind = EditField::Kind::Memo;
    return box;
}

// A push button in a QDialog is auto-default unless told otherwise, and Enter in an edit would
// then press one. This form uses Enter in its fields for its own steps, so its buttons are made
// with that turned off.
QPushButton *plainButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The object name carries the number and the "field" property the column, so a caption can be
// found by either one. The caller places the label; it is in no layout yet.
QLabel *TfrmAddRenShi::captionLabel(int number, const QString &caption, const QString &field, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(u"Label%1"_s.arg(number));
    label->setProperty("field", field);
    return label;
}

// Builds the editor, wires the handlers its kind needs and enters its input in m_fields. The
// editor has two widgets to keep apart: input() is what the user types in and what fieldWidget
// returns, while widget() is what the caller puts in the layout, for a department the edit
// together with its button.
FieldEditor *TfrmAddRenShi::makeControl(const QString &field, FieldKind kind, QWidget *parent, const QStringList &items)
{
    EditField box;
    box.field = field;
    box.items = items;
    box.kind = kind;
    if (box.kind == Department) {
        // Picked only (the … button, Enter or a double click).
        box.pickOnly = true;
        box.buttonName = u"depButton"_s;
        box.buttonHint = u"选择部门"_s;
    }
    FieldEditor *editor = createFieldEditor(box, parent);
    QWidget *w = editor->input();
    // Otherwise Enter in an editable combo would add the typed text to its list. The text itself
    // stays in the box either way.
    if (auto *combo = qobject_cast<QComboBox *>(w))
        combo->setInsertPolicy(QComboBox::NoInsert);
    // The cast relies on a Date editor having a QLineEdit as its input. The 日期项目 fields are of
    // kind PlainDate and get no picker here.
    if (box.kind == Date)
        editor->setOnPick([this, w] { pickDateFor(static_cast<QLineEdit *>(w)); });
    if (auto *department = qobject_cast<DepartmentEditor *>(editor)) {
        QPushButton *choose = department->button();
        choose->setText(u"…"_s);
        // This button is made by the editor and not by plainButton, so its auto-default has to be
        // turned off separately.
        choose->setAutoDefault(false);
        choose->setFixedWidth(28);
        department->setOnPick([this] { chooseDepartment(); });
    }
    // Lets eventFilter see the input's events before the control handles them. A control built
    // without makeControl, such as the résumé memo, is left out of that.
    w->installEventFilter(this);
    // The key is the column name, so a second control for the same column would replace the first
    // one here.
    m_fields.insert(field, w);
    return editor;
}

// Stacks the top strip, the tabs and the bottom strip. The tab order matters: the first four pages
// are fixed and the history pages follow in the order of SubRecords::pages(), so the tab at index
// 4 belongs to its first entry.
void TfrmAddRenShi::buildPages()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(buildTopStrip());

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"PageControl1"_s);
    m_pages->setToolTip(u"【Ｆ２面板切换】"_s);
    m_pages->addTab(buildBasicPage(), kPages.at(0));
    m_pages->addTab(buildCustomPage(), kPages.at(1));
    m_pages->addTab(buildResumePage(), kPages.at(2));
    m_pages->addTab(buildAttachmentPage(), kPages.at(3));
    // The history pages hold nothing of their own: the sub-record panel
    // moves onto the one shown.
    for (const SubRecords::Page &history : SubRecords::pages()) {
        // Made without a parent because addTab takes the page over. The name is set before the
        // page is added, so count() is still 4 for the first history page and it becomes
        // TabSheet5.
        auto *page = new QWidget;
        page->setObjectName(u"TabSheet%1"_s.arg(m_pages->count() + 1));
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        m_pages->addTab(page, history.title);
    }
    // Built once and deliberately not added to `column`: it belongs on a history page, not between
    // the tabs and the bottom strip.
    m_subPanel = buildSubRecordPanel();
    column->addWidget(m_pages, 1);
    column->addWidget(buildBottomStrip());
}

QWidget *TfrmAddRenShi::buildTopStrip()
{
    auto *strip = new QWidget(this);
    strip->setObjectName(u"Panel1"_s);
    strip->setAutoFillBackground(true);
    // The #Panel1 selector limits the white background to the strip; without it the buttons inside
    // would take it over too.
    strip->setStyleSheet(u"#Panel1 { background: white; }"_s);
    auto *row = new QHBoxLayout(strip);
    const std::pair<const char *, const char *> buttons[] = {
        {"firstButton", "第一个(&F)"}, {"priorButton", "上一个(&P)"}, {"nextButton", "下一个(&N)"}, {"lastButton", "最后一个(&L)"}};
    // Runs parallel to `buttons`: the entry at an index handles the button at the same index, so
    // both must be reordered together.
    const std::array<void (TfrmAddRenShi::*)(), 4> handlers = {&TfrmAddRenShi::firstRow, &TfrmAddRenShi::priorRow,
                                                            &TfrmAddRenShi::nextRow, &TfrmAddRenShi::lastRow};
    for (size_t i = 0; i < 4; ++i) {
        QPushButton *b = plainButton(u8(buttons[i].second), u8(buttons[i].first), strip);
        connect(b, &QPushButton::clicked, this, handlers[i]);
        row->addWidget(b);
    }
    QPushButton *print = plainButton(u"打印档案卡"_s, u"printButton"_s, strip);
    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(u"PopupMenu2"_s);
    const char *const items[] = {"打印档案卡（一　基本资料＋个人简介）",
                                 "打印档案卡（二　基本资料＋社会关系＋学习经历＋工作经历＋奖励处分）", "打印就职单"};
    // The index serves twice: it is the `which` handed to printCard, so the order of `items`
    // decides what is printed, and it gives the names N5 to N7, continuing N1 to N4 of the
    // numbering menu.
    for (int i = 0; i < 3; ++i)
        m_printMenu->addAction(u8(items[i]), this, [this, i] { printCard(i); })->setObjectName(u"N%1"_s.arg(5 + i));
    connect(print, &QPushButton::clicked, this,
            [print, this] { popupUnder(print, m_printMenu); });
    row->addWidget(print);
    row->addStretch();
    return strip;
}

QWidget *TfrmAddRenShi::buildBottomStrip()
{
    auto *strip = new QWidget(this);
    auto *row = new QHBoxLayout(strip);
    QPushButton *cont = plainButton(u"保存并继续录入下一个员工【Ｆ３】"_s, u"BitBtn1"_s, strip);
    cont->setToolTip(u"保存并继续录入下一个员工"_s);
    QPushButton *save = plainButton(u"保存当前员工资料【Ｆ４】"_s, u"BitBtn2"_s, strip);
    save->setToolTip(u"保存并关闭窗口"_s);
    QPushButton *close = plainButton(u"关闭窗口【ＥＳＣ】"_s, u"BitBtn3"_s, strip);
    close->setToolTip(u"不保存直接关闭窗口"_s);
    connect(cont, &QPushButton::clicked, this, &TfrmAddRenShi::saveAndContinue);
    connect(save, &QPushButton::clicked, this, &TfrmAddRenShi::save);
    // Goes through the form's own reject(), as Esc does, so both ways of closing ask the same
    // question about unsaved data.
    connect(close, &QPushButton::clicked, this, &TfrmAddRenShi::reject);
    row->addWidget(cont);
    row->addWidget(save);
    row->addWidget(close);
    return strip;
}

// Lays the page out in seven columns: three pairs of caption and control in 0 to 5, and the photo
// in 6. Row 0 holds only the card button, above the 身份证号 edit that it helps to fill, and the rows
// of basicRows() start at 1.
QWidget *TfrmAddRenShi::buildBasicPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabSheet1"_s);
    auto *grid = new QGridLayout(page);
    grid->setVerticalSpacing(3);

    QPushButton *readCard = plainButton(u"读身份证"_s, u"readIdCardButton"_s, page);
    readCard->setStyleSheet(u"color: red; font-weight: bold;"_s);
    connect(readCard, &QPushButton::clicked, this, &TfrmAddRenShi::readIdCard);
    grid->addWidget(readCard, 0, 3);

    int row = 1;
    for (const QList<Cell> &cells : basicRows()) {
        // Thirteen rows of personal data fill grid rows 1 to 13, so the line lands in row 14 and
        // 所属部门, the first row about the job, moves to 15. Adding or removing a row above 所属部门
        // means changing this number.
        if (row == 14) {
            auto *line = new QFrame(page);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            grid->addWidget(line, row++, 0, 1, 6);
        }
        // Cell c takes columns 2c and 2c + 1, so the third cell has its caption in 4 and its
        // control in 5. A cell alone in its row stretches its control over columns 1 to 5.
        for (int c = 0; c < cells.size(); ++c) {
            const Cell &cell = cells.at(c);
            const QString field = u8(cell.field);
            grid->addWidget(captionLabel(cell.label, u8(cell.caption), field, page), row, 2 * c);
            FieldEditor *editor = makeControl(field, cell.kind, page, cell.items);
            QWidget *control = editor->input();
            // A cell without a hint keeps whatever tooltip the editor came with.
            control->setToolTip(*cell.hint ? u8(cell.hint) : control->toolTip());
            if (*cell.dictionary)
                control->setProperty(kDictionary, u8(cell.dictionary));
            // A department stands with its … button.
            if (cells.size() == 1)
                grid->addWidget(editor->widget(), row, 1, 1, 5);
            else
                grid->addWidget(editor->widget(), row, 2 * c + 1);
        }
        ++row;
    }
    // Only the caption is made, without a control, which keeps number 48 in use. It is in no
    // layout and has to be hidden, or it would show in the page's top left corner.
    auto *health = captionLabel(48, u"健康状况："_s, u"健康状况"_s, page);
    health->hide();
    // These lookups work only after the loop above has filled m_fields. A column taken out of
    // basicRows() would give nullptr here, and the calls on it would crash.
    auto *idNumber = static_cast<QLineEdit *>(fieldWidget(u"身份证号"_s));
    idNumber->setMaxLength(18);
    // All 18 characters in view, the check character X the widest.
    showWhole(idNumber, u"00000000000000000X"_s);
    auto *number = static_cast<QLineEdit *>(fieldWidget(u"编号"_s));
    auto *name = static_cast<QLineEdit *>(fieldWidget(u"姓名"_s));
    number->setStyleSheet(u"color: blue; font-weight: bold; background: #F0F8FF;"_s);
    name->setStyleSheet(u"color: blue; font-weight: bold;"_s);
    // Replaces the edit's standard cut, copy and paste menu by a signal, which opens the numbering
    // menu instead.
    number->setContextMenuPolicy(Qt::CustomContextMenu);
    m_numberMenu = new QMenu(this);
    m_numberMenu->setObjectName(u"PopupMenu1"_s);
    m_numberMenu->addAction(u"【自动补号】"_s, this, &TfrmAddRenShi::autoGapNumber)->setObjectName(u"N1"_s);
    m_numberMenu->addAction(u"【自动编号】"_s, this, &TfrmAddRenShi::autoNumber)->setObjectName(u"N2"_s);
    m_numberMenu->addAction(u"【设置编号宽度】"_s, this, &TfrmAddRenShi::setNumberWidth)
        ->setObjectName(u"N3"_s);
    m_numberMenu->addAction(u"【初始化编号值】"_s, this, &TfrmAddRenShi::initNumberValue)
        ->setObjectName(u"N4"_s);
    // The signal gives the position within the edit, while popup() expects screen coordinates.
    connect(number, &QWidget::customContextMenuRequested, this,
            [this, number](const QPoint &at) { m_numberMenu->popup(number->mapToGlobal(at)); });

    // Two hidden edits keep 照片 and 拼音.
    for (const char *hidden : {"照片", "拼音"}) {
        // Hidden or not, the edits go through makeControl and so are in m_fields under their
        // columns like the visible ones. They are not added to the grid and take no space.
        makeControl(u8(hidden), Edit, page)->widget()->hide();
    }

    // The photo box and its buttons (present, disabled).
    auto *photoColumn = new QVBoxLayout;
    auto *frame = new QFrame(page);
    frame->setObjectName(u"Panel3"_s);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    // The fixed size keeps a picture of any dimensions from pushing the rest of the page about.
    frame->setFixedSize(120, 150);
    auto *stack = new QStackedLayout(frame);
    // Shows both labels at once, one over the other, so the placeholder text is seen as long as
    // m_photo has no picture.
    stack->setStackingMode(QStackedLayout::StackAll);
    auto *placeholder = new QLabel(u"此处为照片"_s, frame);
    placeholder->setAlignment(Qt::AlignCenter);
    m_photo = new QLabel(frame);
    m_photo->setObjectName(u"Image1"_s);
    m_photo->setAlignment(Qt::AlignCenter);
    m_photo->setAttribute(Qt::WA_TranslucentBackground);
    stack->addWidget(placeholder);
    stack->addWidget(m_photo);
    // The first widget added becomes the stack's current one and lies on top, which would put the
    // placeholder text over the picture.
    m_photo->raise();
    photoColumn->addWidget(frame);
    const std::pair<const char *, const char *> photoButtons[] = {
        {"selectPhotoButton", "选择照片"}, {"zoomPhotoButton", "放大照片"}, {"clearPhotoButton", "取消照片"},
        {"cameraButton", "视频照相"}};
    for (const auto &[objectName, text] : photoButtons)
        photoColumn->addWidget(plainButton(u8(text), u8(objectName), page));
    // Finds the buttons just created by their object names, so the names here must match those in
    // photoButtons. A mismatch yields nullptr, and connect then only prints a warning and leaves
    // the button dead.
    const auto button = [page](const char *buttonName) { return page->findChild<QPushButton *>(u8(buttonName)); };
    connect(button("selectPhotoButton"), &QPushButton::clicked, this, &TfrmAddRenShi::selectPhoto);
    connect(button("zoomPhotoButton"), &QPushButton::clicked, this, &TfrmAddRenShi::zoomPhoto);
    connect(button("clearPhotoButton"), &QPushButton::clicked, this, &TfrmAddRenShi::clearPhoto);
    connect(button("cameraButton"), &QPushButton::clicked, this, &TfrmAddRenShi::openCamera);
    photoColumn->addStretch();
    // Spans rows 1 to 12 and so ends above the dividing line in row 14.
    grid->addLayout(photoColumn, 1, 6, 12, 1);
    return page;
}

// Sixteen rows, each with a text, a number and a date field of the same n. The captions start out
// as the column names. For n = 5 they are Label67, Label92 and Label80.
QWidget *TfrmAddRenShi::buildCustomPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabSheet2"_s);
    auto *grid = new QGridLayout(page);
    grid->setVerticalSpacing(3);
    for (int n = 1; n <= 16; ++n) {
        const QString text = u"文本项目%1"_s.arg(n);
        const QString number = u"数字项目%1"_s.arg(n);
        const QString date = u"日期项目%1"_s.arg(n);
        grid->addWidget(captionLabel(textLabel(n), text, text, page), n - 1, 0);
        QWidget *combo = makeControl(text, Combo, page)->widget();
        // Each text field names a dictionary of its own, called like its column, whereas on the
        // first page several fields can share one, as both 学历 fields do.
        combo->setProperty(kDictionary, text);
        grid->addWidget(combo, n - 1, 1);
        grid->addWidget(captionLabel(numberLabel(n), number, number, page), n - 1, 2);
        grid->addWidget(makeControl(number, Edit, page)->widget(), n - 1, 3);
        grid->addWidget(captionLabel(dateLabel(n), date, date, page), n - 1, 4);
        grid->addWidget(makeControl(date, PlainDate, page)->widget(), n - 1, 5);
    }
    // Only the control columns take up extra width; the captions keep theirs.
    for (int c : {1, 3, 5})
        grid->setColumnStretch(c, 1);
    return page;
}

QWidget *TfrmAddRenShi::buildResumePage()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabSheet3"_s);
    auto *column = new QVBoxLayout(page);
    column->addWidget(captionLabel(kResumeLabel, u"个人简历："_s, u"简历"_s, page));
    // Made directly and not by makeControl, so the form's event filter is not installed and Enter
    // stays with the memo as a line break. The entry in m_fields that makeControl would have made
    // is therefore added by hand below.
    FieldEditor *memo = createFieldEditor(resumeBox(), page);
    m_fields.insert(u"简历"_s, memo->input());
    column->addWidget(memo->widget(), 1);
    return page;
}

// Row n - 1 holds attachment n, and the same n ends the column name, both button names and the
// argument of browseAttachment.
QWidget *TfrmAddRenShi::buildAttachmentPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabSheet4"_s);
    auto *grid = new QGridLayout(page);
    for (int n = 1; n <= 10; ++n) {
        const QString field = u"附件%1"_s.arg(n);
        grid->addWidget(captionLabel(attachmentLabel(n), field + u"："_s, field, page), n - 1, 0);
        // The path, 浏览 (into the row) and 打开 (by the desktop).
        auto *file = static_cast<FileEditor *>(makeControl(field, File, page));
        file->browseButton()->setObjectName(u"browseButton%1"_s.arg(n));
        file->openButton()->setObjectName(u"openButton%1"_s.arg(n));
        for (QPushButton *button : {file->browseButton(), file->openButton()})
            button->setAutoDefault(false);
        // n is captured by value, so each handler keeps its own attachment number after the loop
        // has moved on.
        file->setOnPick([this, n] { browseAttachment(n); });
        grid->addWidget(file->widget(), n - 1, 1);
    }
    // Row 10 is the empty one below the ten attachments; it takes the spare height so that they
    // stay together at the top.
    grid->setRowStretch(10, 1);
    return page;
}

// Builds the one panel that all history pages share: the buttons, the record set and the grid
// showing it. No rows are read here; getRenInfo does that for a table and an employee.
QWidget *TfrmAddRenShi::buildSubRecordPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(u"Panel2"_s);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    const std::pair<const char *, const char *> buttons[] = {
        {"addSubButton", "新增"}, {"editSubButton", "修改"}, {"deleteSubButton", "删除"}, {"exportSubButton", "导出"}};
    // Matched to `buttons` by index, as in the top strip.
    const std::array<void (TfrmAddRenShi::*)(), 4> handlers = {&TfrmAddRenShi::addSubRecord, &TfrmAddRenShi::editSubRecord,
                                                            &TfrmAddRenShi::deleteSubRecord, &TfrmAddRenShi::showSubExportMenu};
    for (size_t i = 0; i < 4; ++i) {
        QPushButton *b = plainButton(u8(buttons[i].second), u8(buttons[i].first), panel);
        connect(b, &QPushButton::clicked, this, handlers[i]);
        bar->addWidget(b);
    }
    // The loop keeps no pointers, so the export button is fetched by its name, which must stay the
    // same as in `buttons`.
    m_subExportButton = panel->findChild<QPushButton *>(u"exportSubButton"_s);
    bar->addStretch();
    column->addLayout(bar);

    m_subExportMenu = exportMenu(this, u"PopupMenu3"_s, [this](ExportFormat f) { exportSubRecords(f); });

    m_subRows = new RecordSet(m_ctx.dm.db(), this);
    m_subRows->setObjectName(u"ADOQuery2"_s);
    guardEmployeeRows(*m_subRows, u"员工编号"_s, m_ctx.dm.op);
    m_subGrid = new DataGrid(panel);
    m_subGrid->setObjectName(u"DBGridEh1"_s);
    // Rows are not typed into the grid; they are changed in the owning module's edit form, which
    // the double click below opens.
    m_subGrid->setReadOnly(true);
    m_subGrid->setRecordSet(m_subRows);
    // The row number is not needed, since editSubRecord works on the record set's current row.
    connect(m_subGrid, &DataGrid::rowDoubleClicked, this, [this](int) { editSubRecord(); });
    column->addWidget(m_subGrid, 1);
    // As a child of the dialog outside its layouts, the panel would otherwise appear over the top
    // strip when the form is shown. After this explicit hide, moving it onto a page is not enough;
    // it also has to be shown again.
    panel->hide();
    return panel;
}
