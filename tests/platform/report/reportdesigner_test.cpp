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

namespace {

class Designer : public DbTest {
protected:
    void prepare() override
    {
        for (int i = 1; i <= 4; ++i)
            db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[所属部门],[基本工资]) values (?,?,?,?)"),
                      {QStringLiteral("00%1").arg(i), i == 2 ? QStringLiteral("张三") : QStringLiteral("员工%1").arg(i),
                       QStringLiteral("总公司"), 1000.0 * i});
        rows = std::make_unique<RecordSet>(db());
        rows->open(QStringLiteral("select * from [人事档案] order by [编号]"));
        grid = std::make_unique<DataGrid>();
        grid->setRecordSet(rows.get());
        grid->setColumns({{QStringLiteral("编号"), QStringLiteral("编号"), 70, {}, true, GridColumn::Footer::None, {}},
                          {QStringLiteral("姓名"), QStringLiteral("姓名"), 80, {}, true, GridColumn::Footer::Count, {}},
                          {QStringLiteral("基本工资"), QStringLiteral("基本工资"), 90, QStringLiteral("0.00"), true,
                           GridColumn::Footer::Sum, {}}});
    }
    void TearDown() override
    {
        designer.reset();
        grid.reset();
        rows.reset();
        DbTest::TearDown();
    }

    void openDesigner(const QString &name)
    {
        bool fromFile = false;
        const ReportTemplate tpl = listReportTemplate(name, *rows, grid.get(), QStringLiteral("员工名单"), &fromFile);
        designer = std::make_unique<ReportDesigner>(name, tpl, fromFile, std::make_shared<RecordSetData>(*rows));
        designer->show();
    }
    template <typename W>
    W *widget(const char *name) const
    {
        W *w = designer->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QTableWidget *columns() const { return widget<QTableWidget>("columnsTable"); }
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
        const ReportTemplate tpl = listReportTemplate(name, *rows, grid.get(), QString());
        const QString path = folder.path(name + QStringLiteral(".pdf"));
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

TEST_P(Designer, ChangedCaptionAndWidthAreSavedAndPrinted)
{
    ReportTemplate tpl = dataGridTemplate(*grid, QStringLiteral("员工名单"));
    ASSERT_EQ(saveTemplate(tpl, templatePath(QStringLiteral("txl"))), QString());
    EXPECT_TRUE(reprint(QStringLiteral("txl")).contains(QStringLiteral("姓名")));

    openDesigner(QStringLiteral("txl"));
    EXPECT_EQ(designer->objectName(), QStringLiteral("ReportDesigner"));
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("基本工资")}));
    columns()->item(1, 1)->setText(QStringLiteral("员工姓名"));
    columns()->item(1, 2)->setText(QStringLiteral("42"));
    EXPECT_TRUE(designer->isModified());
    click(designer.get(), "btnSave");
    EXPECT_EQ(script.last().text, QStringLiteral("报表模板保存成功！"));
    EXPECT_FALSE(designer->isModified());

    const TemplateLoad saved = loadTemplate(templatePath(QStringLiteral("txl")));
    ASSERT_TRUE(saved.tpl.has_value());
    EXPECT_EQ(saved.tpl->table.columns.at(1).caption, QStringLiteral("员工姓名"));
    EXPECT_DOUBLE_EQ(saved.tpl->table.columns.at(1).width, 42);
    const QString text = reprint(QStringLiteral("txl"));
    EXPECT_TRUE(text.contains(QStringLiteral("员工姓名"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("张三")));
}

TEST_P(Designer, MissingTemplateStartsFromTheGridAndIsSavedAsANewFile)
{
    openDesigner(QStringLiteral("peixun"));
    EXPECT_TRUE(widget<QLabel>("fileLabel")->text().contains(QStringLiteral("尚未建立")));
    EXPECT_EQ(widget<QLineEdit>("titleEdit")->text(), QStringLiteral("员工名单"));
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("基本工资")}));
    EXPECT_FALSE(designer->isModified());

    widget<QLineEdit>("titleEdit")->setText(QStringLiteral("培训名单"));
    widget<QComboBox>("orientationCombo")->setCurrentIndex(0);
    widget<QDoubleSpinBox>("marginTop")->setValue(12);
    columns()->selectRow(2);
    click(designer.get(), "btnColumnUp");
    columns()->selectRow(0);
    click(designer.get(), "btnRemoveColumn");
    click(designer.get(), "btnSave");

    const TemplateLoad saved = loadTemplate(templatePath(QStringLiteral("peixun")));
    ASSERT_TRUE(saved.tpl.has_value());
    EXPECT_EQ(saved.tpl->title, QStringLiteral("培训名单"));
    EXPECT_EQ(saved.tpl->page.orientation, QPageLayout::Portrait);
    EXPECT_DOUBLE_EQ(saved.tpl->page.margins.top(), 12);
    ASSERT_EQ(saved.tpl->table.columns.size(), 2);
    EXPECT_EQ(saved.tpl->table.columns.at(0).field, QStringLiteral("基本工资"));
    EXPECT_EQ(saved.tpl->table.columns.at(0).footer, ColumnFooter::Sum);
    EXPECT_EQ(saved.tpl->table.columns.at(1).field, QStringLiteral("姓名"));
    EXPECT_TRUE(widget<QLabel>("fileLabel")->text().endsWith(QStringLiteral("peixun.json")));
}

TEST_P(Designer, AWidthThatIsNoNumberIsRefused)
{
    openDesigner(QStringLiteral("txl"));
    const QString before = columns()->item(0, 2)->text();
    for (const QString &typed : {QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("-5")}) {
        script.clear();
        columns()->item(0, 2)->setText(typed);
        ASSERT_EQ(script.shown().size(), 1) << typed.toStdString();
        EXPECT_EQ(script.last().text, QStringLiteral("宽度输入错误！"));
        EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_EQ(columns()->item(0, 2)->text(), before);
    }
    columns()->item(0, 2)->setText(QStringLiteral("31.5"));
    EXPECT_DOUBLE_EQ(designer->currentTemplate().table.columns.at(0).width, 31.5);
}

TEST_P(Designer, CardItemsArePlacedAndKeepWhatTheFormDoesNotShow)
{
    ReportTemplate tpl;
    tpl.kind = LayoutKind::Card;
    CardItem label = placedItem(CardItemKind::Text, QStringLiteral("姓名：[姓名]"), QRectF(0, 0, 40, 8));
    label.fill = QColor(0xee, 0xee, 0xee);
    label.font.color = Qt::darkBlue;
    tpl.card.items = {label};
    ASSERT_EQ(saveTemplate(tpl, templatePath(QStringLiteral("shangGang"))), QString());

    openDesigner(QStringLiteral("shangGang"));
    auto *items = widget<QTableWidget>("itemsTable");
    ASSERT_EQ(items->rowCount(), 1);
    items->item(0, 3)->setText(QStringLiteral("15"));
    items->item(0, 8)->setText(QStringLiteral("14"));
    items->selectRow(0);
    click(designer.get(), "btnAddItem");
    ASSERT_EQ(items->rowCount(), 2);
    qobject_cast<QComboBox *>(items->cellWidget(1, 0))->setCurrentText(QStringLiteral("图片"));
    items->item(1, 1)->setText(QStringLiteral("Picture1"));
    qobject_cast<QComboBox *>(items->cellWidget(1, 2))->setCurrentText(QStringLiteral("Image"));
    widget<QDoubleSpinBox>("cardHeight")->setValue(55);
    widget<QCheckBox>("cardPageBreak")->setChecked(true);
    items->item(1, 4)->setText(QStringLiteral("上面"));
    EXPECT_EQ(script.last().text, QStringLiteral("位置或大小输入错误！"));

    const ReportTemplate edited = designer->currentTemplate();
    ASSERT_EQ(edited.card.items.size(), 2);
    EXPECT_DOUBLE_EQ(edited.card.items.at(0).rect.x(), 15);
    EXPECT_DOUBLE_EQ(edited.card.items.at(0).font.size, 14);
    EXPECT_EQ(edited.card.items.at(0).fill, label.fill);
    EXPECT_EQ(edited.card.items.at(0).font.color, label.font.color);
    EXPECT_EQ(edited.card.items.at(1).kind, CardItemKind::Picture);
    EXPECT_EQ(edited.card.items.at(1).name, QStringLiteral("Picture1"));
    EXPECT_EQ(edited.card.items.at(1).text, QStringLiteral("Image"));
    EXPECT_DOUBLE_EQ(edited.card.height, 55);
    EXPECT_TRUE(edited.card.pageBreak);
}

TEST_P(Designer, PreviewShowsTheEditedReport)
{
    openDesigner(QStringLiteral("txl"));
    widget<QLineEdit>("titleEdit")->setText(QStringLiteral("设计中的名单"));
    widget<QLineEdit>("footerLeft")->setText(QStringLiteral("制表人：管理员"));
    QStringList shown;
    QTimer::singleShot(0, [&] {
        TfrmYulan *window = PreviewCall::window();
        ASSERT_NE(window, nullptr);
        shown = pageTexts(window->document(), 0);
        window->close();
    });
    click(designer.get(), "btnPreview");
    EXPECT_TRUE(shown.contains(QStringLiteral("设计中的名单")));
    EXPECT_TRUE(shown.contains(QStringLiteral("制表人：管理员")));
    EXPECT_TRUE(shown.contains(QStringLiteral("张三")));
    EXPECT_EQ(PreviewCall::window(), nullptr);
}

TEST_P(Designer, ClosingAModifiedTemplateAsksToSave)
{
    const struct {
        Prompt::Answer answer;
        bool open;
        bool saved;
    } cases[] = {{Prompt::Answer::Cancel, true, false}, {Prompt::Answer::No, false, false}, {Prompt::Answer::Yes, false, true}};
    for (const auto &c : cases) {
        QFile::remove(templatePath(QStringLiteral("txl")));
        openDesigner(QStringLiteral("txl"));
        script.clear();
        click(designer.get(), "btnClose"); // nothing changed: closes without a question
        EXPECT_TRUE(script.shown().isEmpty());
        EXPECT_FALSE(designer->isVisible());

        designer->show();
        widget<QLineEdit>("titleEdit")->setText(QStringLiteral("新标题"));
        script.answer(c.answer);
        click(designer.get(), "btnClose");
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_EQ(script.shown().first().text, QStringLiteral("报表模板已修改，是否保存？"));
        EXPECT_EQ(script.shown().first().buttons, Prompt::Buttons::YesNoCancel);
        EXPECT_EQ(designer->isVisible(), c.open);
        EXPECT_EQ(QFile::exists(templatePath(QStringLiteral("txl"))), c.saved);
    }
}

} // namespace
