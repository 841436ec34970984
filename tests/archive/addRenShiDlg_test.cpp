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

namespace {

KORVAN_ENGINES(RecordForm);

TEST_P(RecordForm, EveryArchiveColumnHasItsLabelAndControl)
{
    const Rows rows = db().query(QStringLiteral("select [编号],[列名] from [人事档案界面] order by [编号]"));
    ASSERT_EQ(rows.size(), 97);
    for (const QVariantList &r : rows.data) {
        const QString column = r.at(1).toString();
        auto *label = form->findChild<QLabel *>(QStringLiteral("Label%1").arg(r.at(0).toInt()));
        ASSERT_NE(label, nullptr) << column.toStdString();
        EXPECT_EQ(label->property("field").toString(), column);
        if (column != QStringLiteral("健康状况")) {
            EXPECT_NE(form->fieldWidget(column), nullptr) << column.toStdString();
        }
    }
    EXPECT_EQ(form->fieldWidget(QStringLiteral("健康状况")), nullptr) << "no edit for 健康状况";
    EXPECT_EQ(form->pages()->count(), 16);
    EXPECT_EQ(form->pages()->tabText(15), QStringLiteral("考核记录"));
    EXPECT_EQ(edit("身份证号")->maxLength(), 18);
    EXPECT_TRUE(edit("所属部门")->isReadOnly());
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST_P(RecordForm, AddingShowsTheDefaultsTheDictionariesAndTheTitles)
{
    folder.makeFolder(QStringLiteral("down"));
    QFile list(folder.path(QStringLiteral("down/民族.txt")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(Gbk::encode(QStringLiteral("汉族\r\n回族\r\n满族\r\n")));
    list.close();
    db().exec(QStringLiteral("insert into [民族] ([民族]) values ('藏族')"));
    for (const char *level : {"本科", "大专"})
        db().exec(QStringLiteral("insert into [学历] ([学历]) values (?)"), {QString::fromUtf8(level)});
    db().exec(QStringLiteral("insert into [文本项目3] ([文本项目3]) values ('甲类')"));
    db().exec(QStringLiteral("delete from [在职类别]"));
    db().exec(QStringLiteral("update [人事档案界面] set [标题名]='合同类别' where [列名]='文本项目3'"));

    showOn(adding());
    EXPECT_EQ(items(combo("民族")), (QStringList{QStringLiteral("汉族"), QStringLiteral("回族"), QStringLiteral("满族")}))
        << "the list file wins over the table";
    EXPECT_EQ(items(combo("第一学历")), (QStringList{QStringLiteral("本科"), QStringLiteral("大专")}));
    EXPECT_EQ(items(combo("第二学历")), items(combo("第一学历")));
    EXPECT_EQ(items(combo("政治面貌")).size(), 5);
    EXPECT_TRUE(items(combo("在职类别")).isEmpty()) << "design items dropped for the empty dictionary";
    EXPECT_EQ(items(combo("文本项目3")), QStringList{QStringLiteral("甲类")});
    EXPECT_EQ(items(combo("性别")), (QStringList{QStringLiteral("男"), QStringLiteral("女")}));
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("Label52"))->text(), QStringLiteral("合同类别"));
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("编号"));

    // The defaults show, and filling the combos changed nothing in the row.
    EXPECT_EQ(combo("外籍人士")->currentText(), QStringLiteral("否"));
    EXPECT_EQ(combo("在职类别")->currentText(), QStringLiteral("在职"));
    EXPECT_EQ(edit("录入日期")->text(), QStringLiteral("2024-05-06"));
    EXPECT_EQ(edit("年龄")->text(), QStringLiteral("0"));
    EXPECT_TRUE(archive->value(QStringLiteral("民族")).isNull());
    EXPECT_TRUE(archive->value(QStringLiteral("第一学历")).isNull());
    EXPECT_EQ(form->pages()->currentIndex(), 0);
    EXPECT_EQ(form->focusWidget(), field("编号"));
    EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("down/学历.txt")))) << "cache switch off";
}

TEST_P(RecordForm, PhotoAttachmentAndSubRecordPartsAreEnabled)
{
    showOn(adding());
    for (const char *name : {"selectPhotoButton", "zoomPhotoButton", "clearPhotoButton", "cameraButton", "readIdCardButton",
                             "browseButton1", "openButton10"})
        EXPECT_TRUE(child<QPushButton>(form, name)->isEnabled()) << name;
    EXPECT_TRUE(field("附件1")->isEnabled());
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
    insertEmployee(QStringLiteral("1001"), QStringLiteral("张三"));
    db().exec(QStringLiteral("update [人事档案] set [Image]=?"), {Jpeg::encode(picture)});
    RecordSet &rs = openArchive();
    showOn(rs);
    auto *photo = form->findChild<QLabel *>(QStringLiteral("Image1"));
    ASSERT_NE(photo, nullptr);
    EXPECT_FALSE(photo->pixmap().isNull());
    appendNewEmployee(rs);
    EXPECT_TRUE(photo->pixmap().isNull());
}

TEST_P(RecordForm, ShowRecordOpensAddingAndF3StartsTheNext)
{
    setNumbering(6, 7, QStringLiteral("A"));
    RecordSet &rs = adding();
    bool driven = false;
    whenShown(form, [&] {
        driven = true;
        EXPECT_EQ(form->windowTitle(), QStringLiteral("添加新员工"));
        form->autoNumber();
        EXPECT_EQ(edit("编号")->text(), QStringLiteral("A00007"));
        type("姓名", QStringLiteral("张三"));
        rs.setValue(QStringLiteral("所属部门"), QStringLiteral("总公司\\生产部"));
        press(Qt::Key_F3);
        EXPECT_EQ(employeeCount(), 1);
        EXPECT_EQ(counter(), 8);
        EXPECT_TRUE(script.shown().isEmpty());
        EXPECT_EQ(rs.state(), RecordSet::State::Insert) << "a fresh row";
        EXPECT_EQ(edit("编号")->text(), QString());
        EXPECT_EQ(edit("录入日期")->text(), QStringLiteral("2024-05-06"));
        EXPECT_EQ(combo("外籍人士")->currentText(), QStringLiteral("否"));
        EXPECT_EQ(form->focusWidget(), field("编号"));
        // Esc on the fresh row asks; Yes drops it and closes.
        script.answer(Prompt::Answer::Yes);
        press(Qt::Key_Escape);
        EXPECT_EQ(script.last().text, QStringLiteral("数据还没有保存，是否确定关闭窗口？"));
        EXPECT_EQ(script.last().caption, QStringLiteral("确认"));
    });
    form->showRecord(rs);
    EXPECT_TRUE(driven);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
    EXPECT_EQ(rs.value(QStringLiteral("拼音")).toString(), getPyCode(QStringLiteral("张三")));
    EXPECT_EQ(history(), QStringList{QStringLiteral("【添加新员工】|成功")});
}

TEST_P(RecordForm, F4WithoutDepartmentThenComplete)
{
    setNumbering(6, 7, QStringLiteral("A"));
    RecordSet &rs = adding();
    showOn(rs);
    type("编号", QStringLiteral("A00007"));
    type("姓名", QStringLiteral("李四"));
    form->pages()->setCurrentIndex(1);
    press(Qt::Key_F4);
    EXPECT_EQ(script.last().text, QStringLiteral("请选择所属部门！"));
    EXPECT_EQ(form->pages()->currentIndex(), 0);
    EXPECT_EQ(form->focusWidget(), field("所属部门"));
    EXPECT_EQ(employeeCount(), 0);
    EXPECT_EQ(counter(), 7);

    // The department comes only from the picker: a double click opens it.
    auto *picker = windows->as<TfrmDepart>(QStringLiteral("TfrmDepart"));
    whenShown(picker, [&] {
        auto *tree = picker->findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
        QTreeWidgetItem *sales = tree->topLevelItem(0)->child(1);
        tree->setCurrentItem(sales);
        click(picker, "Button1");
    });
    QTest::mouseDClick(edit("所属部门"), Qt::LeftButton);
    EXPECT_EQ(edit("所属部门")->text(), QStringLiteral("总公司\\销售部"));
    EXPECT_EQ(form->focusWidget(), field("职称"));

    press(Qt::Key_F4);
    EXPECT_EQ(script.last().text, QStringLiteral("员工资料保存成功！"));
    EXPECT_EQ(counter(), 8);
    EXPECT_EQ(history(), QStringList{QStringLiteral("【添加新员工】|成功")});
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
    for (int level = 0; level < 19; ++level) {
        deep << QString(49, QChar(0x90E8)) + QString::number(level % 10);
        parent = insertDepartment(db(), parent, deep.last(), 3);
    }
    deep << QString(27, QChar(0x7EC4));
    insertDepartment(db(), parent, deep.last(), 1);
    const QString deepPath = QStringLiteral("总公司\\") + deep.join(QLatin1Char('\\'));
    ASSERT_EQ(deepPath.size(), 1000);

    setNumbering(6, 7, QStringLiteral("A"));
    RecordSet &rs = adding();
    showOn(rs);
    type("编号", QStringLiteral("A00007"));
    const QString longName = QString(1000, QChar(0x5F20));
    paste("姓名", longName);
    chooseDepartment({QStringLiteral("生产部")});
    const auto expectRefused = [&](const QString &message) {
        script.clear();
        press(Qt::Key_F4);
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, message);
        EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_EQ(employeeCount(), 0);
        EXPECT_EQ(counter(), 7) << "the counter moves only with a save";
        EXPECT_TRUE(history().isEmpty());
        EXPECT_EQ(rs.state(), RecordSet::State::Insert);
        EXPECT_TRUE(form->isVisible());
    };
    expectRefused(QStringLiteral("【姓名】的内容超过 50 个字符，不能保存！"));
    EXPECT_EQ(edit("姓名")->text(), longName) << "the form keeps what was pasted";
    EXPECT_EQ(rs.value(QStringLiteral("姓名")).toString(), longName);

    type("姓名", QStringLiteral("张三"));
    chooseDepartment(deep);
    EXPECT_EQ(edit("所属部门")->text(), deepPath);
    expectRefused(QStringLiteral("【所属部门】的内容超过 255 个字符，不能保存！"));
    EXPECT_EQ(edit("所属部门")->text(), deepPath);
    EXPECT_EQ(edit("姓名")->text(), QStringLiteral("张三"));

    chooseDepartment({QStringLiteral("生产部")});
    paste("家庭地址", QStringLiteral("北京路") + QChar(0) + QStringLiteral("1号"));
    expectRefused(QStringLiteral("【家庭地址】含有不能保存的控制字符！"));
    EXPECT_EQ(edit("家庭地址")->text(), QStringLiteral("北京路") + QChar(0) + QStringLiteral("1号"));

    // Corrected, the same row is saved once.
    paste("家庭地址", QStringLiteral("北京路1号"));
    script.clear();
    press(Qt::Key_F4);
    EXPECT_EQ(script.last().text, QStringLiteral("员工资料保存成功！"));
    EXPECT_EQ(employeeCount(), 1);
    EXPECT_EQ(counter(), 8);
    EXPECT_EQ(db().scalar(QStringLiteral("select [所属部门] from [人事档案]")).toString(), QStringLiteral("总公司\\生产部"));
}

TEST_P(RecordForm, ANameOfTheColumnLengthAndAMemoWithTabsAndLineBreaksAreSaved)
{
    RecordSet &rs = adding();
    showOn(rs);
    type("编号", QStringLiteral("000001"));
    // 50 characters, 49 of them outside the BMP: 99 UTF-16 units.
    const QString wide = QString::fromUcs4(U"\U00020000").repeated(49) + QStringLiteral("张");
    paste("姓名", wide);
    chooseDepartment({QStringLiteral("销售部")});
    auto *memo = qobject_cast<QPlainTextEdit *>(field("简历"));
    ASSERT_NE(memo, nullptr);
    const QString resume = QStringLiteral("2001-2005\t北京大学\n2005-2010\t某公司");
    memo->setFocus();
    memo->insertPlainText(resume);
    press(Qt::Key_F4);
    EXPECT_EQ(script.last().text, QStringLiteral("员工资料保存成功！"));
    EXPECT_EQ(db().scalar(QStringLiteral("select [姓名] from [人事档案]")).toString(), wide);
    EXPECT_EQ(db().scalar(QStringLiteral("select length([姓名]) from [人事档案]")).toInt(), 50);
    EXPECT_EQ(db().scalar(QStringLiteral("select [简历] from [人事档案]")).toString(), resume);
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
}

TEST_P(RecordForm, NameWritesItsPinyin)
{
    RecordSet &rs = adding();
    showOn(rs);
    type("姓名", QStringLiteral("王小明"));
    EXPECT_EQ(rs.value(QStringLiteral("拼音")).toString(), getPyCode(QStringLiteral("王小明")));
    EXPECT_EQ(edit("拼音")->text(), getPyCode(QStringLiteral("王小明")));
    EXPECT_FALSE(edit("拼音")->isVisible());
}

TEST_P(RecordForm, IdNumberEnterFillsTheFields)
{
    RecordSet &rs = adding();
    showOn(rs);
    type("身份证号", QStringLiteral("110105199013011234"));
    enter(edit("身份证号"));
    EXPECT_EQ(script.last().text, QStringLiteral("请输入正确的身份证号码！"));
    EXPECT_EQ(edit("身份证号")->selectedText(), QStringLiteral("110105199013011234"));
    EXPECT_EQ(form->focusWidget(), field("身份证号"));
    EXPECT_TRUE(rs.value(QStringLiteral("性别")).isNull());

    type("身份证号", QStringLiteral("110101491231001"));
    script.answer(Prompt::Answer::Yes);
    enter(edit("身份证号"));
    EXPECT_EQ(edit("身份证号")->text(), QStringLiteral("110101194912310016"));
    EXPECT_EQ(combo("性别")->currentText(), QStringLiteral("男"));
    EXPECT_EQ(edit("出生日期")->text(), QStringLiteral("1949-12-31"));
    EXPECT_EQ(edit("年龄")->text(), QStringLiteral("75"));
    EXPECT_EQ(edit("籍贯")->text(), QStringLiteral("北京市东城区"));
    EXPECT_EQ(form->focusWidget(), field("民族"));
}

TEST_P(RecordForm, AnIdNumberLeftByTabOrStillInItsBoxIsDerivedBeforeF3Saves)
{
    const struct {
        const char *name;
        bool tabOut;
        QString number;
        QString employee;
        QString idNumber;
        QString sex;
    } ways[] = {{"left by Tab", true, QStringLiteral("E1"), QStringLiteral("张三"), QStringLiteral("110101199003071237"),
                 QStringLiteral("男")},
                {"still in the box", false, QStringLiteral("E2"), QStringLiteral("李四"),
                 QStringLiteral("110101199003071245"), QStringLiteral("女")}};
    for (qsizetype i = 0; i < qsizetype(std::size(ways)); ++i) {
        SCOPED_TRACE(ways[i].name);
        RecordSet &rs = i == 0 ? adding() : *form->archive();
        if (i == 0)
            showOn(rs);
        const auto &way = ways[i];
        type("编号", way.number);
        type("姓名", way.employee);
        rs.setValue(QStringLiteral("所属部门"), QStringLiteral("总公司\\生产部"));
        type("身份证号", way.idNumber);
        if (way.tabOut) {
            QTest::keyClick(edit("身份证号"), Qt::Key_Tab);
            EXPECT_NE(form->focusWidget(), field("身份证号"));
            EXPECT_EQ(combo("性别")->currentText(), way.sex);
        }
        press(Qt::Key_F3);
        EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
        const Rows rows = db().query(
            QStringLiteral("select [性别],[出生日期],[年龄],[籍贯] from [人事档案] where [编号]=?"), {way.number});
        ASSERT_EQ(rows.size(), 1);
        const QVariantList &row = rows.data.first();
        EXPECT_EQ(row.at(0).toString(), way.sex);
        EXPECT_EQ(DateText::fromVariant(row.at(1)).toString(), QStringLiteral("1990-03-07"));
        EXPECT_EQ(row.at(2).toInt(), 34);
        EXPECT_EQ(row.at(3).toString(), QStringLiteral("北京市东城区"));
    }
}

TEST_P(RecordForm, DateBoxesTakeTypedDatesWhole)
{
    RecordSet &rs = adding();
    showOn(rs);
    const struct {
        const char *name;
        QString shown; // what the box holds before; the cursor stands at its end
        QString typed;
        QString date;
        int age;
    } cases[] = {
        {"digits into an empty box", QString(), QStringLiteral("19900307"), QStringLiteral("1990-03-07"), 34},
        {"a date into an empty box", QString(), QStringLiteral("1985-11-30"), QStringLiteral("1985-11-30"), 39},
        {"digits over a whole date", QStringLiteral("1985-11-30"), QStringLiteral("20000115"), QStringLiteral("2000-01-15"), 24},
        {"a date over a whole date", QStringLiteral("2000-01-15"), QStringLiteral("1970-06-01"), QStringLiteral("1970-06-01"), 54},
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
        box->end(false);
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(box->text(), c.date);
        EXPECT_EQ(rs.value(QStringLiteral("出生日期")).toString(), c.date);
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
    Q_EMIT combo("性别")->activated(0);
    EXPECT_EQ(form->focusWidget(), field("民族"));
    enter(combo("工种"));
    EXPECT_EQ(form->focusWidget(), field("参加工作时间"));
    enter(edit("基本工资"));
    EXPECT_EQ(form->pages()->currentIndex(), 2);
    EXPECT_EQ(form->focusWidget(), field("简历"));

    type("出生日期", QStringLiteral("1990-12-31"));
    EXPECT_EQ(rs.value(QStringLiteral("年龄")).toInt(), 34);
    type("参加工作时间", QStringLiteral("2000-01-01"));
    EXPECT_EQ(edit("总工龄")->text(), QStringLiteral("24"));
    type("调入时间", QStringLiteral("2020-13-01"));
    EXPECT_EQ(edit("本单位工龄")->text(), QStringLiteral("0")) << "no date, no change";
}

TEST_P(RecordForm, DateEditsOpenTheDateDialog)
{
    RecordSet &rs = adding();
    showOn(rs);
    auto *dates = windows->as<TfrmInputDate>(QStringLiteral("TfrmInputDate"));
    whenShown(dates, [&] {
        dates->ComboBox1()->setEditText(QStringLiteral("1990"));
        dates->ComboBox2()->setEditText(QStringLiteral("12"));
        dates->ComboBox3()->setEditText(QStringLiteral("31"));
        click(dates, "BitBtn1");
    });
    QTest::mouseClick(edit("出生日期"), Qt::LeftButton);
    EXPECT_EQ(edit("出生日期")->text(), QStringLiteral("1990-12-31"));
    EXPECT_EQ(rs.value(QStringLiteral("出生日期")).toString(), QStringLiteral("1990-12-31"));
    EXPECT_EQ(edit("年龄")->text(), QStringLiteral("34"));
    // The custom dates have no dialog.
    bool opened = false;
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
        RecordSet rs(db());
        rs.open(QStringLiteral("select * from [人事档案] order by [编号]"));
        appendNewEmployee(rs);
        form->bindArchive(rs);
        EXPECT_EQ(form->archive(), &rs);
    }
    EXPECT_EQ(form->archive(), nullptr);
    typeText(edit("姓名"), QStringLiteral("无处可写"));
    click(form, "BitBtn2");
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(RecordForm, PageSwitchWithF2)
{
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
    setNumbering(6, 7, QStringLiteral("A"));
    showOn(adding());
    QTest::mouseDClick(edit("编号"), Qt::LeftButton);
    EXPECT_EQ(edit("编号")->text(), QStringLiteral("A00007"));
    auto *menu = form->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << a->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("【自动补号】"), QStringLiteral("【自动编号】"), QStringLiteral("【设置编号宽度】"),
                                  QStringLiteral("【初始化编号值】")}));
    menu->actions().at(0)->trigger();
    EXPECT_EQ(script.last().text, QStringLiteral("无需补号！"));
    EXPECT_EQ(edit("编号")->text(), QStringLiteral("A00007"));
    EXPECT_TRUE(form->numbering().gapFilled);

    insertEmployee(QStringLiteral("A00002"), QStringLiteral("甲"));
    menu->actions().at(0)->trigger();
    EXPECT_EQ(edit("编号")->text(), QStringLiteral("A00001"));
    EXPECT_TRUE(form->numbering().gapFilled);
    menu->actions().at(1)->trigger();
    EXPECT_FALSE(form->numbering().gapFilled);

    script.answer(Prompt::Answer::No);
    menu->actions().at(3)->trigger();
    EXPECT_EQ(script.last().text, QStringLiteral("操作后将会使编号值初始化为１，是否确定？"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(counter(), 7);
    script.answer(Prompt::Answer::Yes);
    menu->actions().at(3)->trigger();
    EXPECT_EQ(counter(), 1);
}

TEST_P(RecordForm, GapNumberEqualToTheCounterAdvancesIt)
{
    setNumbering(6, 3, QStringLiteral("A"));
    insertEmployee(QStringLiteral("A00001"), QStringLiteral("甲"));
    insertEmployee(QStringLiteral("A00002"), QStringLiteral("乙"));
    RecordSet &rs = adding();
    showOn(rs);
    form->autoGapNumber();
    EXPECT_EQ(edit("编号")->text(), QStringLiteral("A00003"));
    EXPECT_FALSE(form->numbering().gapFilled);
    type("姓名", QStringLiteral("丙"));
    rs.setValue(QStringLiteral("所属部门"), QStringLiteral("总公司"));
    click(form, "BitBtn2");
    EXPECT_EQ(counter(), 4);
}

TEST_P(RecordForm, NumberingOnlyWhileAddingOrEditing)
{
    insertEmployee(QStringLiteral("000005"), QStringLiteral("甲"));
    RecordSet &rs = openArchive();
    showOn(rs);
    form->autoNumber();
    form->autoGapNumber();
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
    EXPECT_EQ(edit("编号")->text(), QStringLiteral("000005"));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(RecordForm, EditingAStoredRowAndClosing)
{
    insertEmployee(QStringLiteral("1001"), QStringLiteral("张三"));
    RecordSet &rs = openArchive();
    bool driven = false;
    whenShown(form, [&] {
        driven = true;
        EXPECT_EQ(form->windowTitle(), QStringLiteral("修改员工资料"));
        EXPECT_EQ(rs.state(), RecordSet::State::Edit);
        type("姓名", QStringLiteral("张三丰"));
        script.answer(Prompt::Answer::No);
        form->reject();
        EXPECT_TRUE(form->isVisible()) << "No keeps the form open";
        script.answer(Prompt::Answer::Yes);
        form->reject();
    });
    form->showRecord(rs);
    EXPECT_TRUE(driven);
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
    EXPECT_EQ(rs.value(QStringLiteral("姓名")).toString(), QStringLiteral("张三")) << "the stored values return";
    EXPECT_EQ(db().scalar(QStringLiteral("select [姓名] from [人事档案]")).toString(), QStringLiteral("张三"));
}

TEST_P(RecordForm, ModifyOnAnEmptyArchiveShowsNothing)
{
    RecordSet &rs = openArchive();
    form->showRecord(rs);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(RecordForm, OpenedWithoutARowItSaysSo)
{
    EXPECT_EQ(form->exec(), QDialog::Rejected);
    EXPECT_EQ(script.last().text, QStringLiteral("【添加新人员】功能暂未提供！"));
}

TEST_P(RecordForm, NavigationIsRefusedWhileAddingAndAtTheEnds)
{
    for (const char *no : {"1001", "1002", "1003"})
        insertEmployee(QString::fromLatin1(no), QStringLiteral("员工") + QString::fromLatin1(no));
    RecordSet &rs = openArchive();
    showOn(rs);
    child<QPushButton>(form, "priorButton")->click();
    EXPECT_EQ(rs.recNo(), 1);
    child<QPushButton>(form, "lastButton")->click();
    EXPECT_EQ(rs.recNo(), 3);
    EXPECT_EQ(edit("编号")->text(), QStringLiteral("1003"));
    child<QPushButton>(form, "nextButton")->click();
    EXPECT_EQ(rs.recNo(), 3);
    child<QPushButton>(form, "priorButton")->click();
    EXPECT_EQ(rs.recNo(), 2);

    // A changed row: No drops the change and moves on.
    type("姓名", QStringLiteral("改过"));
    script.answer(Prompt::Answer::No);
    child<QPushButton>(form, "firstButton")->click();
    EXPECT_EQ(script.last().text, QStringLiteral("数据还没有保存，是否保存当前员工资料？"));
    EXPECT_EQ(rs.recNo(), 1);
    EXPECT_EQ(rs.valueAt(1, QStringLiteral("姓名")).toString(), QStringLiteral("员工1002"));
    // Cancel stays on the row with its change.
    type("姓名", QStringLiteral("改过"));
    script.answer(Prompt::Answer::Cancel);
    child<QPushButton>(form, "nextButton")->click();
    EXPECT_EQ(rs.recNo(), 1);
    EXPECT_EQ(rs.state(), RecordSet::State::Edit);
    // Yes saves it with the checks and the history, then moves.
    script.answer(Prompt::Answer::Yes);
    child<QPushButton>(form, "nextButton")->click();
    EXPECT_EQ(rs.recNo(), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("select [姓名] from [人事档案] where [编号]='1001'")).toString(), QStringLiteral("改过"));
    EXPECT_EQ(history(), QStringList{QStringLiteral("【修改员工资料】|成功")});

    // Adding: every navigation button is refused.
    appendNewEmployee(rs);
    const int at = rs.recNo();
    for (const char *b : {"firstButton", "priorButton", "nextButton", "lastButton"}) {
        child<QPushButton>(form, b)->click();
        EXPECT_EQ(rs.recNo(), at) << b;
        EXPECT_EQ(rs.state(), RecordSet::State::Insert) << b;
    }
}

TEST_P(RecordForm, PrintingGoesThroughTheReportLayer)
{
    insertEmployee(QStringLiteral("1001"), QStringLiteral("张三"));
    RecordSet &rs = openArchive();
    showOn(rs);
    auto *menu = form->findChild<QMenu *>(QStringLiteral("PopupMenu2"));
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_FALSE(menu->actions().at(0)->isEnabled()) << "not wired: disabled";

    QStringList printed;
    RecordServices::current().printReport = [&](RecordSet &rows, const QString &name, const DataGrid *grid, const QString &title) {
        EXPECT_EQ(&rows, &rs);
        EXPECT_EQ(grid, nullptr);
        EXPECT_FALSE(title.isEmpty());
        printed << name + QLatin1Char(':') + rows.value(QStringLiteral("编号")).toString();
    };
    for (int i = 0; i < 3; ++i)
        form->printCard(i);
    EXPECT_EQ(printed, (QStringList{QStringLiteral("dangAnKaC:1001"), QStringLiteral("dangAnKaBC:1001"), QStringLiteral("jiuzhi:1001")}));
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
    insertEmployee(QStringLiteral("1001"), QStringLiteral("张三"));
    RecordSet &rs = openArchive();
    showOn(rs);
    const QString jpeg = writeFile(folder.path(QStringLiteral("photo/张三.jpg")), Jpeg::encode(testPicture(60, 80)));
    script.answerText(jpeg);
    child<QPushButton>(form, "selectPhotoButton")->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().kind, ScriptedPrompt::Kind::OpenFile);
    EXPECT_EQ(rs.state(), RecordSet::State::Edit);
    EXPECT_FALSE(form->findChild<QLabel *>(QStringLiteral("Image1"))->pixmap().isNull());
    click(form, "BitBtn2");
    const QImage stored = Jpeg::decode(db().scalar(QStringLiteral("select [Image] from [人事档案]")).toByteArray());
    EXPECT_EQ(stored.size(), QSize(60, 80));

    // A PNG named .jpg: refused, the stored photo stays.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    testPicture(10, 10).save(&png, "PNG");
    script.clear();
    script.answerText(writeFile(folder.path(QStringLiteral("photo/假的.jpg")), png.data()));
    form->selectPhoto();
    EXPECT_EQ(script.texts().last(), QStringLiteral("照片格式不对！"));
    EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(Jpeg::decode(rs.blob(QStringLiteral("Image"))).size(), QSize(60, 80));
    // A JPEG cut off in its picture data: refused before it is stored.
    // A picture with detail, so that most of its bytes are picture data.
    QImage detailed(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            detailed.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) % 256));
    const QByteArray whole = Jpeg::encode(detailed);
    const QByteArray cut = whole.left(whole.size() * 2 / 3);
    ASSERT_FALSE(Jpeg::decode(cut).isNull()) << "shown as far as it goes";
    EXPECT_FALSE(Jpeg::isWhole(cut));
    script.clear();
    script.answerText(writeFile(folder.path(QStringLiteral("photo/截断.jpg")), cut));
    form->selectPhoto();
    EXPECT_EQ(script.texts().last(), QStringLiteral("照片格式不对！"));
    EXPECT_EQ(Jpeg::decode(rs.blob(QStringLiteral("Image"))).size(), QSize(60, 80));
    click(form, "BitBtn2");
    EXPECT_EQ(Jpeg::decode(db().scalar(QStringLiteral("select [Image] from [人事档案]")).toByteArray()).size(),
              QSize(60, 80));
}

TEST_P(RecordForm, ZoomShowsThePhotoOfTheRowOrNone)
{
    insertEmployee(QStringLiteral("1001"), QStringLiteral("张三"));
    insertEmployee(QStringLiteral("1002"), QStringLiteral("李四"));
    db().exec(QStringLiteral("update [人事档案] set [Image]=? where [编号]='1001'"), {Jpeg::encode(testPicture(30, 40))});
    RecordSet &rs = openArchive();
    showOn(rs);
    auto *viewer = windows->as<TfrmshowPic>(QStringLiteral("TfrmshowPic"));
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
    script.answerText(writeFile(folder.path(QStringLiteral("photo/a.jpg")), Jpeg::encode(testPicture(20, 20))));
    form->selectPhoto();
    auto *photo = form->findChild<QLabel *>(QStringLiteral("Image1"));
    EXPECT_FALSE(photo->pixmap().isNull());
    child<QPushButton>(form, "clearPhotoButton")->click();
    EXPECT_TRUE(photo->pixmap().isNull());
    EXPECT_TRUE(rs.blob(QStringLiteral("Image")).isEmpty());
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    form->close();
    rs.cancel();

    // A stored row without a photo: nothing changes.
    insertEmployee(QStringLiteral("1002"), QStringLiteral("李四"));
    RecordSet &stored = openArchive();
    showOn(stored);
    script.clear();
    form->clearPhoto();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(stored.blob(QStringLiteral("Image")).isEmpty());
    click(form, "BitBtn2");
    EXPECT_TRUE(db().scalar(QStringLiteral("select [Image] from [人事档案] where [编号]='1002'")).isNull());
}

TEST_P(RecordForm, ReadingAnIdCard)
{
    const QString photoFile = writeFile(folder.path(QStringLiteral("card/110101199005171234.jpg")),
                                        Jpeg::encode(testPicture(102, 126)));
    const QString badPhoto = writeFile(folder.path(QStringLiteral("card/bad.jpg")), QByteArray("not a picture"));
    const IdCardRecord card{QStringLiteral("王五"),       QStringLiteral("男"),   QStringLiteral("汉"),
                            QStringLiteral("1990-05-17"), QStringLiteral("北京市东城区"), QStringLiteral("110101199005171234"),
                            photoFile};
    const struct Case {
        const char *name;
        int port;
        int openResult;
        int readResult;
        QString photo;
        QString message;
        bool written;
        bool closed;
    } cases[] = {
        {"no reader", 0, 0, 0, photoFile, QStringLiteral("没有找到身份证读卡器！"), false, false},
        {"a reader on a low port", 5, 0, 0, photoFile, QString(), false, false},
        {"the port does not open", 1001, 1, 0, photoFile, QStringLiteral("打开身份证读卡器端口失败！"), false, true},
        {"the card is not read", 1001, 0, 1, photoFile, QStringLiteral("读取身份证信息错误！请放好身份证！"), false, true},
        {"the card is read", 1001, 0, 0, photoFile, QString(), true, true},
        {"the card's photo cannot be read", 1001, 0, 0, badPhoto, QStringLiteral("照片格式不对！"), true, true},
    };
    insertEmployee(QStringLiteral("1001"), QStringLiteral("张三"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto owned = std::make_unique<ScriptedIdCardReader>();
        ScriptedIdCardReader *reader = owned.get();
        reader->port = c.port;
        reader->openResult = c.openResult;
        reader->readResult = c.readResult;
        IdCardRecord record = card;
        record.photoFile = c.photo;
        reader->record = ScriptedIdCardReader::makeRecord(record);
        setIdCardReader(std::move(owned));

        RecordSet &rs = openArchive();
        const QByteArray photoBefore = rs.blob(QStringLiteral("Image"));
        showOn(rs);
        script.clear();
        child<QPushButton>(form, "readIdCardButton")->click();
        EXPECT_EQ(script.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(reader->calls.contains(QStringLiteral("openPort 1001")), c.closed);
        EXPECT_EQ(reader->calls.contains(QStringLiteral("closePort 1001")), c.closed);
        if (c.closed) {
            EXPECT_EQ(reader->calls.last(), QStringLiteral("closePort 1001"));
        }
        if (c.written) {
            EXPECT_EQ(rs.value(QStringLiteral("姓名")).toString(), card.name);
            EXPECT_EQ(rs.value(QStringLiteral("身份证号")).toString(), card.idNumber);
            EXPECT_EQ(rs.value(QStringLiteral("性别")).toString(), card.sex);
            EXPECT_EQ(rs.value(QStringLiteral("民族")).toString(), card.nation);
            EXPECT_EQ(rs.value(QStringLiteral("出生日期")).toString(), card.birthDate);
            EXPECT_EQ(rs.value(QStringLiteral("家庭地址")).toString(), card.address);
            EXPECT_EQ(rs.value(QStringLiteral("照片")).toString(), c.photo);
        } else {
            EXPECT_EQ(rs.state(), RecordSet::State::Browse) << "the row is not changed";
            EXPECT_EQ(rs.value(QStringLiteral("姓名")).toString(), QStringLiteral("张三"));
        }
        if (c.written && c.message.isEmpty()) {
            EXPECT_EQ(Jpeg::decode(rs.blob(QStringLiteral("Image"))).size(), QSize(102, 126));
            EXPECT_EQ(form->focusWidget(), field("身份证号"));
            click(form, "BitBtn2");
            EXPECT_EQ(db().scalar(QStringLiteral("select [身份证号] from [人事档案]")).toString(), card.idNumber);
        }
        if (c.written && !c.message.isEmpty()) {
            EXPECT_EQ(rs.blob(QStringLiteral("Image")), photoBefore) << "an unreadable photo stores nothing";
        }
        if (rs.isEditing())
            rs.cancel();
        form->close();
    }
    setIdCardReader(nullptr);
}

TEST_P(RecordForm, AttachmentsAreChosenAndOpenedThroughTheShell)
{
    QStringList opened;
    Shell::setFileOpener([&opened](const QString &path) {
        opened << path;
        return true;
    });
    insertEmployee(QStringLiteral("1001"), QStringLiteral("张三"));
    RecordSet &rs = openArchive();
    showOn(rs);
    form->pages()->setCurrentIndex(3);

    child<QPushButton>(form, "openButton1")->click();
    EXPECT_TRUE(opened.isEmpty()) << "an empty attachment does nothing";
    EXPECT_TRUE(script.shown().isEmpty());

    const QString contract = writeFile(folder.path(QStringLiteral("附件/劳动合同.pdf")), QByteArray("%PDF"));
    script.answerText(contract);
    child<QPushButton>(form, "browseButton2")->click();
    EXPECT_EQ(edit("附件2")->text(), contract);
    child<QPushButton>(form, "openButton2")->click();
    EXPECT_EQ(opened, QStringList{contract});

    type("附件3", folder.path(QStringLiteral("附件/不在.doc")));
    script.clear();
    child<QPushButton>(form, "openButton3")->click();
    EXPECT_EQ(opened.size(), 1);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.last().text.contains(QStringLiteral("不存在")));

    click(form, "BitBtn2");
    EXPECT_EQ(db().scalar(QStringLiteral("select [附件2] from [人事档案]")).toString(), contract);
    Shell::setFileOpener({});
}

TEST_P(RecordForm, TheCameraOpensForThisEmployeeAndClosesWithTheForm)
{
    Shell::setFileOpener([](const QString &) { return true; });
    registerOfficePages(*windows);
    auto *office = windows->as<NavigatorPanel>(QStringLiteral("TfrmSunzs"));
    ASSERT_NE(office, nullptr);
    auto *camera = windows->as<TfrmZhaoxiang>(QStringLiteral("TfrmZhaoxiang"));
    ASSERT_NE(camera, nullptr);

    // The office page: a right is needed; with it only the office's 保存图像 shows, modally.
    dm.op.rightBgzs = false;
    EXPECT_EQ(office->clickEntry(QStringLiteral("Image7")), OpenOutcome::NoRight);
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("您没有操作此功能的权限！")});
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
    EXPECT_EQ(office->clickEntry(QStringLiteral("Image7")), OpenOutcome::Shown);
    EXPECT_TRUE(shown);

    // From the record form afterwards: its own 保存图像, modeless at the top left.
    insertEmployee(QStringLiteral("1001"), QStringLiteral("张三"));
    RecordSet &rs = openArchive();
    showOn(rs);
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

} // namespace
