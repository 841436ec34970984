// Qt's own dialogs (files, printing, input boxes) speak Chinese once the
// program has loaded Qt's translations.
#include "platform/ui/korvanapplication.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <gtest/gtest.h>

namespace {

QStringList buttonTexts(const QWidget &dialog)
{
    QStringList out;
    for (const auto *box : dialog.findChildren<QDialogButtonBox *>()) {
        for (const QAbstractButton *b : box->buttons())
            out << b->text().remove(QLatin1Char('&'));
    }
    return out;
}

TEST(QtTranslations, FilePrintAndInputDialogsShowChineseButtons)
{
    ASSERT_TRUE(KorvanApplication::installChineseTranslations()) << "Qt's zh_CN translations are not installed";

    QFileDialog files(nullptr, QStringLiteral("打开"));
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    EXPECT_TRUE(buttonTexts(files).contains(QStringLiteral("取消"))) << buttonTexts(files).join(u'|').toStdString();

    QPrinter printer;
    QPrintDialog print(&printer);
    const QStringList printButtons = buttonTexts(print);
    EXPECT_TRUE(printButtons.contains(QStringLiteral("取消"))) << printButtons.join(u'|').toStdString();
    EXPECT_FALSE(printButtons.contains(QStringLiteral("Cancel")));

    QInputDialog input;
    input.setOption(QInputDialog::NoButtons, false);
    input.show();
    const QStringList inputButtons = buttonTexts(input);
    EXPECT_TRUE(inputButtons.contains(QStringLiteral("确定"))) << inputButtons.join(u'|').toStdString();
    EXPECT_TRUE(inputButtons.contains(QStringLiteral("取消")));
}

} // namespace
