/*
 * Describes the talent pool as data for the generic record list and edit window, and registers the
 * windows that use it. The function module fills one RecordModule with the list's columns, query
 * fields, prints, toolbar and history pages, then its EditSpec with the boxes and callbacks of the
 * edit window. The boxes come from pages, which the read-only detail window uses too, so a change
 * there shows in both. The callbacks run later, against the form they are handed, and reach the
 * camera window through the shell context.
 */
#include "recruit/talents.h"

#include "recruit/plans.h"
#include "recruit/talentdetail.h"

#include "frame/dialogs/zhaoxiangDlg.h"
#include "frame/records/codetableeditor.h"
#include "frame/records/listtoolbars.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/ui/filedialog.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace TalentPool {

namespace {

using A = ToolButton::Action;
using K = EditField::Kind;

// Used both as a choice of the status box and as the status of a new row, so the default is always
// one of the choices offered.
const QString kWaiting = u"待聘"_s;

// Makes one box description from UTF-8 literals. The dictionary is set only when a name is given;
// a combo without one gets its entries elsewhere, as the sex and status boxes do through items, or
// has none set here.
EditField box(const char *field, const char *label, K kind = K::Text, const char *dictionary = nullptr)
{
    EditField f = editField(QString::fromUtf8(field), QString::fromUtf8(label), kind);
    if (dictionary)
        f.dictionary = QString::fromUtf8(dictionary);
    return f;
}

// Works on its own copy of the field, so the caller's description stays as it was and the result
// can be appended directly.
EditField onPage(EditField f, const QString &page)
{
    f.group = u"人才信息"_s;
    f.page = page;
    return f;
}

// The camera for the talent being shown: its name from the 姓名 box, the
// shot into the photo box and the row's [Image].
void openCamera(ShellContext &ctx, RecordEditForm &form)
{
    // Without a camera window there is nothing to prepare, and the button then does nothing.
    auto *camera = ctx.windows.as<TfrmZhaoxiang>(u"TfrmZhaoxiang"_s);
    if (!camera)
        return;
    CameraTarget target;
    // The name is read when the camera asks for it, not now, so a name typed after the camera
    // opened still counts. The lambda refers to the form itself, as target.rows refers to its
    // record set, so the form has to outlive the camera's use of this target.
    target.name = [&form] {
        const auto *name = qobject_cast<QLineEdit *>(form.fieldWidget(u"姓名"_s));
        return name ? name->text() : QString();
    };
    target.photo = form.pictureBox(u"Image"_s);
    target.rows = &form.rows();
    target.blobField = u"Image"_s;
    camera->prepare(TfrmZhaoxiang::Use::Talent, target);
    camera->move(0, 0);
    camera->show();
}

void closeCamera(ShellContext &ctx)
{
    // Tested first so that closing a talent window where the camera was never used ends here,
    // without asking the registry for the window.
    if (!ctx.windows.isCreated(u"TfrmZhaoxiang"_s))
        return;
    auto *camera = ctx.windows.as<TfrmZhaoxiang>(u"TfrmZhaoxiang"_s);
    if (camera && camera->isVisible())
        camera->close();
}

} // namespace

// Builds the boxes in display order: the first page's, then one memo each for the résumé and the
// remarks. With the status box the list has 30 fields, without it 29. The photo is one of them and
// carries its own object name, captions and file filter.
QList<EditField> pages(bool withStatus)
{
    const QString basic = u"基本资料"_s;
    EditField sex = box("性别", "性别：", K::Combo);
    sex.items = {u"男"_s, u"女"_s};
    EditField photo = box("Image", "", K::Picture);
    photo.objectName = u"Image1"_s;
    photo.pictureEmptyText = u"此处为照片"_s;
    photo.pictureCaptions = {u"选择照片"_s, u"放大照片"_s, u"取消照片"_s, QString()};
    photo.pictureButtons = {u"choosePhotoButton"_s, u"zoomPhotoButton"_s, u"clearPhotoButton"_s};
    photo.pictureJpegOnly = true;
    photo.pictureFilter = photoFileFilter();
    QList<EditField> basicBoxes = {
        requiredField(box("姓名", "姓名："), u"姓名必须填写！"_s),
        sex,
        box("出生日期", "出生日期：", K::TypedDate),
        box("身份证号", "身份证号："),
        box("政治面貌", "政治面貌：", K::Combo, "政治面貌"),
        box("年龄", "年龄：", K::Number),
        box("民族", "民族：", K::Combo, "民族"),
        box("婚否", "婚姻状况：", K::Combo, "婚否"),
        box("健康状况", "健康状况：", K::Combo, "健康状况"),
        box("籍贯", "籍贯："),
        box("人才类型", "人才类型：", K::Combo, "人才类型"),
        box("期待工资", "期待工资：", K::Number),
        box("文化程度", "文化程度：", K::Combo, "学历"),
        box("毕业院校", "毕业院校：", K::Combo),
        box("所学专业", "所学专业："),
        box("毕业时间", "毕业时间：", K::TypedDate),
        box("外语水平", "外语水平：", K::Combo, "外语水平"),
        box("电脑水平", "电脑水平：", K::Combo, "电脑水平"),
        box("所获证书", "所获证书：", K::Memo),
        box("特长", "特长：", K::Memo),
        box("爱好", "爱好：", K::Memo),
        box("要求", "要求：", K::Memo),
        box("联系电话", "联系电话："),
        box("手机号码", "手机号码："),
        box("电子邮件", "电子邮件："),
        box("联系地址", "联系地址："),
    };
    // The edit window asks for the status, the detail window does not. It is added before the
    // photo, so it is the last ordinary box of the first page.
    if (withStatus) {
        EditField status = box("状态", "人才状态：", K::Combo);
        status.items = {kWaiting, u"录用"_s};
        basicBoxes << status;
    }
    basicBoxes << photo;
    QList<EditField> fields;
    for (const EditField &f : std::as_const(basicBoxes))
        fields << onPage(f, basic);
    fields << onPage(box("个人简历", "", K::Memo), u"个人简历"_s) << onPage(box("备注", "", K::Memo), u"备注信息"_s);
    return fields;
}

RecordModule module(ShellContext &ctx)
{
    RecordModule m;
    m.table = u"人才储备"_s;
    m.noEmployee = true;
    m.unscoped = true;
    // The engine's order made explicit: the order the talents were registered in.
    m.listOrder = u" order by [id]"_s;
    m.recordName = u"人才"_s;
    m.categories = {CategoryNode{.column = u"人才类型"_s, .fromDictionary = true},
                    CategoryNode{.column = u"应聘岗位"_s, .fromDictionary = true}};
    // The jobs a talent applies for are taken from the dictionary 职务, whose name differs from the
    // column's, so it has to be named here.
    m.categories[1].dictionary = u"职务"_s;
    // Matches the three columns put first below: status, name and sex. Adding or moving a column
    // among them calls for a look at this number.
    m.frozenColumns = 3;
    QList<GridColumn> columns = {moduleColumn(u"状态"_s, 40), totalLabelColumn(u"姓名"_s, 60),
                                 rowCountColumn(u"性别"_s, 40)};
    for (const char *field : {"应聘岗位", "出生日期", "身份证号", "政治面貌", "年龄", "民族", "籍贯", "婚否", "健康状况",
                              "人才类型", "期待工资", "学位", "文化程度", "所学专业", "毕业院校", "毕业时间", "电脑水平",
                              "外语水平", "所获证书", "特长", "爱好", "要求", "联系地址", "联系电话", "手机号码",
                              "电子邮件", "登记日期", "招聘计划", "信息来源"})
        columns << moduleColumn(QString::fromUtf8(field), 80);
    m.columns = columns;
    // The columns are grouped by the type of comparison they need; a column left out of the three
    // groups is not listed for the query.
    m.queryFields = {.text = {u"应聘岗位"_s, u"招聘计划"_s, u"人才类型"_s, u"状态"_s, u"姓名"_s, u"性别"_s,
                              u"文化程度"_s, u"身份证号"_s, u"政治面貌"_s, u"民族"_s, u"籍贯"_s, u"婚否"_s,
                              u"健康状况"_s, u"联系电话"_s, u"手机号码"_s, u"学位"_s, u"所学专业"_s, u"毕业院校"_s,
                              u"电脑水平"_s, u"外语水平"_s},
                     .number = {u"期待工资"_s, u"年龄"_s},
                     .date = {u"登记日期"_s, u"出生日期"_s}};
    m.queryTitle = u"人才储备_高级查询"_s;
    m.importCaption = u"导入数据_人才储备"_s;
    // The order matters: the edit window's print button calls print(1), which is the second entry,
    // 打印人才. An entry inserted before it would make that button print something else.
    m.prints = {{.caption = u"报表打印"_s, .templateName = u"zhaopinRc"_s, .objectName = u"printTalentsItem"_s,
                 .designCaption = u"报表设计"_s, .designObjectName = u"designTalentsItem"_s},
                {.caption = u"打印人才"_s, .templateName = u"zhaopinRcDq"_s, .objectName = u"printTalentItem"_s}};
    // Printing from the talent window prints what it shows.
    m.printKeepsEdit = true;
    // The export and import buttons are picked from the standard toolbar by position, 8 and 9. If
    // the order of that toolbar changes, these two picks must change with it.
    m.toolbar = {toolButton(A::Add, u"addButton"_s, u"添加人才"_s),
                 toolButton(A::Edit, u"editButton"_s, u"修改资料"_s),
                 toolButton(A::DeleteOne, u"deleteButton"_s, u"单个删除"_s),
                 toolButton(A::DeleteMarked, u"deleteMarkedButton"_s, u"批量删除"_s),
                 toolButton(A::AdvancedQuery, u"queryButton"_s, u"人才查询"_s),
                 toolButton(A::ShowAll, u"showAllButton"_s, u"全部记录"_s),
                 toolButton(A::Print, u"printButton"_s, u"报表打印"_s),
                 toolButton(A::Design, u"designButton"_s, u"报表设计"_s),
                 standardToolbar(m).at(8), // 导出数据
                 standardToolbar(m).at(9), // 导入数据
                 toolButton(A::Close, u"closeButton"_s, u"关闭窗口"_s)};
    m.addEditCaption = u"添加人才信息"_s;
    m.editCaption = u"修改人才信息"_s;
    // Runs on a fresh row, so a new talent starts with today's date as registration date and the
    // waiting status, both still editable in their boxes.
    m.newRowDefaults = [](RecordSet &row) {
        row.setValue(u"登记日期"_s, DateText::date(Clock::today()));
        row.setValue(u"状态"_s, kWaiting);
    };
    // Two history pages for the current talent, from the first selection and the screening. Both
    // statements filter on rcid through a placeholder and sort by [id], and each page lists its
    // columns in the order the statement selects them.
    m.detailPages = {
        {.title = u"初选历史"_s,
         .sql = u"select 初选结果,招聘岗位,考核内容,初选意见,初选日期 from [招聘初选] where rcid=? order by [id]"_s,
         .keyColumn = u"id"_s,
         .columns = {rowCountColumn(u"初选结果"_s, 80), moduleColumn(u"招聘岗位"_s, 80),
                     moduleColumn(u"考核内容"_s, 150), moduleColumn(u"初选意见"_s, 150), moduleColumn(u"初选日期"_s, 80)}},
        {.title = u"筛选历史"_s,
         .sql = u"select 筛选结果,招聘岗位,考核内容,筛选意见,筛选日期 from [招聘筛选] where rcid=? order by [id]"_s,
         .keyColumn = u"id"_s,
         .columns = {rowCountColumn(u"筛选结果"_s, 80), moduleColumn(u"招聘岗位"_s, 80),
                     moduleColumn(u"考核内容"_s, 150), moduleColumn(u"筛选意见"_s, 150), moduleColumn(u"筛选日期"_s, 80)}}};
    m.pictureColumn = u"Image"_s;
    m.pictureBesideDetails = true;
    m.pictureEmptyText = u"没有照片"_s;
    m.pictureNameColumn = u"姓名"_s;

    EditSpec &e = m.edit;
    e.formName = u"TfrmAddzpRc"_s;
    e.windowCaption = u"添加人才信息"_s;
    e.employeeArea = false;
    e.fields = pages(true);
    // These three combos go to the end of the field list in this order, which the dictionary lines
    // after the loop rely on.
    for (const auto &[field, label] : {std::pair{"应聘岗位", "应聘岗位："}, std::pair{"招聘计划", "招聘计划："},
                                       std::pair{"信息来源", "信息来源："}}) {
        EditField f = box(field, label, K::Combo);
        f.group = u"应聘信息"_s;
        e.fields << f;
    }
    // Addresses the combos just added by their distance from the end. With 30 fields from pages
    // and these 3 the size is 33, so index 30 (应聘岗位) gets 职务 and index 31 (招聘计划) gets its own
    // dictionary, while 信息来源 at 32 gets none. Both lines must run before the registration date is
    // appended, or each would hit the field after the intended one.
    e.fields[e.fields.size() - 3].dictionary = u"职务"_s;
    e.fields[e.fields.size() - 2].dictionary = u"招聘计划"_s;
    EditField registered = box("登记日期", "登记日期：", K::TypedDate);
    registered.group = u"应聘信息"_s;
    e.fields << registered;
    e.pageColumns = 2;
    e.continueVariant = true;
    e.continueCaption = u"保存并继续(&S)"_s;
    e.continueHint.clear();
    e.exitButton = false;
    e.stayCaption = u"保存(&S)"_s;
    e.cancelCaption = u"关闭(&C)"_s;
    e.cancelHint.clear();
    e.carriedColumns = {};
    e.navigation = true;
    // Stops at the first refusal, so the user sees one message at a time: age, expected salary,
    // then the three dates in the order listed. An empty optional lets the save go on.
    e.check = [](const EditState &state) -> std::optional<EditRefusal> {
        for (const char *number : {"年龄", "期待工资"}) {
            if (auto refusal = numberRefusal(state, QString::fromUtf8(number)))
                return refusal;
        }
        for (const char *date : {"出生日期", "毕业时间", "登记日期"}) {
            if (auto refusal = dateRefusal(state, QString::fromUtf8(date)))
                return refusal;
        }
        return std::nullopt;
    };
    // The callbacks below are stored in the module and run long after this function has returned.
    // They keep the context by pointer, so it must outlive the windows built from this module.
    ShellContext *context = &ctx;
    e.buttons = {EditButton{.caption = u"视频照相"_s, .objectName = u"cameraButton"_s,
                            .run = [context](RecordEditForm &form) { openCamera(*context, form); },
                            .pictureField = u"Image"_s},
                 EditButton{.caption = u"打印人才(&D)"_s, .objectName = u"printTalentButton"_s,
                            .run = [](RecordEditForm &form) { form.list().toolbars().print(1); },
                            .enabled = [](const RecordEditForm &form) {
                                // While the row is still being inserted there is no stored talent
                                // to print, so the button waits until the first save.
                                return form.rows().state() != RecordSet::State::Insert;
                            }}};
    // The camera's target points at this form's photo box and record set, so the camera is closed
    // along with the form.
    e.onClose = [context] { closeCamera(*context); };
    return m;
}

} // namespace TalentPool

// Registers a factory for each window name. The list form gets a newly built description, whereas
// the detail window is created without any row: whoever opens it has to call setRows. The settings
// window is a code table editor over three tables.
void registerTalentPool(WindowRegistry &windows)
{
    windows.add(u"TfrmZhaopinRc"_s, [](ShellContext &ctx) {
        return new RecordListForm(ctx, TalentPool::module(ctx), u"TfrmZhaopinRc"_s);
    });
    windows.add(u"TfrmRenCai"_s, [](ShellContext &ctx) { return new TfrmRenCai(ctx); });
    windows.add(u"TfrmSetZp"_s, [](ShellContext &ctx) {
        return new CodeTableEditor(ctx, CodeTableSpec::settingsTree(u"TfrmSetZp"_s, u"招聘设置"_s,
                                                                    {u"人才类型"_s, u"招聘方式"_s,
                                                                     u"面试步骤"_s}));
    });
}
