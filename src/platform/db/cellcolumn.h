#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

// One column of a record set's rows, held compactly. A column picks its
// storage from the values it is given:
//   - numbers and flags (int, long long, double, bool, ...) as 8-byte words,
//     with a byte per cell naming the type only when types mix (SQLite hands
//     5000 and 5000.5 of one column back as an integer and a double);
//   - texts in one UTF-16 buffer, each cell a start and a length into it;
//   - any other type (a picture read in the SELECT) as QVariants.
// Null is a bit per cell, of the column's own null type (the driver types its
// nulls). A cell that fits none of this (a text in a number column, a null of
// another type) is kept aside exactly as given; when too many cells are
// aside the column is laid out again for what it mostly holds.
//
// value() makes the QVariant that was given, of the same type and value. The
// members are implicitly shared: copying a column is cheap, and a change
// copies only the arrays it writes.
class CellColumn {
public:
    // What a cell holds, for sorting and sums without making a QVariant.
    enum class Cell { Null, Number, Text, Other };

    qsizetype size() const { return m_count; }
    void append(const QVariant &v);
    // Appends a null of the column's null type.
    void appendNull();
    void set(qsizetype row, const QVariant &v);
    void removeLast();
    QVariant value(qsizetype row) const;

    Cell cell(qsizetype row) const;
    // For Number cells: the value as a double.
    double number(qsizetype row) const;
    // For Text cells: the text, valid until the column changes.
    QStringView text(qsizetype row) const;

private:
    enum class Storage : quint8 { None, Word, Text, Variant };
    struct Span {
        quint32 start = 0;
        quint32 length = 0;
    };

    static bool isWordType(int typeId);
    static Storage storageFor(const QVariant &v);
    void lay(Storage storage);
    // Writes v into a cell that exists; false when it does not fit.
    bool store(qsizetype row, const QVariant &v);
    bool storeWord(qsizetype row, const QVariant &v);
    bool storeText(qsizetype row, QStringView text);
    void putAside(qsizetype row, const QVariant &v);
    void clearAside(qsizetype row);
    bool isAside(qsizetype row) const;
    bool isNullBit(qsizetype row) const;
    void setNullBit(qsizetype row, bool on);
    void relayoutIfCrowded();

    qsizetype m_count = 0;
    Storage m_storage = Storage::None;
    QMetaType m_nullType;
    bool m_nullTypeSet = false;

    QList<quint64> m_nulls; // a bit per cell: null (Word and Text)
    QList<quint64> m_words;
    int m_firstType = QMetaType::UnknownType; // of the first value stored, for the fast append
    QList<int> m_wordTypes;  // type ids of the words; one unless they mix
    QList<quint8> m_wordTags; // index into m_wordTypes, when they mix
    QString m_chars;
    QList<Span> m_spans;
    QList<QVariant> m_variants;

    QList<quint64> m_asideBits; // a bit per cell: the value is in m_aside
    QHash<qsizetype, QVariant> m_aside;
};
