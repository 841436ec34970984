#pragma once

#include <QStringList>

class QWidget;

// What the operator can change in a dialog's boxes: the text of every line
// edit, memo and combo box and the state of every check box below `dialog`,
// in the order of the widget tree. Two states compare equal when nothing was
// typed or ticked in between, so a dialog remembers it when it shows and asks
// before Escape drops what differs.
class TypedState {
public:
    TypedState() = default;
    static TypedState of(const QWidget *dialog);

    bool operator==(const TypedState &other) const = default;

private:
    QStringList m_values;
};
