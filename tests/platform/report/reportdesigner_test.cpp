// The report designer driven through its form.
#include "reporttestsupport.h"
#include "support/dbtest.h"
#include "support/widgets.h"

#include "platform/report/designercolumns.h"
#include "platform/report/designeritems.h"
#include "platform/report/frmyulan.h"
#include "platform/report/previewcall.h"
#include "platform/report/reportdesigner.h"
#include "platform/report/reportrender.h"
#include "platform/report/templatefile.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Four employees shown in a grid, and a designer opened over them. The grid supplies the starting
// columns wherever a test has saved no template of its own.
class Designer : public DbTest {
protected:
    void prepare() override
    {
        // Numbers run from 001 to 004 and pay from 1000 to 4000. Only the second has a real name,
        // 张三, which the tests look for in printed output.
        for (int i = 1; i <= 4; ++i)
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[基本工资]) values (?,?,?,?)"_s,
                      {u"00%1"_s.arg(i), i == 2 ? u"张三"_s : u"员工%1"_s.arg(i),
                       u"总公司"_s, 1000.0 * i});
        rows = std::make_unique<RecordSet>(db());
        rows->open(u"select * from [人事档案] order by [编号]"_s);
        grid = std::make_unique<DataGrid>();
        grid->setRecordSet(rows.get());
        grid->setColumns({{u"编号"_s, u"编号"_s, 70, {}, true, GridColumn::Footer::None, {}},
                          {u"姓名"_s, u"姓名"_s, 80, {}, true, GridColumn::Footer::Count, {}},
                          {u"基本工资"_s, u"基本工资"_s, 90, u"0.00"_s, true,
                           GridColumn::Footer::Sum, {}}});
    }
    void TearDown() override
    {
        // Taken down in reverse order of use: the designer's data reads from the record set and
        // the grid points at it, so both must go before it, and the record set before the
        // database.
        designer.reset();
        grid.reset();
        rows.reset();
        DbTest::TearDown();
    }

    // Goes the way the program does: the template comes from its file if there is one, otherwise
    // from the grid, and the designer is told which it was.
    void openDesigner(const QString &name)
    {
        bool fromFile = false;
        const ReportTemplate tpl = listReportTemplate(name, *rows, grid.get(), u"员工名单"_s, &fromFile);
        // When a designer is already open, the new one is built first and the old one destroyed by
        // the assignment.
        designer = std::make_unique<ReportDesigner>(name, tpl, fromFile, std::make_shared<RecordSetData>(*rows));
        designer->show();
    }
    // Finds a control by its object name. A missing one is recorded as a failure but null is still
    // returned, so a caller that uses the result at once will crash.
    template <typename W>
    W *widget(const char *name) const
    {
        W *w = designer->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QTableWidget *columns() const { return widget<QTableWidget>("columnsTable"); }
    // Reads the captions from column 1 of the table in row order, which is also the order of the
    // report's columns.
    QStringList captions() const
    {
        QStringList out;
        for (int r = 0; r < columns()->rowCount(); ++r)
            out.append(columns()->item(r, 1)->text());
        return out;
    }
    // Prints the named template over the rows to a PDF and returns its text.
    QString reprint(const QString &name)
    {
        // Loads the template by name again, so the output shows what was saved and not what the
        // designer still holds in memory.
        const ReportTemplate tpl = listReportTemplate(name, *rows, grid.get(), QString());
        const QString path = folder.path(name + u".pdf"_s);
        EXPECT_EQ(writePdf(layoutReport(tpl, RecordSetData(*rows)), path), QString());
        return pdfText(path);
    }

    ReportFolder folder;
    ScriptedPrompt script;
    std::unique_ptr<RecordSet> rows;
    std::unique_ptr<DataGrid> grid;
    std::unique_ptr<ReportDesigner> designer;
};
KORVAN_ENGINES(Designer);

// Follows an edit all the way: table cell, saved file, then the text of a printed PDF.
TEST_P(Designer, ChangedCaptionAndWidthAreSavedAndPrinted)
{
    ReportTemplate tpl = dataGridTemplate(*grid, u"员工名单"_s);
    ASSERT_EQ(saveTemplate(tpl, templatePath(u"txl"_s)), QString());
    // Shows that the template prints with its old caption before anything is edited.
    EXPECT_TRUE(reprint(u"txl"_s).contains(u"姓名"_s));

    openDesigner(u"txl"_s);
    EXPECT_EQ(designer->objectName(), u"ReportDesigner"_s);
    EXPECT_EQ(captions(), (QStringList{u"编号"_s, u"姓名"_s, u"基本工资"_s}));
    columns()->item(1, 1)->setText(u"员工姓名"_s);
    columns()->item(1, 2)->setText(u"42"_s);
    EXPECT_TRUE(designer->isModified());
    click(designer.get(), "btnSave");
    EXPECT_EQ(script.last().text, u"报表模板保存成功！"_s);
    EXPECT_FALSE(designer->isModified());

    const TemplateLoad saved = loadTemplate(templatePath(u"txl"_s));
    ASSERT_TRUE(saved.tpl.has_value());
    EXPECT_EQ(saved.tpl->table.columns.at(1).caption, u"员工姓名"_s);
    EXPECT_DOUBLE_EQ(saved.tpl->table.columns.at(1).width, 42);
    const QString text = reprint(u"txl"_s);
    // The old caption 姓名 is part of the new one, so only the full new caption proves the change.
    EXPECT_TRUE(text.contains(u"员工姓名"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"张三"_s));
}

// Starting from the grid does not count as a change, although no file exists yet. The file appears
// only once the template is saved.
TEST_P(Designer, MissingTemplateStartsFromTheGridAndIsSavedAsANewFile)
{
    openDesigner(u"peixun"_s);
    EXPECT_TRUE(widget<QLabel>("fileLabel")->text().contains(u"尚未建立"_s));
    EXPECT_EQ(widget<QLineEdit>("titleEdit")->text(), u"员工名单"_s);
    EXPECT_EQ(captions(), (QStringList{u"编号"_s, u"姓名"_s, u"基本工资"_s}));
    EXPECT_FALSE(designer->isModified());

    widget<QLineEdit>("titleEdit")->setText(u"培训名单"_s);
    // The first entry stands for portrait, as the saved page shows below.
    widget<QComboBox>("orientationCombo")->setCurrentIndex(0);
    widget<QDoubleSpinBox>("marginTop")->setValue(12);
    // Pay moves from third to second place, then the first row is removed: 编号, 姓名, 基本工资 becomes
    // 编号, 基本工资, 姓名 and finally 基本工资, 姓名.
    columns()->selectRow(2);
    click(designer.get(), "btnColumnUp");
    columns()->selectRow(0);
    click(designer.get(), "btnRemoveColumn");
    click(designer.get(), "btnSave");

    const TemplateLoad saved = loadTemplate(templatePath(u"peixun"_s));
    ASSERT_TRUE(saved.tpl.has_value());
    EXPECT_EQ(saved.tpl->title, u"培训名单"_s);
    EXPECT_EQ(saved.tpl->page.orientation, QPageLayout::Portrait);
    EXPECT_DOUBLE_EQ(saved.tpl->page.margins.top(), 12);
    ASSERT_EQ(saved.tpl->table.columns.size(), 2);
    EXPECT_EQ(saved.tpl->table.columns.at(0).field, u"基本工资"_s);
    // The footer moves along with its column, though the order was changed in the table.
    EXPECT_EQ(saved.tpl->table.columns.at(0).footer, ColumnFooter::Sum);
    EXPECT_EQ(saved.tpl->table.columns.at(1).field, u"姓名"_s);
    EXPECT_TRUE(widget<QLabel>("fileLabel")->text().endsWith(u"peixun.json"_s));
}

// Text, zero and a negative number are all refused with the same message, and the cell goes back
// to its former width.
TEST_P(Designer, AWidthThatIsNoNumberIsRefused)
{
    openDesigner(u"txl"_s);
    const QString before = columns()->item(0, 2)->text();
    for (const QString &typed : {u"abc"_s, u"0"_s, u"-5"_s}) {
        // Cleared for each input so that exactly one message is expected. Putting the old text
        // back changes the cell as well and must not raise a second one.
        script.clear();
        columns()->item(0, 2)->setText(typed);
        ASSERT_EQ(script.shown().size(), 1) << typed.toStdString();
        EXPECT_EQ(script.last().text, u"宽度输入错误！"_s);
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_EQ(columns()->item(0, 2)->text(), before);
    }
    // Fractions of a millimetre are accepted, so not every unusual entry is turned away.
    columns()->item(0, 2)->setText(u"31.5"_s);
    EXPECT_DOUBLE_EQ(designer->currentTemplate().table.columns.at(0).width, 31.5);
}

// Reads the edited template straight from the form, without saving, to see that values from the
// table are merged into the items and do not replace them whole.
TEST_P(Designer, CardItemsArePlacedAndKeepWhatTheFormDoesNotShow)
{
    ReportTemplate tpl;
    tpl.kind = LayoutKind::Card;
    CardItem label = placedItem(CardItemKind::Text, u"姓名：[姓名]"_s, QRectF(0, 0, 40, 8));
    // The fill and the font colour are set here and never touched through the form, so they show
    // whether an edit loses them.
    label.fill = QColor(0xee, 0xee, 0xee);
    label.font.color = Qt::darkBlue;
    tpl.card.items = {label};
    ASSERT_EQ(saveTemplate(tpl, templatePath(u"shangGang"_s)), QString());

    openDesigner(u"shangGang"_s);
    auto *items = widget<QTableWidget>("itemsTable");
    ASSERT_EQ(items->rowCount(), 1);
    // Cell 3 is the item's left position and cell 8 its font size, as the checks on the first item
    // confirm.
    items->item(0, 3)->setText(u"15"_s);
    items->item(0, 8)->setText(u"14"_s);
    items->selectRow(0);
    click(designer.get(), "btnAddItem");
    ASSERT_EQ(items->rowCount(), 2);
    // Kind and content are chosen in combo boxes set into the cells, so they are reached through
    // cellWidget() and not through item().
    qobject_cast<QComboBox *>(items->cellWidget(1, 0))->setCurrentText(u"图片"_s);
    items->item(1, 1)->setText(u"Picture1"_s);
    qobject_cast<QComboBox *>(items->cellWidget(1, 2))->setCurrentText(u"Image"_s);
    widget<QDoubleSpinBox>("cardHeight")->setValue(55);
    widget<QCheckBox>("cardPageBreak")->setChecked(true);
    // Words in a position cell are refused. This is the last edit, so the message checked next can
    // only be its own.
    items->item(1, 4)->setText(u"上面"_s);
    EXPECT_EQ(script.last().text, u"位置或大小输入错误！"_s);

    const ReportTemplate edited = designer->currentTemplate();
    ASSERT_EQ(edited.card.items.size(), 2);
    EXPECT_DOUBLE_EQ(edited.card.items.at(0).rect.x(), 15);
    EXPECT_DOUBLE_EQ(edited.card.items.at(0).font.size, 14);
    EXPECT_EQ(edited.card.items.at(0).fill, label.fill);
    EXPECT_EQ(edited.card.items.at(0).font.color, label.font.color);
    EXPECT_EQ(edited.card.items.at(1).kind, CardItemKind::Picture);
    EXPECT_EQ(edited.card.items.at(1).name, u"Picture1"_s);
    EXPECT_EQ(edited.card.items.at(1).text, u"Image"_s);
    EXPECT_DOUBLE_EQ(edited.card.height, 55);
    EXPECT_TRUE(edited.card.pageBreak);
}

// The preview shows the template as it stands in the form, since nothing is saved before the
// button is pressed.
TEST_P(Designer, PreviewShowsTheEditedReport)
{
    openDesigner(u"txl"_s);
    widget<QLineEdit>("titleEdit")->setText(u"设计中的名单"_s);
    widget<QLineEdit>("footerLeft")->setText(u"制表人：管理员"_s);
    QStringList shown;
    // Has to be queued before the click, which returns only after the preview is closed. The timer
    // runs while the window is open, takes the texts of the first page and closes it.
    QTimer::singleShot(0, [&] {
        TfrmYulan *window = PreviewCall::window();
        ASSERT_NE(window, nullptr);
        shown = pageTexts(window->document(), 0);
        window->close();
    });
    click(designer.get(), "btnPreview");
    EXPECT_TRUE(shown.contains(u"设计中的名单"_s));
    EXPECT_TRUE(shown.contains(u"制表人：管理员"_s));
    EXPECT_TRUE(shown.contains(u"张三"_s));
    EXPECT_EQ(PreviewCall::window(), nullptr);
}

// Runs through the three answers: Cancel keeps the form open, No closes it without a file, and Yes
// saves and then closes.
TEST_P(Designer, ClosingAModifiedTemplateAsksToSave)
{
    const struct {
        Prompt::Answer answer;
        bool open;
        bool saved;
    } cases[] = {{Prompt::Answer::Cancel, true, false}, {Prompt::Answer::No, false, false}, {Prompt::Answer::Yes, false, true}};
    for (const auto &c : cases) {
        // Removed at the start of each round, so the file's existence at the end tells whether
        // this round's answer saved it.
        QFile::remove(templatePath(u"txl"_s));
        openDesigner(u"txl"_s);
        script.clear();
        click(designer.get(), "btnClose"); // nothing changed: closes without a question
        EXPECT_TRUE(script.shown().isEmpty());
        EXPECT_FALSE(designer->isVisible());

        // Closing only hid the form, so the same designer is shown again and now gets a change.
        designer->show();
        widget<QLineEdit>("titleEdit")->setText(u"新标题"_s);
        // The answer is laid ready before the click, because the question is asked while the click
        // is still being handled.
        script.answer(c.answer);
        click(designer.get(), "btnClose");
        ASSERT_FALSE(script.shown().isEmpty());
        // The first message is compared and not the last, so a message about the saving after Yes
        // does not get in the way.
        EXPECT_EQ(script.shown().first().text, u"报表模板已修改，是否保存？"_s);
        EXPECT_EQ(script.shown().first().buttons, Prompt::Buttons::YesNoCancel);
        EXPECT_EQ(designer->isVisible(), c.open);
        EXPECT_EQ(QFile::exists(templatePath(u"txl"_s)), c.saved);
    }
}

} // namespace
