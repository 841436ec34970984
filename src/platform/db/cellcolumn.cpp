/*
 * Holds one column of cells in the tightest layout its values allow: 64-bit words for numbers,
 * spans into packed text blocks for strings, or plain QVariants. The first non-null value appended
 * to a column without a layout picks it. Words and texts mark their nulls in a bit list, and a
 * cell the layout can't hold goes into a map by row, flagged in a second bit list. Reads therefore
 * look aside first and in the layout second. Writes go through store(), whose refusal sends the
 * cell aside, and once too many are aside the column is laid out afresh.
 */
#include "cellcolumn.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <limits>

namespace {

constexpr qsizetype kBitsPerWord = 64;

using Bits = BlockList<quint64>;

// The word holding bit `i` must exist already. Bit 70, for one, is bit 6 of word 1.
bool bitAt(const Bits &bits, qsizetype i)
{
    return (bits.at(i / kBitsPerWord) >> (i % kBitsPerWord)) & 1U;
}

void putBit(Bits &bits, qsizetype i, bool on)
{
    quint64 &word = bits[i / kBitsPerWord];
    const quint64 mask = quint64(1) << (i % kBitsPerWord);
    word = on ? (word | mask) : (word & ~mask);
}

// Makes room for cell `count - 1` in a bit list.
void growBits(Bits &bits, qsizetype count)
{
    // Adds clear words only, so bits already written keep their place: with one word, a count of
    // 64 adds nothing and 65 adds a second.
    while (bits.size() * kBitsPerWord < count)
        bits.append(0);
}

// Packs a value of a word type into 64 bits; decodeWord() needs the same type id to get it back,
// as the bits alone don't tell it.
quint64 encodeWord(const QVariant &v)
{
    const void *p = v.constData();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return *static_cast<const bool *>(p) ? 1 : 0;
    case QMetaType::Int:
        // Widened through qint64 so the sign fills the upper half: -1 becomes all ones, and
        // wordAsDouble() can read Int and LongLong alike.
        return static_cast<quint64>(static_cast<qint64>(*static_cast<const int *>(p)));
    case QMetaType::UInt:
        return *static_cast<const uint *>(p);
    case QMetaType::LongLong:
        return static_cast<quint64>(*static_cast<const qlonglong *>(p));
    case QMetaType::ULongLong:
        return *static_cast<const qulonglong *>(p);
    case QMetaType::Double:
        return std::bit_cast<quint64>(*static_cast<const double *>(p));
    case QMetaType::Float:
        // A float keeps its own 32-bit pattern in the low half rather than being widened to
        // double, so it comes back as the same float.
        return std::bit_cast<quint32>(*static_cast<const float *>(p));
    default:
        return 0;
    }
}

QVariant decodeWord(quint64 w, int typeId)
{
    switch (typeId) {
    case QMetaType::Bool:
        return QVariant(w != 0);
    case QMetaType::Int:
        return QVariant(static_cast<int>(static_cast<qint64>(w)));
    case QMetaType::UInt:
        return QVariant(static_cast<uint>(w));
    case QMetaType::LongLong:
        return QVariant(static_cast<qlonglong>(w));
    case QMetaType::ULongLong:
        return QVariant(static_cast<qulonglong>(w));
    case QMetaType::Double:
        return QVariant(std::bit_cast<double>(w));
    case QMetaType::Float:
        return QVariant(std::bit_cast<float>(static_cast<quint32>(w)));
    default:
        return {};
    }
}

// Gives the number without building a QVariant. Integers beyond 2^53 round to the nearest double:
// 9007199254740993 reads as 9007199254740992.
double wordAsDouble(quint64 w, int typeId)
{
    switch (typeId) {
    case QMetaType::Bool:
        return w != 0 ? 1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::LongLong:
        return static_cast<double>(static_cast<qint64>(w));
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return static_cast<double>(w);
    case QMetaType::Double:
        return std::bit_cast<double>(w);
    case QMetaType::Float:
        return static_cast<double>(std::bit_cast<float>(static_cast<quint32>(w)));
    default:
        return 0;
    }
}

// The null test comes first, so a null variant of a number type counts as Null, not Number.
CellColumn::Cell cellOf(const QVariant &v, bool wordType)
{
    if (v.isNull())
        return CellColumn::Cell::Null;
    if (wordType)
        return CellColumn::Cell::Number;
    if (v.typeId() == QMetaType::QString)
        return CellColumn::Cell::Text;
    return CellColumn::Cell::Other;
}

} // namespace

bool CellColumn::isWordType(int typeId)
{
    switch (typeId) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

CellColumn::Storage CellColumn::storageFor(const QVariant &v)
{
    if (isWordType(v.typeId()))
        return Storage::Word;
    if (v.typeId() == QMetaType::QString)
        return Storage::Text;
    return Storage::Variant;
}

// Lays the column out for `storage`, every cell so far null of the null type
// (None holds only such cells).
void CellColumn::lay(Storage storage)
{
    m_storage = storage;
    switch (storage) {
    case Storage::None:
        break;
    case Storage::Word:
        m_words.fill(0, m_count);
        fillNullBits();
        break;
    case Storage::Text:
        m_spans.fill(Span{}, m_count);
        fillNullBits();
        break;
    case Storage::Variant:
        m_variants.fill(QVariant(m_nullType), m_count);
        break;
    }
}

// Every cell so far null; the bits past the last cell stay clear, so that
// appending a value needs no bit written.
void CellColumn::fillNullBits()
{
    m_nulls.fill(~quint64(0), (m_count + kBitsPerWord - 1) / kBitsPerWord);
    // The last word is only partly used: 70 cells take two words, the second being (1 << 6) - 1,
    // bits 0 to 5. For an exact multiple of 64 this mask would be 0 and wipe a full word, hence
    // the test.
    if (m_count % kBitsPerWord != 0)
        m_nulls.last() = (quint64(1) << (m_count % kBitsPerWord)) - 1;
}

bool CellColumn::isNullBit(qsizetype row) const
{
    return bitAt(m_nulls, row);
}

void CellColumn::setNullBit(qsizetype row, bool on)
{
    putBit(m_nulls, row, on);
}

bool CellColumn::isAside(qsizetype row) const
{
    // The bit list stays empty until a first cell goes aside, so a uniform column answers without
    // a lookup.
    return !m_asideBits.isEmpty() && bitAt(m_asideBits, row);
}

void CellColumn::putAside(qsizetype row, const QVariant &v)
{
    // The list may be empty or short here, so it is grown to cover the whole column, not just
    // `row`; removeLast() counts on that length.
    growBits(m_asideBits, m_count);
    putBit(m_asideBits, row, true);
    m_aside.insert(row, v);
}

void CellColumn::clearAside(qsizetype row)
{
    if (!isAside(row))
        return;
    putBit(m_asideBits, row, false);
    m_aside.remove(row);
}

// Stores a number whatever the mix of word types. Each type gets a tag, its position in
// m_wordTypes, and the tag list exists only from the second type on: Int, Int, Double gives the
// types {Int, Double} and the tags 0, 0, 1.
bool CellColumn::storeWord(qsizetype row, const QVariant &v)
{
    const int type = v.typeId();
    if (!isWordType(type))
        return false;
    qsizetype tag = m_wordTypes.indexOf(type);
    if (tag < 0) {
        tag = m_wordTypes.size();
        m_wordTypes.append(type);
        if (tag == 0)
            m_firstType = type;
        // Every value stored until now was of the first type, so tag 0 is right for all earlier
        // rows.
        if (tag == 1)
            m_wordTags.fill(0, m_count);
    }
    if (!m_wordTags.isEmpty())
        m_wordTags[row] = static_cast<quint8>(tag);
    m_words[row] = encodeWord(v);
    setNullBit(row, false);
    return true;
}

// Finds room for a text and returns where it lies. `whole`, where given, is the string that `text`
// views, so a long one can be shared instead of copied.
CellColumn::Span CellColumn::placeText(QStringView text, const QString *whole)
{
    const qsizetype length = text.size();
    if (length > kTextBlock / 4) {
        // A long text (a memo) has a block of its own, shared with the
        // driver's string where there is one.
        m_texts.append(whole ? *whole : text.toString());
        return Span{static_cast<quint32>(m_texts.size() - 1), 0, static_cast<quint32>(length)};
    }
    // A short text is at most a quarter of a block, so a block is over three quarters full when
    // one no longer fits. The capacity test keeps short texts from being added to a long text's
    // smaller block, which would have to be reallocated.
    if (m_texts.isEmpty() || m_texts.constLast().size() + length > kTextBlock
        || m_texts.constLast().capacity() < kTextBlock) {
        QString block;
        block.reserve(kTextBlock);
        m_texts.append(std::move(block));
    }
    QString &block = m_texts.last();
    const Span span{static_cast<quint32>(m_texts.size() - 1), static_cast<quint32>(block.size()),
                    static_cast<quint32>(length)};
    block.append(text);
    return span;
}

bool CellColumn::storeText(qsizetype row, QStringView text)
{
    // A null QString inside a non-null variant is kept aside, so that it
    // comes back null rather than empty.
    if (text.isNull())
        return false;
    Span &span = m_spans[row];
    const qsizetype length = text.size();
    // The span shrinks with the edit and its spare room is forgotten: "abcdef" cut to "ab" and
    // then set to "abcd" is placed anew. data() detaches a block still shared with a caller's
    // string, so that string stays as it was.
    if (!isNullBit(row) && length <= span.length) {
        // An edit that fits where the old text was.
        std::copy_n(text.data(), length, m_texts[span.block].data() + span.offset);
        span.length = static_cast<quint32>(length);
    } else {
        span = placeText(text, nullptr);
    }
    setNullBit(row, false);
    return true;
}

// Writes `v` into an existing row of the current layout. False means the layout can't hold it and
// the caller must put it aside; the caller also clears an older aside value first, as that would
// hide the new one.
bool CellColumn::store(qsizetype row, const QVariant &v)
{
    if (m_storage == Storage::Variant) {
        m_variants[row] = v;
        return true;
    }
    if (v.isNull()) {
        // The first null stored outside the QVariant layout sets the null type. A null bit carries
        // no type, so nulls of another type are refused and kept aside whole.
        if (!m_nullTypeSet) {
            m_nullType = v.metaType();
            m_nullTypeSet = true;
        }
        if (v.metaType() != m_nullType)
            return false;
        if (m_storage != Storage::None)
            setNullBit(row, true);
        return true;
    }
    switch (m_storage) {
    case Storage::Word:
        return storeWord(row, v);
    case Storage::Text:
        return v.typeId() == QMetaType::QString && storeText(row, *static_cast<const QString *>(v.constData()));
    default:
        return false;
    }
}

// Must run before m_count is raised, since m_count is still the new cell's row. A non-null cell
// inside a begun word writes nothing, relying on the bits past the end being clear.
void CellColumn::pushNullBit(bool null)
{
    if ((m_count % kBitsPerWord) == 0)
        m_nulls.append(null ? 1 : 0);
    else if (null)
        m_nulls.last() |= quint64(1) << (m_count % kBitsPerWord);
}

// Returns true only when the cell added is a null of the column's null type.
bool CellColumn::append(const QVariant &v)
{
    // The usual cells of a list being read go straight to the end: a null of
    // the column's null type, or a value of the type the column was laid out for.
    const bool null = v.isNull();
    // Once the aside list has words, each append must lengthen it too, so these shortcuts are left
    // to appendNull() below.
    if (m_asideBits.isEmpty()) {
        if (null && m_nullTypeSet && v.metaType() == m_nullType) {
            switch (m_storage) {
            case Storage::None:
                break;
            case Storage::Word:
                pushNullBit(true);
                m_words.append(0);
                if (!m_wordTags.isEmpty())
                    m_wordTags.append(0);
                break;
            case Storage::Text:
                pushNullBit(true);
                m_spans.append(Span{});
                break;
            case Storage::Variant:
                m_variants.append(v);
                break;
            }
            ++m_count;
            return true;
        }
        // Only the first word type takes this way, so its tag is known to be 0; other number types
        // go through storeWord().
        if (!null && m_storage == Storage::Word && v.typeId() == m_firstType) {
            pushNullBit(false);
            m_words.append(encodeWord(v));
            if (!m_wordTags.isEmpty())
                m_wordTags.append(0);
            ++m_count;
            return false;
        }
        if (!null && m_storage == Storage::Text && v.typeId() == QMetaType::QString) {
            const QString &text = *static_cast<const QString *>(v.constData());
            if (!text.isNull()) {
                pushNullBit(false);
                m_spans.append(placeText(text, &text));
                ++m_count;
                return false;
            }
        }
        if (m_storage == Storage::Variant) {
            m_variants.append(v);
            ++m_count;
            return null && m_nullTypeSet && v.metaType() == m_nullType;
        }
    }
    // The row is made first because store() writes to existing rows only. Without a layout
    // appendNull() just counts the cell, and lay() then creates it along with the earlier ones.
    appendNull();
    const qsizetype row = m_count - 1;
    if (m_storage == Storage::None && !null)
        lay(storageFor(v));
    if (!store(row, v)) {
        putAside(row, v);
        relayoutIfCrowded();
    }
    return null && m_nullTypeSet && v.metaType() == m_nullType;
}

void CellColumn::appendNull()
{
    const qsizetype row = m_count++;
    switch (m_storage) {
    case Storage::None:
        break;
    case Storage::Word:
        m_words.append(0);
        if (!m_wordTags.isEmpty())
            m_wordTags.append(0);
        // The bit's word must exist before it is set: the 65th cell needs a second word.
        growBits(m_nulls, m_count);
        setNullBit(row, true);
        break;
    case Storage::Text:
        m_spans.append(Span{});
        growBits(m_nulls, m_count);
        setNullBit(row, true);
        break;
    case Storage::Variant:
        m_variants.append(QVariant(m_nullType));
        break;
    }
    if (!m_asideBits.isEmpty())
        growBits(m_asideBits, m_count);
}

void CellColumn::set(qsizetype row, const QVariant &v)
{
    // Has to come before store(): reads look aside first, so a value left there would keep hiding
    // the new one.
    clearAside(row);
    if (!store(row, v)) {
        putAside(row, v);
        relayoutIfCrowded();
    }
}

void CellColumn::removeLast()
{
    if (m_count == 0)
        return;
    const qsizetype row = m_count - 1;
    clearAside(row);
    switch (m_storage) {
    case Storage::None:
        break;
    case Storage::Word:
        m_words.removeLast();
        if (!m_wordTags.isEmpty())
            m_wordTags.removeLast();
        break;
    case Storage::Text: {
        const Span span = m_spans.at(row);
        m_spans.removeLast();
        // The last text placed gives its room back.
        if (!isNullBit(row) && span.block + 1 == m_texts.size()
            && span.offset + span.length == m_texts.constLast().size()) {
            if (span.offset == 0)
                m_texts.removeLast();
            else
                m_texts.last().truncate(span.offset);
        }
        break;
    }
    case Storage::Variant:
        m_variants.removeLast();
        break;
    }
    // The cell's bits go with it: a word it began, or its bit cleared.
    if (row % kBitsPerWord == 0) {
        if (!m_nulls.isEmpty())
            m_nulls.removeLast();
        if (!m_asideBits.isEmpty())
            m_asideBits.removeLast();
    } else if (!m_nulls.isEmpty()) {
        // pushNullBit() writes no bit for a value, so a bit left set here would turn the next
        // value appended into a null.
        setNullBit(row, false);
    }
    m_count = row;
}

QVariant CellColumn::value(qsizetype row) const
{
    if (isAside(row))
        return m_aside.value(row);
    switch (m_storage) {
    case Storage::None:
        return QVariant(m_nullType);
    case Storage::Variant:
        return m_variants.at(row);
    case Storage::Word:
        if (isNullBit(row))
            return QVariant(m_nullType);
        // Without tags all words are of the one type, at position 0.
        return decodeWord(m_words.at(row), m_wordTypes.at(m_wordTags.isEmpty() ? 0 : m_wordTags.at(row)));
    case Storage::Text:
        if (isNullBit(row))
            return QVariant(m_nullType);
        return QVariant(text(row).toString());
    }
    return {};
}

CellColumn::Cell CellColumn::cell(qsizetype row) const
{
    if (isAside(row)) {
        const QVariant &v = *m_aside.constFind(row);
        return cellOf(v, isWordType(v.typeId()));
    }
    switch (m_storage) {
    case Storage::None:
        return Cell::Null;
    case Storage::Variant: {
        const QVariant &v = m_variants.at(row);
        return cellOf(v, isWordType(v.typeId()));
    }
    case Storage::Word:
        return isNullBit(row) ? Cell::Null : Cell::Number;
    case Storage::Text:
        return isNullBit(row) ? Cell::Null : Cell::Text;
    }
    return Cell::Null;
}

double CellColumn::number(qsizetype row) const
{
    if (m_storage == Storage::Word && !isAside(row))
        return wordAsDouble(m_words.at(row), m_wordTypes.at(m_wordTags.isEmpty() ? 0 : m_wordTags.at(row)));
    return value(row).toDouble();
}

// The view borrows the column's own characters, so use it before the column next changes. Aside
// cells and QVariants that aren't strings give a null view.
QStringView CellColumn::text(qsizetype row) const
{
    if (isAside(row)) {
        const QVariant &v = *m_aside.constFind(row);
        return v.typeId() == QMetaType::QString ? QStringView(*static_cast<const QString *>(v.constData()))
                                                : QStringView();
    }
    if (m_storage == Storage::Variant) {
        const QVariant &v = m_variants.at(row);
        return v.typeId() == QMetaType::QString ? QStringView(*static_cast<const QString *>(v.constData()))
                                                : QStringView();
    }
    if (m_storage != Storage::Text)
        return {};
    const Span span = m_spans.at(row);
    // A non-null empty view, so an empty text comes back empty, not null.
    static const QChar empty[1] = {QChar(0)};
    const QChar *chars = span.length == 0 ? empty : m_texts.at(span.block).constData() + span.offset;
    return QStringView(chars, static_cast<qsizetype>(span.length));
}

// Lays the column out again once more cells are aside than a few: for the
// storage most of its values fit, or as QVariants when they are too mixed.
void CellColumn::relayoutIfCrowded()
{
    // The limit grows with the column: 1600 cells allow 64 + 100 = 164 aside, and the 165th
    // triggers a new layout.
    const qsizetype crowded = 64 + m_count / 16;
    if (m_aside.size() <= crowded)
        return;
    qsizetype counts[4] = {0, 0, 0, 0};
    for (qsizetype r = 0; r < m_count; ++r) {
        const QVariant v = value(r);
        if (!v.isNull())
            ++counts[static_cast<int>(storageFor(v))];
    }
    // Ties favour the earlier choice: 100 numbers and 100 texts stay words, and QVariants must
    // outnumber the larger of the two. Nulls have no vote.
    Storage best = Storage::Word;
    if (counts[int(Storage::Text)] > counts[int(Storage::Word)])
        best = Storage::Text;
    if (counts[int(Storage::Variant)] > counts[int(best)])
        best = Storage::Variant;

    // Copies the cells through value() into a separate column, leaving this one whole until the
    // end, as a second attempt may have to read it again. Texts are packed afresh, which drops
    // room lost to edits.
    auto rebuilt = [this](Storage storage) {
        CellColumn fresh;
        fresh.m_nullType = m_nullType;
        fresh.m_nullTypeSet = m_nullTypeSet;
        fresh.lay(storage);
        for (qsizetype r = 0; r < m_count; ++r) {
            const QVariant v = value(r);
            fresh.appendNull();
            if (!fresh.store(r, v))
                fresh.putAside(r, v);
        }
        return fresh;
    };
    CellColumn fresh = rebuilt(best);
    // The vote can pick a layout that still refuses many cells: null QStrings count as texts, yet
    // storeText() turns them down. QVariants take every cell, so nothing is aside afterwards and
    // no further layout follows.
    if (fresh.m_aside.size() > crowded)
        fresh = rebuilt(Storage::Variant);
    *this = std::move(fresh);
}
