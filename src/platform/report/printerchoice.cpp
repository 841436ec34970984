/*
 * Lets the operator set up a printer, returning false as soon as the right, the dialog or the
 * check of the output file says no.
 */
#include "printerchoice.h"

#include "platform/text/livedatabase.h"
#include "platform/ui/outputright.h"
#include "platform/ui/prompt.h"

#include <QPrintDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

bool choosePrinter(QPrinter &printer, QWidget *parent, int lastPage)
{
    if (!OutputRight::granted())
        return false;
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (lastPage > 0)
        dialog.setMinMax(1, lastPage);
    // The output file name is checked after acceptance, since the dialog changes `printer` itself.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A file named by the printer's own settings is held to the same rule.
    if (const QString refused = LiveDatabase::refusal(printer.outputFileName()); !refused.isEmpty()) {
        prompt().message(refused, u"提示"_s, Prompt::Icon::Exclamation);
        return false;
    }
    return true;
}
