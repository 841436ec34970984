// The employee record form as an operator drives it: opening on an added or
// a stored row, dictionaries and captions, the Enter chain, the ID number,
// the department picker, numbering, saving, navigation and closing.
#include "recordform_fixture.h"

#include "archive/addRenShiDlg.h"
#include "archive/employeesave.h"
#include "frame/dialogs/departDlg.h"
#include "frame/dialogs/inputDateDlg.h"
#include "frame/dialogs/showPicDlg.h"
#include "frame/pinyin.h"
#include "frame/records/recordservices.h"
#include "frame/dialogs/zhaoxiangDlg.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "office/navigators.h"
#include "platform/media/idcard.h"
#include "platform/media/jpeg.h"
#include "platform/shell/shell.h"
#include "platform/text/apppaths.h"
#include "platform/text/datetext.h"
#include "platform/text/gbk.h"
#include "platform/ui/scriptedprompt.h"
#include "support/picturecaps.h"
#include "support/scriptedidcardreader.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

KORVAN_ENGINES(RecordForm);

// The screen definition table drives this check. Each row's 编号 gives the label's object name (row
// 52 must have Label52), and the label's "field" property must carry the column from the same row.
// A column added to the table without a matching label and control fails here.
TEST_P(RecordForm, EveryArchiveColumnHasItsLabelAndControl)
{
    const Rows rows = db().query(u"select [编号],[列名] from [人事档案界面] order by [编号]"_s);
    ASSERT_EQ(rows.size(), 97);
    for (const QVariantList &r : rows.data) {
        const QString column = r.at(1).toString();
        auto *label = form->findChild<QLabel *>(u"Label%1"_s.arg(r.at(0).toInt()));
        ASSERT_NE(label, nullptr) << column.toStdString();
        EXPECT_EQ(label->property("field").toString(), column);
        // 健康状况 has a label but deliberately no control, so it is left out of the general check and
        // its absence is asserted after the loop. Code that calls fieldWidget must be ready for a
        // null result for this column.
        if (column != u"健康状况"_s) {
            EXPECT_NE(form->fieldWidget(column), nullptr) << column.toStdString();
        }
    }
    EXPECT_EQ(form->fieldWidget(u"健康状况"_s), nullptr) << "no edit for 健康状况";
    EXPECT_EQ(form->pages()->count(), 16);
    EXPECT_EQ(form->pages()->tabText(15), u"考核记录"_s);
    EXPECT_EQ(edit("身份证号")->maxLength(), 18);
    EXPECT_TRUE(edit("所属部门")->isReadOnly());
    // Without the close hint the window frame offers no close button, so leaving goes through the
    // form's own paths, which ask about unsaved changes.
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST_P(RecordForm, AddingShowsTheDefaultsTheDictionariesAndTheTitles)
{
    // Each dictionary is set up a different way: 民族 from both a list file and a table row, 学历 from
    // two rows, 文本项目3 from one row, 在职类别 with no rows at all. All of this has to be in place
    // before showOn, because the combos and titles are expected to be filled once the form is
    // shown.
    folder.makeFolder(u"down"_s);
    QFile list(folder.path(u"down/民族.txt"_s));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The list file is GBK with CRLF line ends, so the loader must decode it and strip both
    // characters. A stray carriage return would make the item comparison below fail.
    list.write(Gbk::encode(u"汉族\r\n回族\r\n满族\r\n"_s));
    list.close();
    db().exec(u"insert into [民族] ([民族]) values ('藏族')"_s);
    for (const char *level : {"本科", "大专"})
        db().exec(u"insert into [学历] ([学历]) values (?)"_s, {QString::fromUtf8(level)});
    db().exec(u"insert into [文本项目3] ([文本项目3]) values ('甲类')"_s);
    db().exec(u"delete from [在职类别]"_s);
    db().exec(u"update [人事档案界面] set [标题名]='合同类别' where [列名]='文本项目3'"_s);

    showOn(adding());
    EXPECT_EQ(items(combo("民族")), (QStringList{u"汉族"_s, u"回族"_s, u"满族"_s}))
        << "the list file wins over the table";
    EXPECT_EQ(items(combo("第一学历")), (QStringList{u"本科"_s, u"大专"_s}));
    // Both education combos draw on the single 学历 table, so they must offer the same items in the
    // same order.
    EXPECT_EQ(items(combo("第二学历")), items(combo("第一学历")));
    EXPECT_EQ(items(combo("政治面貌")).size(), 5);
    EXPECT_TRUE(items(combo("在职类别")).isEmpty()) << "design items dropped for the empty dictionary";
    EXPECT_EQ(items(combo("文本项目3")), QStringList{u"甲类"_s});
    EXPECT_EQ(items(combo("性别")), (QStringList{u"男"_s, u"女"_s}));
    // Label52 belongs to 文本项目3 and takes the new 标题名, while Label1 still reads 编号. A caption can
    // therefore differ from the column name, and code has to find the column through the "field"
    // property instead of the label text.
    EXPECT_EQ(form->findChild<QLabel *>(u"Label52"_s)->text(), u"合同类别"_s);
    EXPECT_EQ(form->findChild<QLabel *>(u"Label1"_s)->text(), u"编号"_s);

    // The defaults show, and filling the combos changed nothing in the row.
    EXPECT_EQ(combo("外籍人士")->currentText(), u"否"_s);
    // The item list of 在职类别 is empty, yet the default 在职 still shows. The combo has to display a
    // row value that is not among its items, or stored values would vanish whenever a dictionary
    // entry is removed.
    EXPECT_EQ(combo("在职类别")->currentText(), u"在职"_s);
    EXPECT_EQ(edit("录入日期")->text(), u"2024-05-06"_s);
    EXPECT_EQ(edit("年龄")->text(), u"0"_s);
    // Filling a combo can select its first item on its own. If that reached the row, each new
    // employee would be saved as 汉族 and 本科 without anyone choosing it, so both columns must still
    // be null.
    EXPECT_TRUE(archive->value(u"民族"_s).isNull());
    EXPECT_TRUE(archive->value(u"第一学历"_s).isNull());
    EXPECT_EQ(form->pages()->currentIndex(), 0);
    EXPECT_EQ(form->focusWidget(), field("编号"));
    EXPECT_FALSE(QFile::exists(folder.path(u"down/学历.txt"_s))) << "cache switch off";
}

TEST_P(RecordForm, PhotoAttachmentAndSubRecordPartsAreEnabled)
{
    showOn(adding());
    for (const char *name : {"selectPhotoButton", "zoomPhotoButton", "clearPhotoButton", "cameraButton", "readIdCardButton",
                             "browseButton1", "openButton10"})
        EXPECT_TRUE(child<QPushButton>(form, name)->isEnabled()) << name;
    EXPECT_TRUE(field("附件1")->isEnabled());
    // The sub-record panel is one shared widget whose visibility follows the page: shown on page
    // 6, hidden again on page 1. Both directions are checked because a panel left visible would
    // lie over the ordinary fields.
    form->pages()->setCurrentIndex(6);
    EXPECT_TRUE(form->subRecordPanel()->isVisible());
    EXPECT_TRUE(form->subRecordPanel()->isEnabled());
    form->pages()->setCurrentIndex(1);
    EXPECT_FALSE(form->subRecordPanel()->isVisible());
}

TEST_P(RecordForm, PhotoBoxShowsTheStoredPictureAndIsEmptyWhenAdding)
{
    QImage picture(40, 50, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    insertEmployee(u"1001"_s, u"张三"_s);
    db().exec(u"update [人事档案] set [Image]=?"_s, {Jpeg::encode(picture)});
    RecordSet &rs = openArchive();
    showOn(rs);
    auto *photo = form->findChild<QLabel *>(u"Image1"_s);
    ASSERT_NE(photo, nullptr);
    EXPECT_FALSE(photo->pixmap().isNull());
    // The same record set moves to a new row while the form stays open. The photo box must follow
    // the current row, otherwise 张三's picture would appear beside the next employee's data.
    appendNewEmployee(rs);
    EXPECT_TRUE(photo->pixmap().isNull());
}

TEST_P(RecordForm, ShowRecordOpensAddingAndF3StartsTheNext)
{
    // Width 6, next value 7, prefix A. The prefix counts towards the width, so the number is A
    // plus five digits: A00007.
    setNumbering(6, 7, u"A"_s);
    RecordSet &rs = adding();
    bool driven = false;
    // showRecord does not return until the form is closed, so the steps are registered first and
    // run once it is visible. They must end by closing the form, and the driven flag proves that
    // they ran, since a callback that never fired would otherwise let the test pass.
    whenShown(form, [&] {
        driven = true;
        EXPECT_EQ(form->windowTitle(), u"添加新员工"_s);
        form->autoNumber();
        EXPECT_EQ(edit("编号")->text(), u"A00007"_s);
        type("姓名", u"张三"_s);
        // The department box is read-only, so typing cannot fill it. Writing to the row stands in
        // for the picker wherever the picker itself is not under test.
        rs.setValue(u"所属部门"_s, u"总公司\\生产部"_s);
        press(Qt::Key_F3);
        EXPECT_EQ(employeeCount(), 1);
        EXPECT_EQ(counter(), 8);
        // F3 saves in silence and goes straight on to the next row, whereas F4 confirms with a
        // message and ends in Browse. An operator entering many employees in a row is not stopped
        // by a dialog each time.
        EXPECT_TRUE(script.shown().isEmpty());
        EXPECT_EQ(rs.state(), RecordSet::State::Insert) << "a fresh row";
        EXPECT_EQ(edit("编号")->text(), QString());
        EXPECT_EQ(edit("录入日期")->text(), u"2024-05-06"_s);
        EXPECT_EQ(combo("外籍人士")->currentText(), u"否"_s);
        EXPECT_EQ(form->focusWidget(), field("编号"));
        // Esc on the fresh row, untouched, drops it and closes without a question.
        press(Qt::Key_Escape);
        EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u" / "_s).toStdString();
    });
    form->showRecord(rs);
    EXPECT_TRUE(driven);
    EXPECT_FALSE(form->isVisible());
    // One record remains: 张三 was stored by F3, and the untouched row that followed was dropped by
    // Esc instead of being posted empty.
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
    EXPECT_EQ(rs.value(u"拼音"_s).toString(), getPyCode(u"张三"_s));
    EXPECT_EQ(history(), QStringList{u"【添加新员工】|成功"_s});
}

TEST_P(RecordForm, F4WithoutDepartmentThenComplete)
{
    setNumbering(6, 7, u"A"_s);
    RecordSet &rs = adding();
    showOn(rs);
    type("编号", u"A00007"_s);
    type("姓名", u"李四"_s);
    // Page 1 is opened first so that the refusal has something to correct: it must bring page 0
    // back before it can put the focus in 所属部门, which would otherwise sit on a hidden page.
    form->pages()->setCurrentIndex(1);
    press(Qt::Key_F4);
    EXPECT_EQ(script.last().text, u"请选择所属部门！"_s);
    EXPECT_EQ(form->pages()->currentIndex(), 0);
    EXPECT_EQ(form->focusWidget(), field("所属部门"));
    EXPECT_EQ(employeeCount(), 0);
    // A refused save must not use up a number. The counter stays at 7 here and moves to 8 only
    // after the later F4 succeeds.
    EXPECT_EQ(counter(), 7);

    // The department comes only from the picker: a double click opens it.
    auto *picker = windows->as<TfrmDepart>(u"TfrmDepart"_s);
    // The picker is modal as well, so its steps are queued before the double click that opens it.
    // The second child of the root is 销售部, and the chosen path is written with the root in front
    // and backslashes between the levels.
    whenShown(picker, [&] {
        auto *tree = picker->findChild<QTreeWidget *>(u"TreeView1"_s);
        QTreeWidgetItem *sales = tree->topLevelItem(0)->child(1);
        tree->setCurrentItem(sales);
        click(picker, "Button1");
    });
    QTest::mouseDClick(edit("所属部门"), Qt::LeftButton);
    EXPECT_EQ(edit("所属部门")->text(), u"总公司\\销售部"_s);
    // Accepting the picker moves the focus on to 职称, just as Enter would in a box that can be
    // typed into.
    EXPECT_EQ(form->focusWidget(), field("职称"));

    press(Qt::Key_F4);
    EXPECT_EQ(script.last().text, u"员工资料保存成功！"_s);
    EXPECT_EQ(counter(), 8);
    EXPECT_EQ(history(), QStringList{u"【添加新员工】|成功"_s});
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
    // Esc now closes without a question.
    script.clear();
    press(Qt::Key_Escape);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_FALSE(form->isVisible());
}

TEST_P(RecordForm, TextsTheArchiveCannotHoldAreRefusedAndTheFormKeepsThem)
{
    // A department 19 levels below 生产部's root: its path is 1,000 characters.
    QStringList deep;
    int parent = rootDepartmentId(db());
    // How the path reaches 1,000 characters: 19 names of 50 (49 plus a digit) make 950, the last
    // name adds 27, the 19 backslashes between the 20 names add 19, and "总公司\" in front adds 4.
    // 950 + 27 + 19 + 4 = 1000, which the assertion below confirms.
    for (int level = 0; level < 19; ++level) {
        deep << QString(49, QChar(0x90E8)) + QString::number(level % 10);
        parent = insertDepartment(db(), parent, deep.last(), 3);
    }
    deep << QString(27, QChar(0x7EC4));
    insertDepartment(db(), parent, deep.last(), 1);
    const QString deepPath = u"总公司\\"_s + deep.join(QLatin1Char('\\'));
    ASSERT_EQ(deepPath.size(), 1000);

    setNumbering(6, 7, u"A"_s);
    RecordSet &rs = adding();
    showOn(rs);
    type("编号", u"A00007"_s);
    const QString longName = QString(1000, QChar(0x5F20));
    paste("姓名", longName);
    chooseDepartment({u"生产部"_s});
    // Shared check for a refused save: exactly one message, no row, no history entry, the counter
    // still at 7, and the row still in Insert with the form open. An ASSERT inside the lambda
    // leaves only the lambda, so the test itself carries on after such a failure.
    const auto expectRefused = [&](const QString &message) {
        script.clear();
        press(Qt::Key_F4);
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, message);
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_EQ(employeeCount(), 0);
        EXPECT_EQ(counter(), 7) << "the counter moves only with a save";
        EXPECT_TRUE(history().isEmpty());
        EXPECT_EQ(rs.state(), RecordSet::State::Insert);
        EXPECT_TRUE(form->isVisible());
    };
    expectRefused(u"【姓名】的内容超过 50 个字符，不能保存！"_s);
    EXPECT_EQ(edit("姓名")->text(), longName) << "the form keeps what was pasted";
    // The row holds the overlong text too. The limit is enforced when saving, not when typing, so
    // nothing the operator pasted is cut short behind their back.
    EXPECT_EQ(rs.value(u"姓名"_s).toString(), longName);

    type("姓名", u"张三"_s);
    chooseDepartment(deep);
    EXPECT_EQ(edit("所属部门")->text(), deepPath);
    // The department comes from the picker, yet it is measured like typed text. A deep tree can
    // produce a path beyond the 255 characters of the column even though each single name fits.
    expectRefused(u"【所属部门】的内容超过 255 个字符，不能保存！"_s);
    EXPECT_EQ(edit("所属部门")->text(), deepPath);
    EXPECT_EQ(edit("姓名")->text(), u"张三"_s);

    chooseDepartment({u"生产部"_s});
    // QChar(0) puts a NUL in the middle of the address. A QString can carry it, so the box shows
    // no sign of trouble, and the comparison after the refusal checks that the text was not cut at
    // that point.
    paste("家庭地址", u"北京路"_s + QChar(0) + u"1号"_s);
    expectRefused(u"【家庭地址】含有不能保存的控制字符！"_s);
    EXPECT_EQ(edit("家庭地址")->text(), u"北京路"_s + QChar(0) + u"1号"_s);

    // Corrected, the same row is saved once.
    paste("家庭地址", u"北京路1号"_s);
    script.clear();
    press(Qt::Key_F4);
    EXPECT_EQ(script.last().text, u"员工资料保存成功！"_s);
    EXPECT_EQ(employeeCount(), 1);
    EXPECT_EQ(counter(), 8);
    // After three refusals the same Insert row is posted once, with the last department chosen and
    // not one of the earlier ones. The counter moves by a single step, 7 to 8.
    EXPECT_EQ(db().scalar(u"select [所属部门] from [人事档案]"_s).toString(), u"总公司\\生产部"_s);
}

TEST_P(RecordForm, ANameOfTheColumnLengthAndAMemoWithTabsAndLineBreaksAreSaved)
{
    RecordSet &rs = adding();
    showOn(rs);
    type("编号", u"000001"_s);
    // 50 characters, 49 of them outside the BMP: 99 UTF-16 units.
    const QString wide = QString::fromUcs4(U"\U00020000").repeated(49) + u"张"_s;
    // The limit of 50 is counted in characters, not UTF-16 units. Measured with QString::size this
    // name would be 99 long and be refused, so the check must count a surrogate pair as one, as
    // the database's length() does.
    paste("姓名", wide);
    chooseDepartment({u"销售部"_s});
    auto *memo = qobject_cast<QPlainTextEdit *>(field("简历"));
    ASSERT_NE(memo, nullptr);
    // Tabs and line breaks are control characters too, but a memo needs them. They must pass the
    // check that refuses the NUL in an address, and come back from the database unchanged.
    const QString resume = u"2001-2005\t北京大学\n2005-2010\t某公司"_s;
    memo->setFocus();
    memo->insertPlainText(resume);
    press(Qt::Key_F4);
    EXPECT_EQ(script.last().text, u"员工资料保存成功！"_s);
    EXPECT_EQ(db().scalar(u"select [姓名] from [人事档案]"_s).toString(), wide);
    EXPECT_EQ(db().scalar(u"select length([姓名]) from [人事档案]"_s).toInt(), 50);
    EXPECT_EQ(db().scalar(u"select [简历] from [人事档案]"_s).toString(), resume);
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
}

TEST_P(RecordForm, NameWritesItsPinyin)
{
    RecordSet &rs = adding();
    showOn(rs);
    type("姓名", u"王小明"_s);
    EXPECT_EQ(rs.value(u"拼音"_s).toString(), getPyCode(u"王小明"_s));
    EXPECT_EQ(edit("拼音")->text(), getPyCode(u"王小明"_s));
    // The 拼音 box exists and follows the name, but stays hidden. The operator never sees the
    // derived value, so a mistake in it would only show up in the stored data.
    EXPECT_FALSE(edit("拼音")->isVisible());
}

TEST_P(RecordForm, IdNumberEnterFillsTheFields)
{
    RecordSet &rs = adding();
    showOn(rs);
    // Digits 7 to 14 are the birth date, here 19901301. Month 13 does not exist, so the number is
    // refused, left selected for retyping, and nothing is derived from it: 性别 stays null.
    type("身份证号", u"110105199013011234"_s);
    enter(edit("身份证号"));
    EXPECT_EQ(script.last().text, u"请输入正确的身份证号码！"_s);
    EXPECT_EQ(edit("身份证号")->selectedText(), u"110105199013011234"_s);
    EXPECT_EQ(form->focusWidget(), field("身份证号"));
    EXPECT_TRUE(rs.value(u"性别"_s).isNull());

    // An old 15-digit number becomes an 18-digit one: 19 goes in before the year (491231 becomes
    // 19491231) and a check digit is added at the end, here 6. The sequence 001 is odd, which
    // gives 男, and the leading 110101 gives 北京市东城区.
    type("身份证号", u"110101491231001"_s);
    script.answer(Prompt::Answer::Yes);
    enter(edit("身份证号"));
    EXPECT_EQ(edit("身份证号")->text(), u"110101194912310016"_s);
    EXPECT_EQ(combo("性别")->currentText(), u"男"_s);
    EXPECT_EQ(edit("出生日期")->text(), u"1949-12-31"_s);
    // 年龄 is the plain difference of the years. The entry date in these tests is 2024-05-06, so
    // 1949-12-31 gives 2024 - 1949 = 75, although the birthday has not yet come round.
    EXPECT_EQ(edit("年龄")->text(), u"75"_s);
    EXPECT_EQ(edit("籍贯")->text(), u"北京市东城区"_s);
    EXPECT_EQ(form->focusWidget(), field("民族"));
}

TEST_P(RecordForm, AnIdNumberLeftByTabOrStillInItsBoxIsDerivedBeforeF3Saves)
{
    // Two ways of leaving the ID number without pressing Enter: moving on with Tab, and saving
    // while the cursor is still in the box. In both, sex, birth date, age and birthplace must be
    // in the stored row. The 17th digit gives the sex: 3 is odd, so 男, and 4 is even, so 女.
    const struct {
        const char *name;
        bool tabOut;
        QString number;
        QString employee;
        QString idNumber;
        QString sex;
    } ways[] = {{"left by Tab", true, u"E1"_s, u"张三"_s, u"110101199003071237"_s,
                 u"男"_s},
                {"still in the box", false, u"E2"_s, u"李四"_s,
                 u"110101199003071245"_s, u"女"_s}};
    for (qsizetype i = 0; i < qsizetype(std::size(ways)); ++i) {
        SCOPED_TRACE(ways[i].name);
        // F3 at the end of the first round leaves the form on a fresh Insert row, and the second
        // round fills that one. Only the first round therefore creates a row and shows the form.
        RecordSet &rs = i == 0 ? adding() : *form->archive();
        if (i == 0)
            showOn(rs);
        const auto &way = ways[i];
        type("编号", way.number);
        type("姓名", way.employee);
        rs.setValue(u"所属部门"_s, u"总公司\\生产部"_s);
        type("身份证号", way.idNumber);
        if (way.tabOut) {
            QTest::keyClick(edit("身份证号"), Qt::Key_Tab);
            EXPECT_NE(form->focusWidget(), field("身份证号"));
            EXPECT_EQ(combo("性别")->currentText(), way.sex);
        }
        press(Qt::Key_F3);
        EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
        // The values are read back from the database, not from the boxes, because deriving them on
        // screen after the row had been written would look correct and still lose them.
        const Rows rows = db().query(
            u"select [性别],[出生日期],[年龄],[籍贯] from [人事档案] where [编号]=?"_s, {way.number});
        ASSERT_EQ(rows.size(), 1);
        const QVariantList &row = rows.data.first();
        EXPECT_EQ(row.at(0).toString(), way.sex);
        EXPECT_EQ(DateText::fromVariant(row.at(1)).toString(), u"1990-03-07"_s);
        EXPECT_EQ(row.at(2).toInt(), 34);
        EXPECT_EQ(row.at(3).toString(), u"北京市东城区"_s);
    }
}

TEST_P(RecordForm, DateBoxesTakeTypedDatesWhole)
{
    RecordSet &rs = adding();
    showOn(rs);
    // The cases run in order on one box. The first two begin empty, while the third and fourth
    // begin with the date the case before them left, so reordering or removing a case breaks the
    // assertion on the starting text.
    const struct {
        const char *name;
        QString shown; // what the box holds before; the cursor stands at its end
        QString typed;
        QString date;
        int age;
    } cases[] = {
        {"digits into an empty box", QString(), u"19900307"_s, u"1990-03-07"_s, 34},
        {"a date into an empty box", QString(), u"1985-11-30"_s, u"1985-11-30"_s, 39},
        {"digits over a whole date", u"1985-11-30"_s, u"20000115"_s, u"2000-01-15"_s, 24},
        {"a date over a whole date", u"2000-01-15"_s, u"1970-06-01"_s, u"1970-06-01"_s, 54},
    };
    QLineEdit *box = edit("出生日期");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        box->setFocus();
        if (c.shown.isEmpty()) {
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
        }
        ASSERT_EQ(box->text(), c.shown);
        // With the cursor at the end of a complete date, the next key must start a new date
        // instead of being appended. Typing 20000115 after 1985-11-30 has to give 2000-01-15, with
        // the dashes put in by the box.
        box->end(false);
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(box->text(), c.date);
        EXPECT_EQ(rs.value(u"出生日期"_s).toString(), c.date);
        EXPECT_EQ(edit("年龄")->text(), QString::number(c.age));
    }
}

TEST_P(RecordForm, EnterChainAndYears)
{
    RecordSet &rs = adding();
    showOn(rs);
    edit("编号")->setFocus();
    enter(edit("编号"));
    EXPECT_EQ(form->focusWidget(), field("姓名"));
    enter(edit("姓名"));
    EXPECT_EQ(form->focusWidget(), field("姓名")) << "Enter in 姓名 does nothing";
    enter(edit("联系电话"));
    EXPECT_EQ(form->focusWidget(), field("手机号码"));
    // activated is the signal Qt sends when a user picks an item; changing the index from code
    // does not send it. Emitting it by hand imitates the pick, and the focus must move on just as
    // it does after Enter.
    Q_EMIT combo("性别")->activated(0);
    EXPECT_EQ(form->focusWidget(), field("民族"));
    enter(combo("工种"));
    EXPECT_EQ(form->focusWidget(), field("参加工作时间"));
    // 基本工资 ends the chain on its page, so Enter has to switch to page 2 before it can focus 简历.
    enter(edit("基本工资"));
    EXPECT_EQ(form->pages()->currentIndex(), 2);
    EXPECT_EQ(form->focusWidget(), field("简历"));

    // Ages and years of service come from the years alone: 2024 - 1990 = 34 and 2024 - 2000 = 24.
    // The text 2020-13-01 is no date, so 本单位工龄 keeps its 0 instead of being worked out from the
    // year 2020.
    type("出生日期", u"1990-12-31"_s);
    EXPECT_EQ(rs.value(u"年龄"_s).toInt(), 34);
    type("参加工作时间", u"2000-01-01"_s);
    EXPECT_EQ(edit("总工龄")->text(), u"24"_s);
    type("调入时间", u"2020-13-01"_s);
    EXPECT_EQ(edit("本单位工龄")->text(), u"0"_s) << "no date, no change";
}

TEST_P(RecordForm, DateEditsOpenTheDateDialog)
{
    RecordSet &rs = adding();
    showOn(rs);
    auto *dates = windows->as<TfrmInputDate>(u"TfrmInputDate"_s);
    whenShown(dates, [&] {
        dates->ComboBox1()->setEditText(u"1990"_s);
        dates->ComboBox2()->setEditText(u"12"_s);
        dates->ComboBox3()->setEditText(u"31"_s);
        click(dates, "BitBtn1");
    });
    QTest::mouseClick(edit("出生日期"), Qt::LeftButton);
    EXPECT_EQ(edit("出生日期")->text(), u"1990-12-31"_s);
    EXPECT_EQ(rs.value(u"出生日期"_s).toString(), u"1990-12-31"_s);
    EXPECT_EQ(edit("年龄")->text(), u"34"_s);
    // The custom dates have no dialog.
    bool opened = false;
    // If the click did open the modal dialog, mouseClick would not return and the test would hang.
    // The timer still fires inside the dialog's own event loop, records the fact and closes it.
    // The short wait afterwards also catches a dialog that opens late.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (dates->isVisible()) {
            opened = true;
            dates->done(QDialog::Rejected);
        }
    });
    watch.start(10);
    QTest::mouseClick(edit("日期项目1"), Qt::LeftButton);
    QTest::qWait(50);
    watch.stop();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(dates->isVisible());
}

TEST_P(RecordForm, ARecordSetThatGoesAwayLeavesTheFormUnbound)
{
    {
        // The record set lives only inside this block, while the form outlives it. The form must
        // drop its pointer when the set is destroyed; if it did not, the typing and the save click
        // below would reach a dead object.
        RecordSet rs(db());
        rs.open(u"select * from [人事档案] order by [编号]"_s);
        appendNewEmployee(rs);
        form->bindArchive(rs);
        EXPECT_EQ(form->archive(), &rs);
    }
    EXPECT_EQ(form->archive(), nullptr);
    typeText(edit("姓名"), u"无处可写"_s);
    click(form, "BitBtn2");
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(RecordForm, PageSwitchWithF2)
{
    // F2 goes round the first three pages only: 0, 1, 2 and back to 0. On later pages, tried here
    // with 3 and 9, it does nothing.
    showOn(adding());
    press(Qt::Key_F2);
    EXPECT_EQ(form->pages()->currentIndex(), 1);
    press(Qt::Key_F2);
    EXPECT_EQ(form->pages()->currentIndex(), 2);
    press(Qt::Key_F2);
    EXPECT_EQ(form->pages()->currentIndex(), 0);
    form->pages()->setCurrentIndex(3);
    press(Qt::Key_F2);
    EXPECT_EQ(form->pages()->currentIndex(), 3);
    form->pages()->setCurrentIndex(9);
    press(Qt::Key_F2);
    EXPECT_EQ(form->pages()->currentIndex(), 9);
}

TEST_P(RecordForm, NumberingMenu)
{
    setNumbering(6, 7, u"A"_s);
    showOn(adding());
    QTest::mouseDClick(edit("编号"), Qt::LeftButton);
    EXPECT_EQ(edit("编号")->text(), u"A00007"_s);
    auto *menu = form->findChild<QMenu *>(u"PopupMenu1"_s);
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << a->text();
    EXPECT_EQ(texts, (QStringList{u"【自动补号】"_s, u"【自动编号】"_s, u"【设置编号宽度】"_s,
                                  u"【初始化编号值】"_s}));
    // No employee is stored yet, so there is no gap to fill: the operator is told so and A00007
    // stays in the box. The gap flag is set all the same, because the command was used.
    menu->actions().at(0)->trigger();
    EXPECT_EQ(script.last().text, u"无需补号！"_s);
    EXPECT_EQ(edit("编号")->text(), u"A00007"_s);
    EXPECT_TRUE(form->numbering().gapFilled);

    // With only A00002 stored, the lowest free number is A00001, and that is what the gap command
    // offers. Taking an automatic number afterwards clears the flag again.
    insertEmployee(u"A00002"_s, u"甲"_s);
    menu->actions().at(0)->trigger();
    EXPECT_EQ(edit("编号")->text(), u"A00001"_s);
    EXPECT_TRUE(form->numbering().gapFilled);
    menu->actions().at(1)->trigger();
    EXPECT_FALSE(form->numbering().gapFilled);

    // The reset cannot be undone, so it asks first. No leaves the counter at 7, and only Yes sets
    // it back to 1.
    script.answer(Prompt::Answer::No);
    menu->actions().at(3)->trigger();
    EXPECT_EQ(script.last().text, u"操作后将会使编号值初始化为１，是否确定？"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(counter(), 7);
    script.answer(Prompt::Answer::Yes);
    menu->actions().at(3)->trigger();
    EXPECT_EQ(counter(), 1);
}

TEST_P(RecordForm, GapNumberEqualToTheCounterAdvancesIt)
{
    // Numbers 1 and 2 are taken and the counter stands at 3, so the lowest free number is the
    // counter's own. It then counts as an ordinary number, with the flag off, and saving moves the
    // counter to 4. If it stayed at 3, the next automatic number would be A00003 again.
    setNumbering(6, 3, u"A"_s);
    insertEmployee(u"A00001"_s, u"甲"_s);
    insertEmployee(u"A00002"_s, u"乙"_s);
    RecordSet &rs = adding();
    showOn(rs);
    form->autoGapNumber();
    EXPECT_EQ(edit("编号")->text(), u"A00003"_s);
    EXPECT_FALSE(form->numbering().gapFilled);
    type("姓名", u"丙"_s);
    rs.setValue(u"所属部门"_s, u"总公司"_s);
    click(form, "BitBtn2");
    EXPECT_EQ(counter(), 4);
}

TEST_P(RecordForm, NumberingOnlyWhileAddingOrEditing)
{
    insertEmployee(u"000005"_s, u"甲"_s);
    RecordSet &rs = openArchive();
    showOn(rs);
    // On a row that is only being viewed, both commands must do nothing. Writing a number would
    // turn the row to Edit and replace the employee's existing one.
    form->autoNumber();
    form->autoGapNumber();
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
    EXPECT_EQ(edit("编号")->text(), u"000005"_s);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(RecordForm, EditingAStoredRowAndClosing)
{
    insertEmployee(u"1001"_s, u"张三"_s);
    RecordSet &rs = openArchive();
    bool driven = false;
    whenShown(form, [&] {
        driven = true;
        EXPECT_EQ(form->windowTitle(), u"修改员工资料"_s);
        EXPECT_EQ(rs.state(), RecordSet::State::Edit);
        type("姓名", u"张三丰"_s);
        // The answers mean something different here than when moving between rows: on closing, Yes
        // gives up the change and No keeps the form open. While navigating, No drops the change
        // and Yes saves it.
        script.answer(Prompt::Answer::No);
        form->reject();
        EXPECT_TRUE(form->isVisible()) << "No keeps the form open";
        script.answer(Prompt::Answer::Yes);
        form->reject();
    });
    form->showRecord(rs);
    EXPECT_TRUE(driven);
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
    EXPECT_EQ(rs.value(u"姓名"_s).toString(), u"张三"_s) << "the stored values return";
    EXPECT_EQ(db().scalar(u"select [姓名] from [人事档案]"_s).toString(), u"张三"_s);
}

TEST_P(RecordForm, ModifyOnAnEmptyArchiveShowsNothing)
{
    RecordSet &rs = openArchive();
    // With no row to modify, showRecord has to return without opening the form. No steps are
    // queued to close it, so a form that did open would leave the test waiting.
    form->showRecord(rs);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(RecordForm, OpenedWithoutARowItSaysSo)
{
    // Run directly, with no record set bound, the form has nothing to edit. exec must give the
    // message and return Rejected by itself.
    EXPECT_EQ(form->exec(), QDialog::Rejected);
    EXPECT_EQ(script.last().text, u"【添加新人员】功能暂未提供！"_s);
}

TEST_P(RecordForm, NavigationIsRefusedWhileAddingAndAtTheEnds)
{
    for (const char *no : {"1001", "1002", "1003"})
        insertEmployee(QString::fromLatin1(no), u"员工"_s + QString::fromLatin1(no));
    RecordSet &rs = openArchive();
    showOn(rs);
    // recNo counts from 1. Prior on the first row and next on the last must leave the position
    // alone, without wrapping round or adding a row at the end.
    child<QPushButton>(form, "priorButton")->click();
    EXPECT_EQ(rs.recNo(), 1);
    child<QPushButton>(form, "lastButton")->click();
    EXPECT_EQ(rs.recNo(), 3);
    EXPECT_EQ(edit("编号")->text(), u"1003"_s);
    child<QPushButton>(form, "nextButton")->click();
    EXPECT_EQ(rs.recNo(), 3);
    child<QPushButton>(form, "priorButton")->click();
    EXPECT_EQ(rs.recNo(), 2);

    // A changed row: No drops the change and moves on.
    type("姓名", u"改过"_s);
    script.answer(Prompt::Answer::No);
    child<QPushButton>(form, "firstButton")->click();
    EXPECT_EQ(script.last().text, u"数据还没有保存，是否保存当前员工资料？"_s);
    EXPECT_EQ(rs.recNo(), 1);
    // valueAt counts from 0, unlike recNo, so index 1 is the second row. It is looked up by index
    // because the form has already moved to the first row.
    EXPECT_EQ(rs.valueAt(1, u"姓名"_s).toString(), u"员工1002"_s);
    // Cancel stays on the row with its change.
    type("姓名", u"改过"_s);
    script.answer(Prompt::Answer::Cancel);
    child<QPushButton>(form, "nextButton")->click();
    EXPECT_EQ(rs.recNo(), 1);
    EXPECT_EQ(rs.state(), RecordSet::State::Edit);
    // Yes saves it with the checks and the history, then moves.
    script.answer(Prompt::Answer::Yes);
    child<QPushButton>(form, "nextButton")->click();
    EXPECT_EQ(rs.recNo(), 2);
    EXPECT_EQ(db().scalar(u"select [姓名] from [人事档案] where [编号]='1001'"_s).toString(), u"改过"_s);
    EXPECT_EQ(history(), QStringList{u"【修改员工资料】|成功"_s});

    // Adding: every navigation button is refused.
    appendNewEmployee(rs);
    // While a row is being added, moving away would have to post or drop it. The buttons are
    // refused outright, and both the position and the Insert state must be unchanged after each
    // click.
    const int at = rs.recNo();
    for (const char *b : {"firstButton", "priorButton", "nextButton", "lastButton"}) {
        child<QPushButton>(form, b)->click();
        EXPECT_EQ(rs.recNo(), at) << b;
        EXPECT_EQ(rs.state(), RecordSet::State::Insert) << b;
    }
}

TEST_P(RecordForm, PrintingGoesThroughTheReportLayer)
{
    insertEmployee(u"1001"_s, u"张三"_s);
    RecordSet &rs = openArchive();
    showOn(rs);
    auto *menu = form->findChild<QMenu *>(u"PopupMenu2"_s);
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_FALSE(menu->actions().at(0)->isEnabled()) << "not wired: disabled";

    QStringList printed;
    // The report layer is replaced by a recorder that notes which report was asked for and for
    // which employee. It holds references to locals of this test, so it must not be called after
    // the test has ended.
    RecordServices::current().printReport = [&](RecordSet &rows, const QString &name, const DataGrid *grid, const QString &title) {
        EXPECT_EQ(&rows, &rs);
        EXPECT_EQ(grid, nullptr);
        EXPECT_FALSE(title.isEmpty());
        printed << name + QLatin1Char(':') + rows.value(u"编号"_s).toString();
    };
    // The menu entries are disabled, so the three cards are printed by calling printCard directly.
    // The index selects the report, in the order of the names compared below.
    for (int i = 0; i < 3; ++i)
        form->printCard(i);
    EXPECT_EQ(printed, (QStringList{u"dangAnKaC:1001"_s, u"dangAnKaBC:1001"_s, u"jiuzhi:1001"_s}));
    appendNewEmployee(rs);
    form->printCard(0);
    EXPECT_EQ(printed.size(), 3) << "refused silently while adding";
    EXPECT_TRUE(script.shown().isEmpty());
}

// ---- photo, attachments and the ID card ------------------------------------

QImage testPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(30, 90, 150));
    return picture;
}

// Writes a test file, creating its folder if needed, and returns the path so that the call can be
// passed straight on as the answer to a file dialog.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

TEST_P(RecordForm, APhotoFileIsStoredByTheSaveAndANonJpegIsRefused)
{
    insertEmployee(u"1001"_s, u"张三"_s);
    RecordSet &rs = openArchive();
    showOn(rs);
    const QString jpeg = writeFile(folder.path(u"photo/张三.jpg"_s), Jpeg::encode(testPicture(60, 80)));
    // The answer has to be queued before the click, since the file dialog asks for it during the
    // click. Choosing a photo puts the stored row into Edit but writes nothing to the database
    // until the save.
    script.answerText(jpeg);
    child<QPushButton>(form, "selectPhotoButton")->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().kind, ScriptedPrompt::Kind::OpenFile);
    EXPECT_EQ(rs.state(), RecordSet::State::Edit);
    EXPECT_FALSE(form->findChild<QLabel *>(u"Image1"_s)->pixmap().isNull());
    click(form, "BitBtn2");
    const QImage stored = Jpeg::decode(db().scalar(u"select [Image] from [人事档案]"_s).toByteArray());
    EXPECT_EQ(stored.size(), QSize(60, 80));

    // A PNG named .jpg: refused, the stored photo stays.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    testPicture(10, 10).save(&png, "PNG");
    script.clear();
    script.answerText(writeFile(folder.path(u"photo/假的.jpg"_s), png.data()));
    form->selectPhoto();
    EXPECT_EQ(script.texts().last(), u"照片格式不对！"_s);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(Jpeg::decode(rs.blob(u"Image"_s)).size(), QSize(60, 80));
    // A JPEG cut off in its picture data: refused before it is stored.
    // A picture with detail, so that most of its bytes are picture data.
    QImage detailed(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            detailed.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) % 256));
    const QByteArray whole = Jpeg::encode(detailed);
    const QByteArray cut = whole.left(whole.size() * 2 / 3);
    // The decoder accepts a cut file and returns a partial picture, so a successful decode is no
    // proof of a whole photo. That is why isWhole exists and why storing has to depend on it.
    ASSERT_FALSE(Jpeg::decode(cut).isNull()) << "shown as far as it goes";
    EXPECT_FALSE(Jpeg::isWhole(cut));
    script.clear();
    script.answerText(writeFile(folder.path(u"photo/截断.jpg"_s), cut));
    form->selectPhoto();
    EXPECT_EQ(script.texts().last(), u"照片格式不对！"_s);
    EXPECT_EQ(Jpeg::decode(rs.blob(u"Image"_s)).size(), QSize(60, 80));
    // A file that is not there: told so by name, not as a wrong format.
    script.clear();
    script.answerText(folder.path(u"photo/没有这张.jpg"_s));
    form->selectPhoto();
    EXPECT_EQ(script.texts().last(),
              u"文件【%1】不存在，无法读取！"_s.arg(QDir::toNativeSeparators(folder.path(u"photo/没有这张.jpg"_s))));
    EXPECT_EQ(Jpeg::decode(rs.blob(u"Image"_s)).size(), QSize(60, 80));
    // Saving after the three refusals must leave the first photo in the database. The size 60 by
    // 80 tells it apart from the 10 by 10 and 64 by 64 pictures that were turned away.
    click(form, "BitBtn2");
    EXPECT_EQ(Jpeg::decode(db().scalar(u"select [Image] from [人事档案]"_s).toByteArray()).size(),
              QSize(60, 80));
}

TEST_P(RecordForm, ZoomShowsThePhotoOfTheRowOrNone)
{
    insertEmployee(u"1001"_s, u"张三"_s);
    insertEmployee(u"1002"_s, u"李四"_s);
    db().exec(u"update [人事档案] set [Image]=? where [编号]='1001'"_s, {Jpeg::encode(testPicture(30, 40))});
    RecordSet &rs = openArchive();
    showOn(rs);
    auto *viewer = windows->as<TfrmshowPic>(u"TfrmshowPic"_s);
    // The first round shows 1001, which has a photo, and next() then moves to 1002, which has
    // none. The viewer is a shared window, so the second round also proves that it does not keep
    // the previous employee's picture.
    for (const bool withPhoto : {true, false}) {
        bool shown = false;
        whenShown(viewer, [&] {
            shown = true;
            EXPECT_EQ(viewer->hasPicture(), withPhoto);
            if (withPhoto) {
                EXPECT_EQ(viewer->picture().size(), QSize(30, 40));
            }
            viewer->reject();
        });
        child<QPushButton>(form, "zoomPhotoButton")->click();
        EXPECT_TRUE(shown);
        rs.next();
    }
}

TEST_P(RecordForm, ClearingThePhoto)
{
    // A new row with a chosen photo: the box and [Image] are emptied.
    RecordSet &rs = adding();
    showOn(rs);
    script.answerText(writeFile(folder.path(u"photo/a.jpg"_s), Jpeg::encode(testPicture(20, 20))));
    form->selectPhoto();
    auto *photo = form->findChild<QLabel *>(u"Image1"_s);
    EXPECT_FALSE(photo->pixmap().isNull());
    child<QPushButton>(form, "clearPhotoButton")->click();
    EXPECT_TRUE(photo->pixmap().isNull());
    EXPECT_TRUE(rs.blob(u"Image"_s).isEmpty());
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    form->close();
    // The new row is given up before the second half, which needs a stored row instead of one
    // still being added.
    rs.cancel();

    // A stored row without a photo: nothing changes.
    insertEmployee(u"1002"_s, u"李四"_s);
    RecordSet &stored = openArchive();
    showOn(stored);
    script.clear();
    form->clearPhoto();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(stored.blob(u"Image"_s).isEmpty());
    click(form, "BitBtn2");
    // Clearing a photo that was never there must leave the column null, not turn it into an empty
    // picture.
    EXPECT_TRUE(db().scalar(u"select [Image] from [人事档案] where [编号]='1002'"_s).isNull());
}

TEST_P(RecordForm, ReadingAnIdCard)
{
    const QString photoFile = writeFile(folder.path(u"card/110101199005171234.jpg"_s),
                                        Jpeg::encode(testPicture(102, 126)));
    const QString badPhoto = writeFile(folder.path(u"card/bad.jpg"_s), QByteArray("not a picture"));
    const IdCardRecord card{u"王五"_s,       u"男"_s,   u"汉"_s,
                            u"1990-05-17"_s, u"北京市东城区"_s, u"110101199005171234"_s,
                            photoFile};
    const struct Case {
        const char *name;
        int port;
        int openResult;
        int readResult;
        QString photo;
        QString message;
        bool written;
        // closed stands for the whole port session: where it is true, both openPort and closePort
        // are expected, and closePort must come last. This holds even when opening fails, so no
        // way out may leave the port open. Port 0 brings a message, while port 5 does nothing and
        // says nothing.
        bool closed;
    } cases[] = {
        {"no reader", 0, 0, 0, photoFile, u"没有找到身份证读卡器！"_s, false, false},
        {"a reader on a low port", 5, 0, 0, photoFile, QString(), false, false},
        {"the port does not open", 1001, 1, 0, photoFile, u"打开身份证读卡器端口失败！"_s, false, true},
        {"the card is not read", 1001, 0, 1, photoFile, u"读取身份证信息错误！请放好身份证！"_s, false, true},
        {"the card is read", 1001, 0, 0, photoFile, QString(), true, true},
        {"the card's photo cannot be read", 1001, 0, 0, badPhoto, u"照片格式不对！"_s, true, true},
    };
    insertEmployee(u"1001"_s, u"张三"_s);
    // The order of the cases matters. The ones that must change nothing expect 张三 in the row, so
    // they have to run before the case that saves the card as 王五.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto owned = std::make_unique<ScriptedIdCardReader>();
        // The form's side takes ownership of the reader, and this plain pointer is kept only to
        // look at the recorded calls. Do not use it after the next setIdCardReader.
        ScriptedIdCardReader *reader = owned.get();
        reader->port = c.port;
        reader->openResult = c.openResult;
        reader->readResult = c.readResult;
        IdCardRecord record = card;
        record.photoFile = c.photo;
        reader->record = ScriptedIdCardReader::makeRecord(record);
        setIdCardReader(std::move(owned));

        RecordSet &rs = openArchive();
        const QByteArray photoBefore = rs.blob(u"Image"_s);
        showOn(rs);
        script.clear();
        child<QPushButton>(form, "readIdCardButton")->click();
        EXPECT_EQ(script.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(reader->calls.contains(u"openPort 1001"_s), c.closed);
        EXPECT_EQ(reader->calls.contains(u"closePort 1001"_s), c.closed);
        if (c.closed) {
            EXPECT_EQ(reader->calls.last(), u"closePort 1001"_s);
        }
        if (c.written) {
            EXPECT_EQ(rs.value(u"姓名"_s).toString(), card.name);
            EXPECT_EQ(rs.value(u"身份证号"_s).toString(), card.idNumber);
            EXPECT_EQ(rs.value(u"性别"_s).toString(), card.sex);
            EXPECT_EQ(rs.value(u"民族"_s).toString(), card.nation);
            EXPECT_EQ(rs.value(u"出生日期"_s).toString(), card.birthDate);
            EXPECT_EQ(rs.value(u"家庭地址"_s).toString(), card.address);
            EXPECT_EQ(rs.value(u"照片"_s).toString(), c.photo);
        } else {
            EXPECT_EQ(rs.state(), RecordSet::State::Browse) << "the row is not changed";
            EXPECT_EQ(rs.value(u"姓名"_s).toString(), u"张三"_s);
        }
        if (c.written && c.message.isEmpty()) {
            EXPECT_EQ(Jpeg::decode(rs.blob(u"Image"_s)).size(), QSize(102, 126));
            EXPECT_EQ(form->focusWidget(), field("身份证号"));
            click(form, "BitBtn2");
            EXPECT_EQ(db().scalar(u"select [身份证号] from [人事档案]"_s).toString(), card.idNumber);
        }
        if (c.written && !c.message.isEmpty()) {
            // The case before has already saved the good 102 by 126 photo, so photoBefore holds
            // that picture. The test therefore shows that an unreadable card photo leaves an
            // existing one in place, even though the text fields are overwritten.
            EXPECT_EQ(rs.blob(u"Image"_s), photoBefore) << "an unreadable photo stores nothing";
        }
        // Some cases leave the row in Edit with unsaved card data. Cancelling it here keeps the
        // close from meeting unsaved changes and gives the next case a clean start.
        if (rs.isEditing())
            rs.cancel();
        form->close();
    }
    setIdCardReader(nullptr);
}

TEST_P(RecordForm, AttachmentsAreChosenAndOpenedThroughTheShell)
{
    QStringList opened;
    // The opener only records paths, so no document is really launched. It refers to a local list
    // and is therefore removed at the end of the test, as a later call would write to a list that
    // no longer exists.
    Shell::setFileOpener([&opened](const QString &path) {
        opened << path;
        return true;
    });
    insertEmployee(u"1001"_s, u"张三"_s);
    RecordSet &rs = openArchive();
    showOn(rs);
    form->pages()->setCurrentIndex(3);

    child<QPushButton>(form, "openButton1")->click();
    EXPECT_TRUE(opened.isEmpty()) << "an empty attachment does nothing";
    EXPECT_TRUE(script.shown().isEmpty());

    const QString contract = writeFile(folder.path(u"附件/劳动合同.pdf"_s), QByteArray("%PDF"));
    script.answerText(contract);
    child<QPushButton>(form, "browseButton2")->click();
    EXPECT_EQ(edit("附件2")->text(), contract);
    child<QPushButton>(form, "openButton2")->click();
    EXPECT_EQ(opened, QStringList{contract});

    type("附件3", folder.path(u"附件/不在.doc"_s));
    script.clear();
    child<QPushButton>(form, "openButton3")->click();
    // The path in 附件3 leads to no file, so the count stays at the one earlier opening. The check
    // has to come before the shell is called, and the operator gets a message instead.
    EXPECT_EQ(opened.size(), 1);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.last().text.contains(u"不存在"_s));

    click(form, "BitBtn2");
    EXPECT_EQ(db().scalar(u"select [附件2] from [人事档案]"_s).toString(), contract);
    Shell::setFileOpener({});
}

TEST_P(RecordForm, TheCameraOpensForThisEmployeeAndClosesWithTheForm)
{
    Shell::setFileOpener([](const QString &) { return true; });
    registerOfficePages(*windows);
    auto *office = windows->as<NavigatorPanel>(u"TfrmSunzs"_s);
    ASSERT_NE(office, nullptr);
    auto *camera = windows->as<TfrmZhaoxiang>(u"TfrmZhaoxiang"_s);
    ASSERT_NE(camera, nullptr);

    // The office page: a right is needed; with it only the office's 保存图像 shows, modally.
    dm.op.rightBgzs = false;
    EXPECT_EQ(office->clickEntry(u"Image7"_s), OpenOutcome::NoRight);
    EXPECT_EQ(script.texts(), QStringList{u"您没有操作此功能的权限！"_s});
    dm.op.rightBgzs = true;
    bool shown = false;
    whenShown(camera, [&] {
        shown = true;
        EXPECT_TRUE(camera->isModal());
        EXPECT_TRUE(child<QPushButton>(camera, "SpeedButton7")->isVisible());
        EXPECT_FALSE(child<QPushButton>(camera, "SpeedButton3")->isVisible());
        EXPECT_FALSE(child<QPushButton>(camera, "SpeedButton8")->isVisible());
        camera->reject();
    });
    // clickEntry returns only after the modal camera window has closed, so its steps are queued
    // first and the shown flag can be checked straight away.
    EXPECT_EQ(office->clickEntry(u"Image7"_s), OpenOutcome::Shown);
    EXPECT_TRUE(shown);

    // From the record form afterwards: its own 保存图像, modeless at the top left.
    insertEmployee(u"1001"_s, u"张三"_s);
    RecordSet &rs = openArchive();
    showOn(rs);
    // It is the same camera window the office has just used. Opening it from here has to swap the
    // save buttons back and drop the modal state, or the picture would go to the office's save
    // instead of this employee's.
    child<QPushButton>(form, "cameraButton")->click();
    EXPECT_TRUE(camera->isVisible());
    EXPECT_FALSE(camera->isModal());
    EXPECT_EQ(camera->pos(), QPoint(0, 0));
    EXPECT_TRUE(child<QPushButton>(camera, "SpeedButton3")->isVisible());
    EXPECT_FALSE(child<QPushButton>(camera, "SpeedButton7")->isVisible());
    EXPECT_FALSE(child<QPushButton>(camera, "SpeedButton8")->isVisible());
    form->close();
    EXPECT_FALSE(camera->isVisible()) << "the camera closes with the form";
    Shell::setFileOpener({});
}

TEST_P(RecordForm, APhotoBeyondTheCapsIsRefusedInBoundedMemoryAndTheNewEmployeeKeepsWhatWasTyped)
{
    const QByteArray jpeg = smallJpeg();
    const struct Case {
        const char *name;
        QString file;
        QString message; // empty: taken
    } cases[] = {
        {"a 3 KB JPEG whose header says 65000 a side",
         writeFile(folder.path(u"photo/huge.jpg"_s), jpegDeclaring(65000, 65000, jpeg)),
         u"照片太大：宽高不能超过 5000 像素，总共不能超过 1600 万像素。"_s},
        {"a whole JPEG 6000 wide", writeFile(folder.path(u"photo/wide.jpg"_s), Jpeg::encode(testPicture(6000, 10))),
         u"照片太大：宽高不能超过 5000 像素，总共不能超过 1600 万像素。"_s},
        {"a JPEG with 9 MB after it", writeFile(folder.path(u"photo/big.jpg"_s), padded(jpeg, 9 << 20)),
         u"照片文件太大：文件不能超过 8 MB。"_s},
        {"a JPEG with 3 MB after it", writeFile(folder.path(u"photo/padded.jpg"_s), padded(jpeg, 3 << 20)), QString()},
    };
    ASSERT_LT(QFileInfo(cases[0].file).size(), 4096);
    setNumbering(6, 7, u"A"_s);
    RecordSet &rs = adding();
    showOn(rs);
    type("编号", u"A00007"_s);
    type("姓名", u"王小二"_s);
    rs.setValue(u"所属部门"_s, u"总公司\\生产部"_s);
    auto *photo = form->findChild<QLabel *>(u"Image1"_s);
    // Measuring starts after the test files have been made, so building them does not count. Only
    // what the form uses while taking or refusing the four files is held against the limit.
    const PeakMemoryGrowth memory;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clear();
        script.answerText(c.file);
        child<QPushButton>(form, "selectPhotoButton")->click();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(script.last().text, c.message);
            EXPECT_EQ(script.last().caption, u"提示"_s);
            EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
            EXPECT_TRUE(photo->pixmap().isNull());
        } else {
            EXPECT_EQ(script.shown().size(), 1) << "the file dialog only";
            EXPECT_FALSE(photo->pixmap().isNull());
        }
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(rs.state(), RecordSet::State::Insert);
        EXPECT_EQ(edit("编号")->text(), u"A00007"_s);
        EXPECT_EQ(edit("姓名")->text(), u"王小二"_s);
    }
    EXPECT_LT(memory.growth(), kHundredMegabytes);
    press(Qt::Key_F4);
    EXPECT_EQ(script.last().text, u"员工资料保存成功！"_s);
    EXPECT_EQ(db().scalar(u"select [姓名] from [人事档案] where [编号]='A00007'"_s).toString(), u"王小二"_s);
    // The stored bytes must equal the bare picture. The 3 MB behind it were accepted with the
    // file, but are cut off before the photo reaches the row.
    EXPECT_EQ(db().scalar(u"select [Image] from [人事档案] where [编号]='A00007'"_s).toByteArray(), jpeg)
        << "nothing after the end of the picture is stored";
}

} // namespace
