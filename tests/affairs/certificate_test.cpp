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

using namespace Qt::StringLiterals;

namespace {

using Certificates::Validity;

// Checks the rule by itself, without a database or window. An end date equal to today already
// counts as expired: on 2024-03-15 that day is Expired and 2024-03-16 is Valid. 无期限 is valid
// whatever its date, while an unknown or absent term, or 有期限 without an end date, is Neither.
// Spaces round the term are ignored.
TEST(CertificateValidity, TermAndEndDateAgainstToday)
{
    const QDate today(2024, 3, 15);
    struct Case {
        QVariant term;
        QVariant end;
        Validity validity;
    };
    const Case cases[] = {
        {u"有期限"_s, u"2024-03-15"_s, Validity::Expired}, {u"有期限"_s, u"2024-03-16"_s, Validity::Valid},
        {u"有期限"_s, u"2023-01-01"_s, Validity::Expired}, {u" 有期限 "_s, u"2024-03-14"_s, Validity::Expired},
        {u"无期限"_s, u"2020-01-01"_s, Validity::Valid},   {u"无期限"_s, QVariant(), Validity::Valid},
        {QVariant(), u"2020-01-01"_s, Validity::Neither},  {u"长期"_s, u"2020-01-01"_s, Validity::Neither},
        {u"有期限"_s, QVariant(), Validity::Neither},
    };
    // The term is passed as a string, so a Null term reaches validity() as an empty one.
    for (const Case &c : cases)
        EXPECT_EQ(Certificates::validity(c.term.toString(), c.end, today), c.validity)
            << c.term.toString().toStdString() << " " << c.end.toString().toStdString();
}

// Fixture for the certificate windows: the day is fixed at 2024-03-15, the operator is in 总公司\生产部
// with three workers, and there is one certificate type with a term and one without. Tests either
// put rows straight into the table or go through the add dialog, after pick() has named the
// employees.
class CertificateWindows : public AffairsWindowTest {
protected:
    void prepare() override
    {
        // The fixed clock decides which certificates are expired and which date the add dialog
        // proposes, so the dates in the tests keep their meaning on any day they run.
        signInOn(QDate(2024, 3, 15));
        insertWorkers();
        db().exec(u"insert into [证照类型] ([证照类型],[有无期限]) values ('驾驶证','有期限'),('学位证','无期限')"_s);
        registerWindows();
        // pick() copies these columns from the archive beside number and name; the post is added
        // here to the department set by the base class.
        pickedColumns = {u"所属部门"_s, u"职务"_s};
    }
    RecordListForm *list() { return manageList("TfrmZhengZhao", u"证照管理"_s); }
    // Writes the row directly, past the checks of the dialog, so it can hold states like a Null
    // term. The number need not belong to a worker, and 证照编号 stays Null.
    void insertCertificate(const char *number, const char *department, const QVariant &term, const QVariant &end)
    {
        db().exec(u"insert into [证照管理] ([员工编号],[员工姓名],[所属部门],[证照类型],[有无期限],[生效日期],[到期日期]) "
                    "values (?,'某',?,'驾驶证',?,'2020-01-01',?)"_s,
                  {QString::fromLatin1(number), QString::fromUtf8(department), term, end});
    }
    // The employee numbers now in the list, sorted so that a comparison does not depend on the
    // order of the rows.
    QStringList shown(RecordListForm *l)
    {
        QStringList out;
        for (int r = 0; r < l->recordSet().recordCount(); ++r)
            out << l->recordSet().valueAt(r, u"员工编号"_s).toString();
        out.sort();
        return out;
    }
    static QLineEdit *line(RecordEditForm &e, const char *name) { return e.findChild<QLineEdit *>(QString::fromLatin1(name)); }
    static void save(RecordEditForm &e) { e.findChild<QPushButton *>(u"BitBtn1"_s)->click(); }
};
KORVAN_ENGINES(CertificateWindows);

TEST_P(CertificateWindows, ValidityDecidesTheNodesTheColoursAndTheExpiryReport)
{
    // One row for each outcome on 2024-03-15: 1001 ends today and is expired, 1002 ends tomorrow
    // and is valid, 1003 has no term and is valid, 1004 has no known term and is neither. 1009 and
    // 1008 are valid and expired as well, but in 销售部, outside the operator's scope.
    insertCertificate("1001", "总公司\\生产部", u"有期限"_s, u"2024-03-15"_s);
    insertCertificate("1002", "总公司\\生产部", u"有期限"_s, u"2024-03-16"_s);
    insertCertificate("1003", "总公司\\生产部", u"无期限"_s, u"2020-02-01"_s);
    insertCertificate("1004", "总公司\\生产部", QVariant(), u"2020-02-01"_s);
    insertCertificate("1009", "总公司\\销售部", u"无期限"_s, QVariant());
    insertCertificate("1008", "总公司\\销售部", u"有期限"_s, u"2024-01-01"_s);
    RecordListForm *l = list();
    l->loadWindowData();
    auto *tree = l->findChild<QTreeWidget *>(u"TreeView2"_s);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItem(1)->text(0), u"是否有效"_s);
    // Child 0 is the valid node and child 1 the expired one. 1004 may appear under neither.
    l->trees().filterCat(tree->topLevelItem(1)->child(0));
    EXPECT_EQ(shown(l), (QStringList{u"1002"_s, u"1003"_s})) << "有效 within the scope";
    l->trees().filterCat(tree->topLevelItem(1)->child(1));
    EXPECT_EQ(shown(l), QStringList{u"1001"_s}) << "到期 within the scope";

    l->showAllRows();
    DataGrid *grid = l->grid();
    const QColor expired(253, 247, 198);
    for (int r = 0; r < l->recordSet().recordCount(); ++r) {
        const QString number = l->recordSet().valueAt(r, u"员工编号"_s).toString();
        // Comparing two truth values checks both directions: 1001 must have the colour and each
        // other row must not. 1008 has expired too, so the loop relies on showAllRows() lifting
        // the tree's filter but not the scope.
        EXPECT_EQ(grid->cellBackground(r, 3) == expired, number == u"1001"_s) << number.toStdString();
        EXPECT_NE(grid->cellBackground(r, 0), expired) << "column 0 keeps its colour";
    }

    // 证照到期报表 from the page: the scope's certificates due by today.
    dm.op.rightZzFind = true;
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunzz"_s);
    // Nothing to do while the window is up, but it has to be expected before the click that shows
    // it.
    whenShown(l, [] {});
    EXPECT_EQ(page->clickEntry(u"Image9"_s), OpenOutcome::Shown);
    EXPECT_EQ(l->windowTitle(), u"证照到期报表"_s);
    EXPECT_EQ(shown(l), QStringList{u"1001"_s});
}

TEST_P(CertificateWindows, ASaveNeedsATypeAndTheDatesOfATerm)
{
    RecordListForm *l = list();
    pick({u"1001"_s});
    // Runs while the dialog is open, which happens inside the click on SpeedButton1 further down.
    // The steps walk through the checks in the order in which a save makes them.
    whenShown(l->editForm(), [&] {
        RecordEditForm &e = *l->editForm();
        EXPECT_EQ(e.windowTitle(), u"添加证照"_s);
        EXPECT_EQ(e.focusWidget(), line(e, "DBEdit9")) << "证照编号 takes the focus";
        EXPECT_EQ(line(e, "DBDateTimeEditEh1")->text(), u"2024-03-15"_s);
        save(e);
        EXPECT_EQ(script.last().text, u"证照类型必须填写！"_s);
        auto *type = e.findChild<QComboBox *>(u"DBComboBox1"_s);
        type->setCurrentIndex(type->findText(u"驾驶证"_s));
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user. The term is looked up on that signal, so the test sends it.
        Q_EMIT type->activated(type->currentIndex());
        EXPECT_EQ(line(e, "DBEdit11")->text(), u"有期限"_s);
        // A typed type without a row keeps 有无期限 as it was.
        type->setEditText(u"自学证书"_s);
        Q_EMIT type->activated(-1);
        EXPECT_EQ(line(e, "DBEdit11")->text(), u"有期限"_s);
        type->setCurrentIndex(type->findText(u"驾驶证"_s));
        Q_EMIT type->activated(type->currentIndex());
        // Emptied so that the whole list can be compared: the missing start date is the only
        // message, and no question was asked before it.
        script.clear();
        save(e);
        EXPECT_EQ(script.texts(), QStringList{u"证照有期限，请输入生效日期！"_s});
        typeInto(line(e, "DBDateTimeEditEh2"), u"2024-03-01"_s);
        save(e);
        EXPECT_EQ(script.last().text, u"证照有期限，请输入到期日期！"_s);
        // There is no month 13. The text passes the check for an empty date and is refused later,
        // after the question has been answered with Yes.
        typeInto(line(e, "DBDateTimeEditEh3"), u"2024-13-01"_s);
        script.answer(Prompt::Answer::Yes);
        save(e);
        EXPECT_EQ(script.last().text, u"【到期日期】不是正确的日期！"_s);
        EXPECT_TRUE(e.isVisible());
        // Read while the dialog is still open: none of the refused saves may have left a row.
        EXPECT_TRUE(tableRows(db(), u"证照管理"_s, {u"员工编号"_s}).isEmpty()) << "nothing written";
        typeInto(line(e, "DBDateTimeEditEh3"), u"2026-03-01"_s);
        script.answer(Prompt::Answer::Yes);
        save(e);
    });
    l->findChild<QToolButton *>(u"SpeedButton1"_s)->click();
    EXPECT_EQ(script.last().text, u"保存成功！"_s);
    EXPECT_EQ(tableRows(db(), u"证照管理"_s, {u"员工编号"_s, u"证照类型"_s, u"有无期限"_s, u"生效日期"_s, u"到期日期"_s, u"证照期限"_s}),
              QStringList{u"1001|驾驶证|有期限|2024-03-01|2026-03-01|0"_s});

    // A certificate of no known term saves without dates.
    pick({u"1002"_s});
    // 自学证书 has no row among the types, so the term stays empty and the dates asked for under 有期限
    // are not required.
    whenShown(l->editForm(), [&] {
        RecordEditForm &e = *l->editForm();
        auto *type = e.findChild<QComboBox *>(u"DBComboBox1"_s);
        type->setEditText(u"自学证书"_s);
        typeInto(type->lineEdit(), u"自学证书"_s);
        script.answer(Prompt::Answer::Yes);
        save(e);
    });
    l->findChild<QToolButton *>(u"SpeedButton1"_s)->click();
    EXPECT_EQ(script.last().text, u"保存成功！"_s);
}

TEST_P(CertificateWindows, APictureChosenForThreeEmployeesReachesEachRow)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    // Encoded once and kept, so the bytes stored for each employee can be compared with the very
    // bytes of the file.
    const QByteArray jpeg = Jpeg::encode(image);
    QTemporaryDir folder;
    const QString file = folder.filePath(u"执照.jpg"_s);
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(jpeg);
    }
    RecordListForm *l = list();
    pick({u"1001"_s, u"1002"_s, u"1003"_s});
    whenShown(l->editForm(), [&] {
        RecordEditForm &e = *l->editForm();
        auto *box = e.findChild<QLabel *>(u"Image1"_s);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), u"此处为证照图片"_s) << "no picture yet";
        auto *type = e.findChild<QComboBox *>(u"DBComboBox1"_s);
        // 学位证 is the type without a term, so this save needs no dates.
        type->setCurrentIndex(type->findText(u"学位证"_s));
        Q_EMIT type->activated(type->currentIndex());
        script.answerText(file);
        e.findChild<QPushButton *>(u"SpeedButton2"_s)->click();
        EXPECT_FALSE(box->pixmap().isNull()) << "the chosen picture shows";
        // One dialog serves all three employees, so they share this number. It is the key by which
        // the rows, and later those with a picture, are found.
        typeInto(line(e, "DBEdit9"), u"XW-1"_s);
        script.answer(Prompt::Answer::Yes);
        save(e);
    });
    l->findChild<QToolButton *>(u"SpeedButton1"_s)->click();
    EXPECT_EQ(script.last().text, u"保存成功！"_s);
    const Rows added = db().query(u"select [员工编号],[证照类型],[有无期限],[image] from [证照管理] where [证照编号]='XW-1' order by [员工编号]"_s);
    ASSERT_EQ(added.size(), 3);
    for (int r = 0; r < 3; ++r) {
        // Row 0 gives 1001 and row 2 gives 1003, which relies on the query's order by.
        EXPECT_EQ(added.value(r, u"员工编号"_s).toString(), u"100%1"_s.arg(r + 1));
        EXPECT_EQ(added.value(r, u"有无期限"_s).toString(), u"无期限"_s);
        EXPECT_EQ(added.value(r, u"image"_s).toByteArray(), jpeg);
    }
    // The list's panel follows the row: a certificate without a picture shows none.
    insertCertificate("1001", "总公司\\生产部", u"无期限"_s, QVariant());
    l->showAllRows();
    auto *panel = l->findChild<QLabel *>(u"Image3"_s);
    ASSERT_NE(panel, nullptr);
    for (int r = 0; r < l->recordSet().recordCount(); ++r) {
        // Record numbers count from 1 while the loop counts from 0. Moving the current row is what
        // makes the panel change.
        l->recordSet().setRecNo(r + 1);
        const bool hasPicture = l->recordSet().value(u"证照编号"_s).toString() == u"XW-1"_s;
        EXPECT_EQ(panel->text() == u"没有图片"_s, !hasPicture) << r;
    }
}

TEST_P(CertificateWindows, ThePageOpensByRightAndWritesItsHistory)
{
    // The operator may search but not manage, so the page must refuse some entries and open
    // others.
    dm.op.rightZzFind = true;
    dm.op.rightZzMan = false;
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunzz"_s);
    EXPECT_EQ(page->spec().title, u"证件管理"_s);
    // Image8 is refused here and opens further down, once the right to manage is given.
    expectNoRight(page, {"Image1", "Image8", "Image6"});
    expectCancelledQueryOpensNothing(page, "Image7");
    auto *l = windows->as<RecordListForm>(u"TfrmZhengZhao"_s);
    for (const char *entry : {"Image4", "Image9"}) {
        whenShown(l, [] {});
        EXPECT_EQ(page->clickEntry(QString::fromLatin1(entry)), OpenOutcome::Shown) << entry;
    }
    dm.op.rightPrint = false;
    for (const char *name : {"SpeedButton13", "SpeedButton15"}) {
        script.clear();
        l->findChild<QToolButton *>(QString::fromLatin1(name))->click();
        EXPECT_EQ(script.texts(), QStringList{u"没有操作权限！"_s}) << name;
    }
    // Two lists have been opened by now, yet the history is empty: neither the search entries nor
    // the refused ones write to it.
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录]"_s).toInt(), 0);
    dm.op.rightZzMan = true;
    whenShown(l, [] {});
    EXPECT_EQ(page->clickEntry(u"Image8"_s), OpenOutcome::Shown);
    // Comparing the whole table shows that the managing entry wrote one row and nothing else did.
    EXPECT_EQ(tableRows(db(), u"历史记录"_s, {u"操作内容"_s}, u"order by [sid]"_s), QStringList{u"进入【证照管理】"_s});
}

} // namespace
