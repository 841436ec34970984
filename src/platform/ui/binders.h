#pragma once

#include "platform/db/recordset.h"

#include <QList>

#include <functional>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// Ties edit controls to fields of a RecordSet, as a form's data-aware
// controls: the control shows the current row's value, typing puts the row
// into Edit and sets the field, and posting the record set writes it.
class FieldBinding : public QObject {
    Q_OBJECT
public:
    FieldBinding(RecordSet *rs, QString field, QWidget *widget);

    const QString &field() const { return m_field; }
    QWidget *widget() const { return m_widget; }
    // Shows the current value (the record set calls this through its signals).
    void load();
    // What typing into the control does on an empty list: start a new row
    // (for instance the record set's append with its defaults). Unset,
    // typing on an empty list changes nothing.
    void setRowStarter(std::function<void()> start) { m_startRow = std::move(start); }

protected:
    virtual void show(const QVariant &value) = 0;
    void store(const QVariant &value);
    RecordSet *recordSet() const { return m_rs; }
    bool loading() const { return m_loading; }

private:
    RecordSet *m_rs;
    QString m_field;
    QPointer<QWidget> m_widget;
    bool m_loading = false;
    bool m_storing = false;
    std::function<void()> m_startRow;
};

// A set of bindings over one record set; bind() picks the binding by the
// widget's kind: QLineEdit (text; a date field takes 'yyyy-mm-dd'), QComboBox
// (typed when editable, list-only otherwise), QPlainTextEdit (memo),
// QCheckBox (boolean) and QLabel (the field's JPEG picture). A line edit or
// editable combo bound to a text column of the record set's table takes the
// column's length (limitToColumn) once the table is known, unless the window
// has given it a limit of its own.
class FieldBindings : public QObject {
    Q_OBJECT
public:
    explicit FieldBindings(RecordSet *rs, QObject *parent = nullptr);

    FieldBinding *bind(QWidget *widget, const QString &field);
    void loadAll();
    const QList<FieldBinding *> &bindings() const { return m_bindings; }

    // Puts a picture into a field bound to a QLabel: JPEG bytes, or empty to clear.
    void setPicture(const QString &field, const QByteArray &jpeg);
    // Typing into any bound control on an empty list starts a row through
    // `start` (FieldBinding::setRowStarter), for the bindings made so far
    // and later.
    void setRowStarter(std::function<void()> start);

private:
    RecordSet *m_rs;
    QList<FieldBinding *> m_bindings;
    std::function<void()> m_startRow;
};
