#include "columnboxes.h"

#include "prompt.h"

#include "platform/db/schema.h"
#include "platform/text/storabletext.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Refuses an edit that leaves more than the limit's characters in the box,
// after the box's own filter has had its say. A text set by the program is
// only marked as not acceptable by a validator, never changed, so a stored
// value longer than the limit shows whole.
class LengthLimit : public QValidator {
public:
    LengthLimit(int maxLength, QValidator *inner, QObject *parent)
        : QValidator(parent)
        , m_maxLength(maxLength)
        , m_inner(inner)
    {
    }

    State validate(QString &input, int &pos) const override
    {
        const State state = m_inner ? m_inner->validate(input, pos) : Acceptable;
        if (state == Invalid || codePointCount(input) <= m_maxLength)
            return state;
        return Invalid;
    }

    void fixup(QString &input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
    }

    int maxLength() const { return m_maxLength; }
    void setMaxLength(int maxLength) { m_maxLength = maxLength; }
    QValidator *inner() const { return m_inner; }

private:
    int m_maxLength;
    QPointer<QValidator> m_inner;
};

QLineEdit *lineEditOf(QWidget *box)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line;
    if (auto *combo = qobject_cast<QComboBox *>(box))
        return combo->lineEdit();
    return nullptr;
}

} // namespace

void limitLength(QLineEdit *box, int maxLength)
{
    auto *limit = dynamic_cast<LengthLimit *>(const_cast<QValidator *>(box->validator()));
    if (maxLength <= 0) {
        if (limit) {
            box->setValidator(limit->inner());
            delete limit;
        }
        return;
    }
    if (limit) {
        limit->setMaxLength(maxLength);
        return;
    }
    box->setValidator(new LengthLimit(maxLength, const_cast<QValidator *>(box->validator()), box));
}

int lengthLimit(const QLineEdit *box)
{
    const auto *limit = dynamic_cast<const LengthLimit *>(box->validator());
    return limit ? limit->maxLength() : 0;
}

void limitToColumn(QLineEdit *box, const QString &table, const QString &column)
{
    limitLength(box, textLength(table, column));
}

void limitToColumns(const QList<ColumnBox> &boxes)
{
    for (const ColumnBox &b : boxes) {
        if (QLineEdit *line = lineEditOf(b.box))
            limitToColumn(line, b.table, b.column);
    }
}

QString boxText(const QWidget *box)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(box))
        return line->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(box))
        return combo->currentText();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(box))
        return memo->toPlainText();
    return {};
}

bool columnBoxesStorable(const QList<ColumnBox> &boxes)
{
    for (const ColumnBox &b : boxes) {
        if (!refuseAtBox(b.box, columnTextProblem(b.table, b.column, b.field, boxText(b.box))))
            return false;
    }
    return true;
}

bool refuseAtBox(QWidget *box, const std::optional<QString> &problem)
{
    if (!problem)
        return true;
    prompt().message(*problem, u"提示"_s, Prompt::Icon::Exclamation);
    if (box) {
        box->setFocus();
        if (QLineEdit *line = lineEditOf(box))
            line->selectAll();
    }
    return false;
}

int widthShowing(const QLineEdit *box, const QString &sample)
{
    // As QLineEdit sizes itself: the text, 2 pixels of its own on either
    // side, the text and contents margins, then the frame the style draws.
    const QMargins text = box->textMargins();
    const QMargins contents = box->contentsMargins();
    const int inner = box->fontMetrics().horizontalAdvance(sample) + 2 * 2 + text.left() + text.right()
        + contents.left() + contents.right() + 1; // the cursor after the last character
    QStyleOptionFrame frame;
    frame.initFrom(box);
    frame.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box) : 0;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    return box->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, QSize(inner, box->fontMetrics().height()), box).width();
}

void showWhole(QLineEdit *box, const QString &sample)
{
    box->setMinimumWidth(std::max(box->minimumWidth(), widthShowing(box, sample)));
}
