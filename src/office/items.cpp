#include "office/items.h"

#include "office/itempicker.h"
#include "office/itemtypes.h"
#include "office/stock.h"

#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/report/previewcall.h"
#include "platform/report/reportframe.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/korvanapplication.h"

#include <QMenu>
#include <QToolButton>

namespace Items {

namespace {

using A = ToolButton::Action;
using K = EditField::Kind;
using S = QString;

const S kOrder = S(" order by [物品编号]");

// 物品查询's menu under its button, made once per list window.
void popQueryMenu(RecordListForm &list)
{
    auto *menu = list.findChild<QMenu *>(S("PopupMenu1"));
    if (!menu) {
        menu = new QMenu(&list);
        menu->setObjectName(S("PopupMenu1"));
        RecordListForm *form = &list;
        menu->addAction(S("按物品编号查询"), form, [form] {
                findByNumber(*form, prompt().input(S("按编号查询"), S("输入物品编号：　　"), {}));
            })->setObjectName(S("N1"));
        menu->addAction(S("按物品名称查询"), form, [form] {
                findByName(*form, prompt().input(S("按名称查询"), S("输入物品名称：　　"), {}));
            })->setObjectName(S("N2"));
    }
    if (auto *button = list.findChild<QToolButton *>(S("SpeedButton4")))
        popupUnder(button, menu);
}

void reopen(RecordListForm &list, const S &sql, const QVariantList &binds)
{
    try {
        list.recordSet().close();
        list.recordSet().open(sql, binds);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
}

void printList(RecordListForm &list)
{
    if (!list.recordSet().isOpen())
        return;
    PreviewCall::gridReport(printSnapshot(list.recordSet()), S("物品资料"), printDateHeader(), &list);
}

EditField box(const S &field, const S &label, K kind, const S &objectName = {})
{
    return editField(field, label, kind, objectName);
}

} // namespace

QString moneyFormat()
{
    return S("￥,0.00");
}

GridColumn summedColumn(const QString &field, int width, const QColor &colour, const QString &format)
{
    GridColumn c = moduleColumn(field, width);
    c.footer = GridColumn::Footer::Sum;
    c.format = format;
    return styledColumn(c, colour, true);
}

std::optional<EditRefusal> numberTaken(Db &db, const QString &number, const QVariant &editedKey)
{
    QString sql = S("select count(*) from [物品管理] where [物品编号]=?");
    QVariantList binds{number};
    if (!editedKey.isNull()) {
        sql += S(" and [sid]<>?");
        binds << editedKey;
    }
    if (db.scalar(sql, binds, S("检查物品编号")).toInt() > 0)
        return EditRefusal{S("物品编号不能重复！"), S("物品编号")};
    return std::nullopt;
}

void findByNumber(RecordListForm &list, const QString &number)
{
    reopen(list, S("select * from [物品管理] where [物品编号]=?") + kOrder, {number});
}

void findByName(RecordListForm &list, const QString &name)
{
    reopen(list, S("select * from [物品管理] where [物品名称] like ?") + kOrder, {S("%") + name + S("%")});
}

GridSnapshot printSnapshot(const RecordSet &rows)
{
    struct Printed {
        const char *field;
        int width;
        bool numeric;
    };
    const Printed printed[] = {{"物品编号", 80, false}, {"物品名称", 150, false}, {"物品类型", 120, false},
                               {"单价", 60, true},      {"数量", 60, true},       {"金额", 100, true},
                               {"登记日期", 80, false}, {"计算库存", 60, false}};
    GridSnapshot snap;
    snap.title = S("物品资料");
    for (const Printed &p : printed) {
        GridSnapshot::Column c;
        c.title = S::fromUtf8(p.field);
        c.width = p.width;
        c.numeric = p.numeric;
        if (p.numeric)
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        snap.columns << c;
    }
    for (int r = 0; r < rows.recordCount(); ++r) {
        QVariantList values;
        for (const Printed &p : printed) {
            const QVariant v = rows.valueAt(r, S::fromUtf8(p.field));
            values << DateText::fromVariant(v);
        }
        snap.rows << values;
    }
    return snap;
}

RecordModule module()
{
    RecordModule m;
    m.table = S("物品管理");
    m.noEmployee = true;
    m.unscoped = true;
    m.showListsAll = true;
    m.numberColumn = S("物品编号");
    m.nameColumn = S("物品名称");
    m.keyOrder = kOrder;
    m.listOrder = kOrder;
    m.recordName = S("记录");
    m.columns = {totalLabelColumn(S("物品编号"), 80), rowCountColumn(S("物品名称"), 150), moduleColumn(S("物品类型"), 100),
                 moduleColumn(S("单价"), 60), summedColumn(S("数量"), 60, Qt::blue),
                 summedColumn(S("金额"), 100, Qt::red, moneyFormat()), moduleColumn(S("计算库存"), 60),
                 moduleColumn(S("登记日期"), 80), moduleColumn(S("备注"), 150)};
    m.frozenColumns = 0;
    m.categories = {CategoryNode{.column = S("物品类型"), .fromDictionary = true, .picture = 2, .listsAll = true,
                                 .valuesBeside = true}};
    m.addEditCaption = S("添加物品");
    m.editCaption = S("修改物品资料");
    m.importCaption = S("导入数据_物品管理");
    m.toolbar = {toolButton(A::Add, S("SpeedButton1"), S("添加物品")),
                 toolButton(A::Edit, S("SpeedButton2"), S("修改资料")),
                 toolButton(A::DeleteOne, S("SpeedButton3"), S("删除物品")),
                 moduleButton(S("SpeedButton4"), S("物品查询"), popQueryMenu),
                 toolButton(A::ShowAll, S("SpeedButton5"), S("全部记录")),
                 moduleButton(S("SpeedButton6"), S("报表打印"), printList),
                 toolButton(A::Export, S("SpeedButton7"), S("导出数据")),
                 toolButton(A::Import, S("SpeedButton8"), S("导入数据")),
                 toolButton(A::Close, S("SpeedButton9"), S("关闭窗口"))};
    m.newRowDefaults = [](RecordSet &row) {
        row.setValue(S("单价"), 0);
        row.setValue(S("数量"), 0);
        row.setValue(S("金额"), 0);
        row.setValue(S("登记日期"), DateText::date(Clock::today()));
        row.setValue(S("计算库存"), S("是"));
    };

    EditSpec &e = m.edit;
    e.formName = S("TfrmAddWp");
    e.windowCaption = S("添加物品");
    EditField type = box(S("物品类型"), S("物品类型："), K::Combo, S("DBComboBox1"));
    type.dictionary = S("物品类型");
    type.focusOnChoice = S("单价");
    EditField price = box(S("单价"), S("单价："), K::Number, S("DBEdit3"));
    price.suffix = S("元");
    EditField quantity = box(S("数量"), S("数量："), K::Number, S("DBNumberEditEh1"));
    quantity.onLeave = [](Db &, RecordSet &row, const EditState &s) {
        if (const auto amount = Stock::itemAmount(s.text(S("单价")), s.text(S("数量"))))
            row.setValue(S("金额"), *amount);
    };
    EditField amount = box(S("金额"), S("金额："), K::Number, S("DBNumberEditEh2"));
    amount.suffix = S("元");
    EditField keep = box(S("计算库存"), S("计算库存："), K::List, S("DBComboBox2"));
    keep.items = {S("是"), S("否")};
    EditField date = box(S("登记日期"), S("登记时间："), K::Date, S("DBDateTimeEditEh1"));
    date.hint = S("单击更换日期输入方法");
    e.fields = {requiredField(box(S("物品编号"), S("物品编号："), K::Text, S("DBEdit1")), S("物品编号必须填写！")),
                requiredField(box(S("物品名称"), S("物品名称："), K::Text, S("DBEdit2")), S("物品名称必须填写！")),
                type, price, quantity, amount, keep, date,
                box(S("备注"), S("备注："), K::Memo, S("DBMemo1"))};
    e.employeeArea = false;
    e.continueVariant = true;
    e.continueCaption = S("保存并继续");
    e.exitCaption = S("保存并退出");
    e.cancelCaption = S("取消");
    e.exitMessage = S("操作成功！");
    e.carriedColumns = {S("计算库存")};
    e.continueFocus = S("物品编号");
    e.derive = [](RecordSet &row) {
        if (const auto a = Stock::itemAmount(row.value(S("单价")).toString(), row.value(S("数量")).toString()))
            row.setValue(S("金额"), *a);
    };
    e.check = [](const EditState &s) -> std::optional<EditRefusal> {
        for (const char *number : {"单价", "数量", "金额"}) {
            if (auto refusal = numberRefusal(s, S::fromUtf8(number)))
                return refusal;
        }
        if (!s.form)
            return std::nullopt;
        const RecordSet &rows = s.form->list().recordSet();
        const QVariant key = s.adding ? QVariant() : rows.value(S("sid"));
        return numberTaken(rows.db(), s.text(S("物品编号")), key);
    };
    return m;
}

} // namespace Items

void registerItems(WindowRegistry &windows)
{
    registerItemTypes(windows);
    registerItemPicker(windows);
    windows.add(QStringLiteral("TfrmWupin"), [](ShellContext &ctx) {
        auto *list = new RecordListForm(ctx, Items::module(), QStringLiteral("TfrmWupin"));
        list->setWindowTitle(QStringLiteral("物品资料管理"));
        list->setListMode(ListMode::lmManage);
        return list;
    });
}
