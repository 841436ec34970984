// The certificate list as an operator drives it: validity against a fixed
// day in the tree, the colours and the expiry report, the checks of a save,
// the type look-up, pictures through batch add and modify, and the page.
#include "affairs/certificates/certificatemodule.h"
#include "affairs_fixture.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/records/recordeditform.h"
#include "frame/shell/navigatorpanel.h"
#include "platform/ui/datagrid.h"
#include "support/tablerows.h"

#include "platform/media/jpeg.h"
#include "frame/records/listtrees.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using S = QString;
using Certificates::Validity;

TEST(CertificateValidity, TermAndEndDateAgainstToday)
{
    const QDate today(2024, 3, 15);
    struct Case {
        QVariant term;
        QVariant end;
        Validity validity;
    };
    const Case cases[] = {
        {S("有期限"), S("2024-03-15"), Validity::Expired}, {S("有期限"), S("2024-03-16"), Validity::Valid},
        {S("有期限"), S("2023-01-01"), Validity::Expired}, {S(" 有期限 "), S("2024-03-14"), Validity::Expired},
        {S("无期限"), S("2020-01-01"), Validity::Valid},   {S("无期限"), QVariant(), Validity::Valid},
        {QVariant(), S("2020-01-01"), Validity::Neither},  {S("长期"), S("2020-01-01"), Validity::Neither},
        {S("有期限"), QVariant(), Validity::Neither},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Certificates::validity(c.term.toString(), c.end, today), c.validity)
            << c.term.toString().toStdString() << " " << c.end.toString().toStdString();
}

class CertificateWindows : public AffairsWindowTest {
protected:
    void prepare() override
    {
        signInOn(QDate(2024, 3, 15));
        insertWorkers();
        db().exec(S("insert into [证照类型] ([证照类型],[有无期限]) values ('驾驶证','有期限'),('学位证','无期限')"));
        registerWindows();
        pickedColumns = {S("所属部门"), S("职务")};
    }
    RecordListForm *list() { return manageList("TfrmZhengZhao", S("证照管理")); }
    void insertCertificate(const char *number, const char *department, const QVariant &term, const QVariant &end)
    {
        db().exec(S("insert into [证照管理] ([员工编号],[员工姓名],[所属部门],[证照类型],[有无期限],[生效日期],[到期日期]) "
                    "values (?,'某',?,'驾驶证',?,'2020-01-01',?)"),
                  {S::fromLatin1(number), S::fromUtf8(department), term, end});
    }
    QStringList shown(RecordListForm *l)
    {
        QStringList out;
        for (int r = 0; r < l->recordSet().recordCount(); ++r)
            out << l->recordSet().valueAt(r, S("员工编号")).toString();
        out.sort();
        return out;
    }
    static QLineEdit *line(RecordEditForm &e, const char *name) { return e.findChild<QLineEdit *>(S::fromLatin1(name)); }
    static void save(RecordEditForm &e) { e.findChild<QPushButton *>(S("BitBtn1"))->click(); }
};
KORVAN_ENGINES(CertificateWindows);

TEST_P(CertificateWindows, ValidityDecidesTheNodesTheColoursAndTheExpiryReport)
{
    insertCertificate("1001", "总公司\\生产部", S("有期限"), S("2024-03-15"));
    insertCertificate("1002", "总公司\\生产部", S("有期限"), S("2024-03-16"));
    insertCertificate("1003", "总公司\\生产部", S("无期限"), S("2020-02-01"));
    insertCertificate("1004", "总公司\\生产部", QVariant(), S("2020-02-01"));
    insertCertificate("1009", "总公司\\销售部", S("无期限"), QVariant());
    insertCertificate("1008", "总公司\\销售部", S("有期限"), S("2024-01-01"));
    RecordListForm *l = list();
    l->loadWindowData();
    auto *tree = l->findChild<QTreeWidget *>(S("TreeView2"));
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItem(1)->text(0), S("是否有效"));
    l->trees().filterCat(tree->topLevelItem(1)->child(0));
    EXPECT_EQ(shown(l), (QStringList{S("1002"), S("1003")})) << "有效 within the scope";
    l->trees().filterCat(tree->topLevelItem(1)->child(1));
    EXPECT_EQ(shown(l), QStringList{S("1001")}) << "到期 within the scope";

    l->showAllRows();
    DataGrid *grid = l->grid();
    const QColor expired(253, 247, 198);
    for (int r = 0; r < l->recordSet().recordCount(); ++r) {
        const S number = l->recordSet().valueAt(r, S("员工编号")).toString();
        EXPECT_EQ(grid->cellBackground(r, 3) == expired, number == S("1001")) << number.toStdString();
        EXPECT_NE(grid->cellBackground(r, 0), expired) << "column 0 keeps its colour";
    }

    // 证照到期报表 from the page: the scope's certificates due by today.
    dm.op.rightZzFind = true;
    auto *page = windows->as<NavigatorPanel>(S("TfrmSunzz"));
    whenShown(l, [] {});
    EXPECT_EQ(page->clickEntry(S("Image9")), OpenOutcome::Shown);
    EXPECT_EQ(l->windowTitle(), S("证照到期报表"));
    EXPECT_EQ(shown(l), QStringList{S("1001")});
}

TEST_P(CertificateWindows, ASaveNeedsATypeAndTheDatesOfATerm)
{
    RecordListForm *l = list();
    pick({S("1001")});
    whenShown(l->editForm(), [&] {
        RecordEditForm &e = *l->editForm();
        EXPECT_EQ(e.windowTitle(), S("添加证照"));
        EXPECT_EQ(e.focusWidget(), line(e, "DBEdit9")) << "证照编号 takes the focus";
        EXPECT_EQ(line(e, "DBDateTimeEditEh1")->text(), S("2024-03-15"));
        save(e);
        EXPECT_EQ(script.last().text, S("证照类型必须填写！"));
        auto *type = e.findChild<QComboBox *>(S("DBComboBox1"));
        type->setCurrentIndex(type->findText(S("驾驶证")));
        Q_EMIT type->activated(type->currentIndex());
        EXPECT_EQ(line(e, "DBEdit11")->text(), S("有期限"));
        // A typed type without a row keeps 有无期限 as it was.
        type->setEditText(S("自学证书"));
        Q_EMIT type->activated(-1);
        EXPECT_EQ(line(e, "DBEdit11")->text(), S("有期限"));
        type->setCurrentIndex(type->findText(S("驾驶证")));
        Q_EMIT type->activated(type->currentIndex());
        script.clear();
        save(e);
        EXPECT_EQ(script.texts(), QStringList{S("证照有期限，请输入生效日期！")});
        typeInto(line(e, "DBDateTimeEditEh2"), S("2024-03-01"));
        save(e);
        EXPECT_EQ(script.last().text, S("证照有期限，请输入到期日期！"));
        typeInto(line(e, "DBDateTimeEditEh3"), S("2024-13-01"));
        script.answer(Prompt::Answer::Yes);
        save(e);
        EXPECT_EQ(script.last().text, S("【到期日期】不是正确的日期！"));
        EXPECT_TRUE(e.isVisible());
        EXPECT_TRUE(tableRows(db(), S("证照管理"), {S("员工编号")}).isEmpty()) << "nothing written";
        typeInto(line(e, "DBDateTimeEditEh3"), S("2026-03-01"));
        script.answer(Prompt::Answer::Yes);
        save(e);
    });
    l->findChild<QToolButton *>(S("SpeedButton1"))->click();
    EXPECT_EQ(script.last().text, S("保存成功！"));
    EXPECT_EQ(tableRows(db(), S("证照管理"), {S("员工编号"), S("证照类型"), S("有无期限"), S("生效日期"), S("到期日期"), S("证照期限")}),
              QStringList{S("1001|驾驶证|有期限|2024-03-01|2026-03-01|0")});

    // A certificate of no known term saves without dates.
    pick({S("1002")});
    whenShown(l->editForm(), [&] {
        RecordEditForm &e = *l->editForm();
        auto *type = e.findChild<QComboBox *>(S("DBComboBox1"));
        type->setEditText(S("自学证书"));
        typeInto(type->lineEdit(), S("自学证书"));
        script.answer(Prompt::Answer::Yes);
        save(e);
    });
    l->findChild<QToolButton *>(S("SpeedButton1"))->click();
    EXPECT_EQ(script.last().text, S("保存成功！"));
}

TEST_P(CertificateWindows, APictureChosenForThreeEmployeesReachesEachRow)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    const QByteArray jpeg = Jpeg::encode(image);
    QTemporaryDir folder;
    const S file = folder.filePath(S("执照.jpg"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(jpeg);
    }
    RecordListForm *l = list();
    pick({S("1001"), S("1002"), S("1003")});
    whenShown(l->editForm(), [&] {
        RecordEditForm &e = *l->editForm();
        auto *box = e.findChild<QLabel *>(S("Image1"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), S("此处为证照图片")) << "no picture yet";
        auto *type = e.findChild<QComboBox *>(S("DBComboBox1"));
        type->setCurrentIndex(type->findText(S("学位证")));
        Q_EMIT type->activated(type->currentIndex());
        script.answerText(file);
        e.findChild<QPushButton *>(S("SpeedButton2"))->click();
        EXPECT_FALSE(box->pixmap().isNull()) << "the chosen picture shows";
        typeInto(line(e, "DBEdit9"), S("XW-1"));
        script.answer(Prompt::Answer::Yes);
        save(e);
    });
    l->findChild<QToolButton *>(S("SpeedButton1"))->click();
    EXPECT_EQ(script.last().text, S("保存成功！"));
    const Rows added = db().query(S("select [员工编号],[证照类型],[有无期限],[image] from [证照管理] where [证照编号]='XW-1' order by [员工编号]"));
    ASSERT_EQ(added.size(), 3);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(added.value(r, S("员工编号")).toString(), S("100%1").arg(r + 1));
        EXPECT_EQ(added.value(r, S("有无期限")).toString(), S("无期限"));
        EXPECT_EQ(added.value(r, S("image")).toByteArray(), jpeg);
    }
    // The list's panel follows the row: a certificate without a picture shows none.
    insertCertificate("1001", "总公司\\生产部", S("无期限"), QVariant());
    l->showAllRows();
    auto *panel = l->findChild<QLabel *>(S("Image3"));
    ASSERT_NE(panel, nullptr);
    for (int r = 0; r < l->recordSet().recordCount(); ++r) {
        l->recordSet().setRecNo(r + 1);
        const bool hasPicture = l->recordSet().value(S("证照编号")).toString() == S("XW-1");
        EXPECT_EQ(panel->text() == S("没有图片"), !hasPicture) << r;
    }
}

TEST_P(CertificateWindows, ThePageOpensByRightAndWritesItsHistory)
{
    dm.op.rightZzFind = true;
    dm.op.rightZzMan = false;
    auto *page = windows->as<NavigatorPanel>(S("TfrmSunzz"));
    EXPECT_EQ(page->spec().title, S("证件管理"));
    expectNoRight(page, {"Image1", "Image8", "Image6"});
    expectCancelledQueryOpensNothing(page, "Image7");
    auto *l = windows->as<RecordListForm>(S("TfrmZhengZhao"));
    for (const char *entry : {"Image4", "Image9"}) {
        whenShown(l, [] {});
        EXPECT_EQ(page->clickEntry(S::fromLatin1(entry)), OpenOutcome::Shown) << entry;
    }
    dm.op.rightPrint = false;
    for (const char *name : {"SpeedButton13", "SpeedButton15"}) {
        script.clear();
        l->findChild<QToolButton *>(S::fromLatin1(name))->click();
        EXPECT_EQ(script.texts(), QStringList{S("没有操作权限！")}) << name;
    }
    EXPECT_EQ(db().scalar(S("select count(*) from [历史记录]")).toInt(), 0);
    dm.op.rightZzMan = true;
    whenShown(l, [] {});
    EXPECT_EQ(page->clickEntry(S("Image8")), OpenOutcome::Shown);
    EXPECT_EQ(tableRows(db(), S("历史记录"), {S("操作内容")}, S("order by [sid]")), QStringList{S("进入【证照管理】")});
}

} // namespace
