/*
 * Builds the item register: a list window over 物品管理, its add and edit form, the searches by number
 * and name, and the printed grid. Items::module describes the window as a RecordModule, with its
 * buttons, new-row defaults and form rules supplied as callbacks. The searches reopen the list's
 * own record set, and printing reads that same set, so a printout after a search holds the found
 * rows. The form's check tests the three numeric fields first and then asks numberTaken about the
 * item number. registerItems also registers the type editor and the picker.
 */
#include "office/items.h"

#include "office/itempicker.h"
#include "office/itemtypes.h"
#include "office/stock.h"

#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "platform/report/previewcall.h"
#include "platform/report/reportframe.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/korvanapplication.h"

#include <QMenu>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace Items {

namespace {

using A = ToolButton::Action;
using K = EditField::Kind;

// The leading space matters: both searches append this straight after their condition, giving "...
// like ? order by [物品编号]".
const QString kOrder = u" order by [物品编号]"_s;

// 物品查询's menu under its button, made once per list window.
void popQueryMenu(RecordListForm &list)
{
    // The object name serves as the cache: a second click finds the menu that the first one built.
    // The list is its parent, so the menu goes away with the window.
    auto *menu = list.findChild<QMenu *>(u"PopupMenu1"_s);
    if (!menu) {
        menu = new QMenu(&list);
        menu->setObjectName(u"PopupMenu1"_s);
        // The actions outlive this call, so they capture the window's address by value. Passing
        // form as the context object also drops the connections when the window is destroyed.
        RecordListForm *form = &list;
        menu->addAction(u"按物品编号查询"_s, form, [form] {
                findByNumber(*form, prompt().input(u"按编号查询"_s, u"输入物品编号：　　"_s, {}));
            })->setObjectName(u"N1"_s);
        menu->addAction(u"按物品名称查询"_s, form, [form] {
                findByName(*form, prompt().input(u"按名称查询"_s, u"输入物品名称：　　"_s, {}));
            })->setObjectName(u"N2"_s);
    }
    if (auto *button = list.findChild<QToolButton *>(u"SpeedButton4"_s))
        popupUnder(button, menu);
}

void printList(RecordListForm &list)
{
    if (!list.recordSet().isOpen())
        return;
    PreviewCall::gridReport(printSnapshot(list.recordSet()), u"物品资料"_s, printDateHeader(), &list);
}

EditField box(const QString &field, const QString &label, K kind, const QString &objectName = {})
{
    return editField(field, label, kind, objectName);
}

} // namespace

QString moneyFormat()
{
    return u"￥,0.00"_s;
}

GridColumn summedColumn(const QString &field, int width, const QColor &colour, const QString &format)
{
    GridColumn c = moduleColumn(field, width);
    c.footer = GridColumn::Footer::Sum;
    c.format = format;
    return styledColumn(c, colour, true);
}

// Counts the rows that carry this number and refuses on one or more. While adding, "A001" is
// looked up in the whole table; while editing the row with sid 7, "and [sid]<>7" is added, so an
// item saved under its unchanged number does not collide with itself. The binds must stay in the
// order of the question marks.
std::optional<EditRefusal> numberTaken(Db &db, const QString &number, const QVariant &editedKey)
{
    QString sql = u"select count(*) from [物品管理] where [物品编号]=?"_s;
    QVariantList binds{number};
    if (!editedKey.isNull()) {
        sql += u" and [sid]<>?"_s;
        binds << editedKey;
    }
    if (db.scalar(sql, binds, u"检查物品编号"_s).toInt() > 0)
        return EditRefusal{.message = u"物品编号不能重复！"_s, .focus = u"物品编号"_s};
    return std::nullopt;
}

void findByNumber(RecordListForm &list, const QString &number)
{
    KorvanApplication::runShowingFailure([&] {
        // The check comes before the query inside the same guarded block, so when it throws the
        // query is not run.
        checkSearchText(u"find the items"_s, u"物品编号"_s, number, u"物品管理"_s, u"物品编号"_s);
        list.recordSet().open(u"select * from [物品管理] where [物品编号]=?"_s + kOrder, {number});
    }, u"按物品编号查找失败，列表是空的。"_s);
}

void findByName(RecordListForm &list, const QString &name)
{
    KorvanApplication::runShowingFailure([&] {
        checkSearchText(u"find the items"_s, u"物品名称"_s, name, u"物品管理"_s, u"物品名称"_s);
        // The wildcards belong to the bound value, not to the SQL text: typing 纸 binds %纸%, which
        // finds it anywhere in the name.
        list.recordSet().open(u"select * from [物品管理] where [物品名称] like ?"_s + kOrder, {u"%"_s + name + u"%"_s});
    }, u"按物品名称查找失败，列表是空的。"_s);
}

GridSnapshot printSnapshot(const RecordSet &rows)
{
    struct Printed {
        const char *field;
        int width;
        bool numeric;
    };
    // This one table drives both the heading loop and the cell loop, which keeps each value under
    // its own heading. Add, move or drop a printed column here; the field name doubles as the
    // title and as the key for valueAt.
    const Printed printed[] = {{"物品编号", 80, false}, {"物品名称", 150, false}, {"物品类型", 120, false},
                               {"单价", 60, true},      {"数量", 60, true},       {"金额", 100, true},
                               {"登记日期", 80, false}, {"计算库存", 60, false}};
    GridSnapshot snap;
    snap.title = u"物品资料"_s;
    for (const Printed &p : printed) {
        GridSnapshot::Column c;
        c.title = QString::fromUtf8(p.field);
        c.width = p.width;
        c.numeric = p.numeric;
        if (p.numeric)
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        snap.columns << c;
    }
    // An empty record set skips this loop, and the result still carries the title and the
    // headings.
    for (int r = 0; r < rows.recordCount(); ++r) {
        QVariantList values;
        for (const Printed &p : printed) {
            const QVariant v = rows.valueAt(r, QString::fromUtf8(p.field));
            values << DateText::fromVariant(v);
        }
        snap.rows << values;
    }
    return snap;
}

RecordModule module()
{
    RecordModule m;
    m.table = u"物品管理"_s;
    m.noEmployee = true;
    m.unscoped = true;
    m.showListsAll = true;
    m.numberColumn = u"物品编号"_s;
    m.nameColumn = u"物品名称"_s;
    m.keyOrder = kOrder;
    m.listOrder = kOrder;
    m.recordName = u"记录"_s;
    m.columns = {totalLabelColumn(u"物品编号"_s, 80), rowCountColumn(u"物品名称"_s, 150), moduleColumn(u"物品类型"_s, 100),
                 moduleColumn(u"单价"_s, 60), summedColumn(u"数量"_s, 60, Qt::blue),
                 summedColumn(u"金额"_s, 100, Qt::red, moneyFormat()), moduleColumn(u"计算库存"_s, 60),
                 moduleColumn(u"登记日期"_s, 80), moduleColumn(u"备注"_s, 150)};
    m.frozenColumns = 0;
    m.categories = {CategoryNode{.column = u"物品类型"_s, .fromDictionary = true, .picture = 2, .listsAll = true,
                                 .valuesBeside = true}};
    m.addEditCaption = u"添加物品"_s;
    m.editCaption = u"修改物品资料"_s;
    m.importCaption = u"导入数据_物品管理"_s;
    // popQueryMenu looks its button up by the name SpeedButton4, so renaming that button here
    // without changing the lookup would leave the menu unshown.
    m.toolbar = {toolButton(A::Add, u"SpeedButton1"_s, u"添加物品"_s),
                 toolButton(A::Edit, u"SpeedButton2"_s, u"修改资料"_s),
                 toolButton(A::DeleteOne, u"SpeedButton3"_s, u"删除物品"_s),
                 moduleButton(u"SpeedButton4"_s, u"物品查询"_s, popQueryMenu),
                 toolButton(A::ShowAll, u"SpeedButton5"_s, u"全部记录"_s),
                 moduleButton(u"SpeedButton6"_s, u"报表打印"_s, printList),
                 toolButton(A::Export, u"SpeedButton7"_s, u"导出数据"_s),
                 toolButton(A::Import, u"SpeedButton8"_s, u"导入数据"_s),
                 toolButton(A::Close, u"SpeedButton9"_s, u"关闭窗口"_s)};
    // A new item starts with zeros in all three numeric fields, today's date and 是 for 计算库存.
    m.newRowDefaults = [](RecordSet &row) {
        row.setValue(u"单价"_s, 0);
        row.setValue(u"数量"_s, 0);
        row.setValue(u"金额"_s, 0);
        row.setValue(u"登记日期"_s, DateText::date(Clock::today()));
        row.setValue(u"计算库存"_s, u"是"_s);
    };

    EditSpec &e = m.edit;
    e.formName = u"TfrmAddWp"_s;
    e.windowCaption = u"添加物品"_s;
    EditField type = box(u"物品类型"_s, u"物品类型："_s, K::Combo, u"DBComboBox1"_s);
    type.dictionary = u"物品类型"_s;
    type.focusOnChoice = u"单价"_s;
    EditField price = box(u"单价"_s, u"单价："_s, K::Number, u"DBEdit3"_s);
    price.suffix = u"元"_s;
    EditField quantity = box(u"数量"_s, u"数量："_s, K::Number, u"DBNumberEditEh1"_s);
    // Refreshes 金额 on leaving the quantity box. It works from the text in the form, and when
    // itemAmount gives no result the amount stays as it was.
    quantity.onLeave = [](Db &, RecordSet &row, const EditState &s) {
        if (const auto amount = Stock::itemAmount(s.text(u"单价"_s), s.text(u"数量"_s)))
            row.setValue(u"金额"_s, *amount);
    };
    EditField amount = box(u"金额"_s, u"金额："_s, K::Number, u"DBNumberEditEh2"_s);
    amount.suffix = u"元"_s;
    EditField keep = box(u"计算库存"_s, u"计算库存："_s, K::List, u"DBComboBox2"_s);
    // newRowDefaults writes 是, so that exact spelling has to remain among these choices.
    keep.items = {u"是"_s, u"否"_s};
    EditField date = box(u"登记日期"_s, u"登记时间："_s, K::Date, u"DBDateTimeEditEh1"_s);
    date.hint = u"单击更换日期输入方法"_s;
    e.fields = {requiredField(box(u"物品编号"_s, u"物品编号："_s, K::Text, u"DBEdit1"_s), u"物品编号必须填写！"_s),
                requiredField(box(u"物品名称"_s, u"物品名称："_s, K::Text, u"DBEdit2"_s), u"物品名称必须填写！"_s),
                type, price, quantity, amount, keep, date,
                box(u"备注"_s, u"备注："_s, K::Memo, u"DBMemo1"_s)};
    e.employeeArea = false;
    e.continueVariant = true;
    e.continueCaption = u"保存并继续"_s;
    e.exitCaption = u"保存并退出"_s;
    e.cancelCaption = u"取消"_s;
    e.exitMessage = u"操作成功！"_s;
    e.carriedColumns = {u"计算库存"_s};
    e.continueFocus = u"物品编号"_s;
    // The same calculation as in the quantity box's onLeave, but taken from the values held in the
    // row instead of the form's text. A missing result again leaves 金额 alone.
    e.derive = [](RecordSet &row) {
        if (const auto a = Stock::itemAmount(row.value(u"单价"_s).toString(), row.value(u"数量"_s).toString()))
            row.setValue(u"金额"_s, *a);
    };
    // Stops at the first refusal: with both 单价 and 金额 wrong, only 单价 is reported. The duplicate
    // query comes last, so it runs only after all three numbers have passed.
    e.check = [](const EditState &s) -> std::optional<EditRefusal> {
        for (const char *number : {"单价", "数量", "金额"}) {
            if (auto refusal = numberRefusal(s, QString::fromUtf8(number)))
                return refusal;
        }
        // The database is reached through the form's list, so without a form the check ends here,
        // with the numbers tested and the item number not looked up.
        if (!s.form)
            return std::nullopt;
        const RecordSet &rows = s.form->list().recordSet();
        // While editing, the key is the sid of the list's current row, so the list must stay on
        // the item being edited until the check is over.
        const QVariant key = s.adding ? QVariant() : rows.value(u"sid"_s);
        return numberTaken(rows.db(), s.text(u"物品编号"_s), key);
    };
    return m;
}

} // namespace Items

void registerItems(WindowRegistry &windows)
{
    registerItemTypes(windows);
    registerItemPicker(windows);
    // The module is built anew for each window, so a change made to one window's description does
    // not reach another.
    windows.add(u"TfrmWupin"_s, [](ShellContext &ctx) {
        auto *list = new RecordListForm(ctx, Items::module(), u"TfrmWupin"_s);
        list->setWindowTitle(u"物品资料管理"_s);
        list->setListMode(ListMode::lmManage);
        return list;
    });
}
