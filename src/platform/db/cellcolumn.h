#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <algorithm>

// An array that grows in blocks of 4,096 entries and never moves what it
// holds: appending copies nothing, at most one block is partly empty, a copy
// shares the blocks, and a change copies only the block it writes.
template <typename T>
class BlockList {
public:
    static constexpr qsizetype kBlock = 4096;

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    const T &at(qsizetype i) const { return m_blocks.at(blockOf(i)).at(offsetOf(i)); }
    T &operator[](qsizetype i) { return m_blocks[blockOf(i)][offsetOf(i)]; }
    T &last() { return (*this)[m_size - 1]; }
    void append(const T &v)
    {
        if (offsetOf(m_size) == 0) {
            m_blocks.append(QList<T>());
            m_blocks.last().reserve(kBlock);
        }
        m_blocks.last().append(v);
        ++m_size;
    }
    void removeLast()
    {
        m_blocks.last().removeLast();
        if (--m_size % kBlock == 0)
            m_blocks.removeLast();
    }
    // n entries of v.
    void fill(const T &v, qsizetype n)
    {
        m_blocks.clear();
        m_size = 0;
        while (m_size < n) {
            const qsizetype take = std::min(kBlock, n - m_size);
            QList<T> block;
            block.reserve(kBlock);
            block.fill(v, take);
            m_blocks.append(std::move(block));
            m_size += take;
        }
    }

private:
    static qsizetype blockOf(qsizetype i) { return static_cast<qsizetype>(static_cast<size_t>(i) / kBlock); }
    static qsizetype offsetOf(qsizetype i) { return static_cast<qsizetype>(static_cast<size_t>(i) % kBlock); }

    QList<QList<T>> m_blocks;
    qsizetype m_size = 0;
};

// One column of a record set's rows, held compactly. A column picks its
// storage from the values it is given:
//   - numbers and flags (int, long long, double, bool, ...) as 8-byte words,
//     with a byte per cell naming the type only when types mix (SQLite hands
//     5000 and 5000.5 of one column back as an integer and a double);
//   - texts in blocks of UTF-16 characters, each cell a place in them;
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
    // True when v was a null of the column's null type (the first null
    // gives the type): a cell appendNull() appends alike.
    bool append(const QVariant &v);
    // Appends a null of the column's null type.
    void appendNull();
    void set(qsizetype row, const QVariant &v);
    void removeLast();
    QVariant value(qsizetype row) const;

    // Numbers and flags: the types kept as words, which sort as numbers.
    static bool isWordType(int typeId);

    Cell cell(qsizetype row) const;
    // For Number cells: the value as a double.
    double number(qsizetype row) const;
    // For Text cells: the text, valid until the column changes.
    QStringView text(qsizetype row) const;

private:
    enum class Storage : quint8 { None, Word, Text, Variant };
    // Where a text cell's characters are: a block of m_texts, an offset into it.
    struct Span {
        quint32 block = 0;
        quint32 offset = 0;
        quint32 length = 0;
    };
    static constexpr qsizetype kTextBlock = 16384;

    static Storage storageFor(const QVariant &v);
    void lay(Storage storage);
    // Writes v into a cell that exists; false when it does not fit.
    bool store(qsizetype row, const QVariant &v);
    bool storeWord(qsizetype row, const QVariant &v);
    bool storeText(qsizetype row, QStringView text);
    // Copies a text into the blocks (a long one may share `whole`).
    Span placeText(QStringView text, const QString *whole);
    void putAside(qsizetype row, const QVariant &v);
    void clearAside(qsizetype row);
    bool isAside(qsizetype row) const;
    bool isNullBit(qsizetype row) const;
    void fillNullBits();
    // Appends the null bit of cell m_count (before m_count grows).
    void pushNullBit(bool null);
    void setNullBit(qsizetype row, bool on);
    void relayoutIfCrowded();

    qsizetype m_count = 0;
    Storage m_storage = Storage::None;
    QMetaType m_nullType;
    bool m_nullTypeSet = false;

    BlockList<quint64> m_nulls; // a bit per cell: null (Word and Text)
    BlockList<quint64> m_words;
    int m_firstType = QMetaType::UnknownType; // of the first word stored, for the fast append
    QList<int> m_wordTypes;  // type ids of the words; one unless they mix
    BlockList<quint8> m_wordTags; // index into m_wordTypes, when they mix
    QList<QString> m_texts; // blocks of text, each filled up to kTextBlock
    BlockList<Span> m_spans;
    BlockList<QVariant> m_variants;

    BlockList<quint64> m_asideBits; // a bit per cell: the value is in m_aside
    QHash<qsizetype, QVariant> m_aside;
};
