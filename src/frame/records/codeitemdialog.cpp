#include "codeitemdialog.h"

#include "platform/db/recordset.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/binders.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CodeItemDialog::CodeItemDialog(const CodeItemDialogSpec &spec, RecordSet &rows, QWidget *parent)
    : QDialog(parent)
    , m_spec(spec)
    , m_rows(rows)
    , m_bindings(new FieldBindings(&rows, this))
{
    setObjectName(m_spec.name);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    column->addLayout(form);
    QHBoxLayout *line = nullptr;
    for (const CodeItemField &f : std::as_const(m_spec.fields)) {
        QWidget *input = nullptr;
        if (f.items.isEmpty()) {
            input = new QLineEdit(this);
        } else {
            auto *combo = new QComboBox(this);
            combo->addItems(f.items);
            if (!f.focusAfterChoice.isEmpty()) {
                const QString next = f.focusAfterChoice;
                connect(combo, &QComboBox::activated, this, [this, next] {
                    if (QWidget *target = m_boxes.value(next))
                        target->setFocus();
                });
            }
            input = combo;
        }
        input->setObjectName(f.objectName);
        m_boxes.insert(f.column, input);
        m_bindings->bind(input, f.column);
        if (!line || !f.besidePrevious) {
            line = new QHBoxLayout;
            form->addRow(f.label, line);
        } else if (!f.label.isEmpty()) {
            line->addWidget(new QLabel(f.label, this));
        }
        line->addWidget(input, 1);
        if (!f.suffix.isEmpty())
            line->addWidget(new QLabel(f.suffix, this));
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *saveButton = dialogButton(this, m_spec.saveName.toLatin1().constData(), QStringLiteral("保存"));
    QPushButton *cancelButton = dialogButton(this, m_spec.cancelName.toLatin1().constData(), QStringLiteral("取消"));
    saveButton->setDefault(true);
    saveButton->setAutoDefault(true);
    connect(saveButton, &QPushButton::clicked, this, &CodeItemDialog::save);
    connect(cancelButton, &QPushButton::clicked, this, &CodeItemDialog::cancel);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    column->addLayout(buttons);
}

CodeItemDialog::~CodeItemDialog() = default;

void CodeItemDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_bindings->loadAll();
    if (!m_spec.fields.isEmpty())
        m_boxes.value(m_spec.fields.first().column)->setFocus();
}

QString CodeItemDialog::text(const QString &column) const
{
    QWidget *w = m_boxes.value(column);
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line->text();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    return {};
}

void CodeItemDialog::save()
{
    QStringList order = m_spec.checkOrder;
    if (order.isEmpty()) {
        for (const CodeItemField &f : std::as_const(m_spec.fields))
            order << f.column;
    }
    for (const QString &column : std::as_const(order)) {
        for (const CodeItemField &f : std::as_const(m_spec.fields)) {
            if (f.column != column || f.requiredMessage.isEmpty() || !text(column).trimmed().isEmpty())
                continue;
            prompt().message(f.requiredMessage, QStringLiteral("提示"), Prompt::Icon::Exclamation);
            m_boxes.value(column)->setFocus();
            return;
        }
    }
    try {
        if (m_rows.isEditing())
            m_rows.post();
    } catch (const DbError &e) {
        // A value the column cannot hold, or the database's refusal: the
        // row stays pending for the operator to correct.
        KorvanApplication::showError(e.message());
        return;
    }
    prompt().message(QStringLiteral("保存成功！"), QStringLiteral("提示"), Prompt::Icon::Information);
    accept();
}

void CodeItemDialog::cancel()
{
    reject();
}

void CodeItemDialog::done(int result)
{
    // However the dialog closes without saving (取消, Esc), the row is given up.
    if (result != QDialog::Accepted && m_rows.isEditing())
        m_rows.cancel();
    QDialog::done(result);
}
