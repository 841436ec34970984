/*
 * Lets the operator edit the four numbering values and store them. Each showing reloads the boxes
 * from the database and remembers the counter text as it was read. A save checks the texts, then
 * the column limits, then writes, handing the remembered counter along so that an unchanged one
 * can be left out. It closes the dialog only once the write has succeeded.
 */
#include "setNumLengthDlg.h"

#include "dialogrules.h"
#include "keyfilters.h"
#include "numberformat.h"

#include "frame/dm.h"
#include "platform/ui/columnboxes.h"
#include "platform/ui/prompt.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/windowflags.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kCaption = u"提示"_s;

QLineEdit *numberEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    QFont f = edit->font();
    f.setBold(true);
    edit->setFont(f);
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Text, Qt::blue);
    edit->setPalette(pal);
    return edit;
}

} // namespace

TfrmSetNumLength::TfrmSetNumLength(TDataModule1 &dm, QWidget *parent)
    : PickerCall(parent)
    , m_dm(dm)
    , m_width(numberEdit("Edit1", this))
    , m_prefix(numberEdit("Edit2", this))
    , m_suffix(numberEdit("Edit3", this))
    , m_counter(numberEdit("Edit4", this))
    , m_save(new QPushButton(u"保存"_s, this))
    , m_close(new QPushButton(u"关闭"_s, this))
    , m_example(new QPushButton(u"举例"_s, this))
{
    setObjectName(u"frmSetNumLength"_s);
    setWindowTitle(u"设置编号宽度"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    acceptDigitsOnly(m_width);
    acceptLettersOnly(m_prefix);
    acceptLettersOnly(m_suffix);
    acceptDigitsOnly(m_counter);
    // Must come after the boxes are built, as affixBoxes() hands out m_prefix and m_suffix.
    limitToColumns(affixBoxes());

    m_example->setObjectName(u"BitBtn3"_s);
    m_example->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    // Buttons in a QDialog are auto-default, so one with the focus would take Enter for itself.
    // With this off here and on 关闭, Enter stays with 保存.
    m_example->setAutoDefault(false);
    m_save->setObjectName(u"BitBtn1"_s);
    m_save->setDefault(true);
    m_close->setObjectName(u"BitBtn2"_s);
    m_close->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(u"输入编号宽度："_s, m_width);
    form->addRow(u"输入前置字符："_s, m_prefix);
    form->addRow(u"输入后置字符："_s, m_suffix);
    form->addRow(u"输入编号数值："_s, m_counter);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_example);
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(260, 181);
    fixDialogSize(this);

    connect(m_save, &QPushButton::clicked, this, &TfrmSetNumLength::save);
    connect(m_close, &QPushButton::clicked, this, &TfrmSetNumLength::closeWindow);
    connect(m_example, &QPushButton::clicked, this, &TfrmSetNumLength::showExample);
}

QList<ColumnBox> TfrmSetNumLength::affixBoxes() const
{
    // The constructor and save() both take this list, so the limit set on the boxes and the check
    // before writing refer to the same columns.
    const QString table = u"系统信息"_s;
    return {{m_prefix, u"前置字符"_s, table, u"前置字符"_s},
            {m_suffix, u"后置字符"_s, table, u"后置字符"_s}};
}

void TfrmSetNumLength::showEvent(QShowEvent *event)
{
    PickerCall::showEvent(event);
    formShow();
}

void TfrmSetNumLength::formShow()
{
    // Stays empty when the read throws: the boxes are then cleared instead of keeping the values
    // of an earlier showing.
    NumberFormatTexts texts;
    try {
        texts = readNumberFormat(m_dm.db());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【编号设置】失败。"_s);
    }
    m_width->setText(texts.width);
    m_prefix->setText(texts.prefix);
    m_suffix->setText(texts.suffix);
    m_counter->setText(texts.counter);
    m_shownCounter = texts.counter;
    m_width->setFocus();
}

void TfrmSetNumLength::save()
{
    using NumberFormat::Step;
    const NumberFormat::Verdict verdict =
        NumberFormat::check(m_width->text(), m_prefix->text(), m_suffix->text(), m_counter->text());
    // The message comes first, then the focus: the two counter faults lead to the counter box,
    // every other one to the width box. The dialog stays open with what was typed.
    if (verdict.step != Step::Ok) {
        prompt().message(NumberFormat::message(verdict.step), kCaption, Prompt::Icon::Exclamation);
        (verdict.step == Step::NoCounter || verdict.step == Step::CounterNotNumber ? m_counter : m_width)->setFocus();
        return;
    }
    // A false result ends the save before the database is touched.
    if (!columnBoxesStorable(affixBoxes()))
        return;
    try {
        // With "57" shown and 57 still in the box, the counter is not written, so a 58 stored
        // meanwhile by another workstation survives.
        saveNumberFormat(m_dm.db(), verdict, m_shownCounter);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"保存【编号设置】失败，没有保存任何内容。"_s);
        // Leaves before done(), so the typed values remain for another try.
        return;
    }
    prompt().message(u"保存成功！"_s, kCaption, Prompt::Icon::Exclamation);
    done(QDialog::Accepted);
}

void TfrmSetNumLength::closeWindow()
{
    done(QDialog::Rejected);
}

void TfrmSetNumLength::showExample()
{
    prompt().message(NumberFormat::exampleText(), u"举例"_s, Prompt::Icon::Information);
}
