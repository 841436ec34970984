#pragma once

// The boxes of a monthly sheet's query builder and batch dialog filled as
// the operator fills them: a list entry picked, a text typed, a condition
// added, a month range typed.
#include "frame/dialogs/dialogtest.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace BuilderInput {

// Picks an entry of a list as the operator does: the item, then its activation.
inline void pick(QWidget *w, const char *name, const QString &text)
{
    auto *c = child<QComboBox>(w, name);
    const int index = c->findText(text);
    ASSERT_GE(index, 0) << name << ": " << text.toStdString();
    c->setCurrentIndex(index);
    Q_EMIT c->activated(index);
}

// Types into an editable list or an edit.
inline void type(QWidget *w, const char *name, const QString &text)
{
    if (auto *c = w->findChild<QComboBox *>(QString::fromLatin1(name)))
        typeInto(c->lineEdit(), text);
    else
        typeInto(child<QLineEdit>(w, name), text);
}

// A text condition on `field`, added by Enter in the value box; `method`
// empty keeps the method shown.
inline void textCondition(QWidget *builder, const char *field, const char *method, const QString &value,
                          const char *join = "并且")
{
    pick(builder, "ComboBox1", QString::fromUtf8(field));
    if (*method)
        pick(builder, "ComboBox2", QString::fromUtf8(method));
    pick(builder, "ComboBox4", QString::fromUtf8(join));
    type(builder, "ComboBox10", value);
    QTest::keyClick(child<QComboBox>(builder, "ComboBox10")->lineEdit(), Qt::Key_Return);
}

// A number condition on the item `item`.
inline void numberCondition(QWidget *builder, const char *item, const char *op, const QString &value)
{
    pick(builder, "ComboBox3", QString::fromUtf8(item));
    pick(builder, "ComboBox5", QString::fromLatin1(op));
    type(builder, "Edit2", value);
    child<QAbstractButton>(builder, "SpeedButton2")->click();
}

// The month range, from year and month to year and month.
inline void months(QWidget *builder, const char *fromYear, const char *fromMonth, const char *toYear, const char *toMonth)
{
    type(builder, "ComboBox7", QString::fromLatin1(fromYear));
    type(builder, "ComboBox8", QString::fromLatin1(fromMonth));
    type(builder, "ComboBox9", QString::fromLatin1(toYear));
    type(builder, "ComboBox11", QString::fromLatin1(toMonth));
}

} // namespace BuilderInput
