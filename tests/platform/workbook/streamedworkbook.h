/*
 * Builds small .xlsx files that unpack to very large parts, for tests of the reader's limits. A
 * test describes a part as a StreamedPart and passes it to writeStreamedWorkbook, which registers
 * its callback with libzip beside two fixed parts that name the single sheet. Nothing is packed
 * until zip_close, which then pulls the bytes through the callback. The parts must therefore stay
 * alive and unchanged until writeStreamedWorkbook returns.
 */
#pragma once

// Workbooks whose sheet (and shared texts) are made while libzip packs
// them: parts of tens of megabytes without the test holding them.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <utility>

// A workbook part made while libzip packs it, never held whole: `head`,
// then `fill` repeated `repeats` times, then `tail`.
struct StreamedPart {
    QByteArray head;
    QByteArray fill;
    qint64 repeats = 0;
    QByteArray tail;
    qint64 at = 0; // bytes handed out so far

    // Computed in 64 bits: the 60 KB fill repeated 1024 times is counted here without existing in
    // memory.
    qint64 size() const { return head.size() + fill.size() * repeats + tail.size(); }

    // libzip drives this with one command at a time, and `state` is the part given to
    // zip_source_function. The position lives in the part itself, so one part can serve only one
    // reader at a time.
    static zip_int64_t callback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto *part = static_cast<StreamedPart *>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            // Rewinding on open lets the same part be read again from its first byte.
            part->at = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            auto *out = static_cast<char *>(data);
            zip_uint64_t written = 0;
            // With a head of 10 bytes and a fill of 4 repeated 3 times, fillEnd is 22. Position 17
            // then lies in the fill at offset (17 - 10) % 4 = 3, so one byte is copied before the
            // next round starts the fill again.
            const qint64 fillEnd = part->head.size() + part->fill.size() * part->repeats;
            while (written < length && part->at < part->size()) {
                const QByteArray *piece = &part->tail;
                qint64 offset = part->at - fillEnd;
                if (part->at < part->head.size()) {
                    piece = &part->head;
                    offset = part->at;
                } else if (part->at < fillEnd) {
                    piece = &part->fill;
                    // An empty fill or zero repeats makes fillEnd equal the head's size, so this
                    // branch, and with it a modulo by zero, is not reached.
                    offset = (part->at - part->head.size()) % part->fill.size();
                }
                const qint64 n = std::min<qint64>(piece->size() - offset, static_cast<qint64>(length - written));
                std::memcpy(out + written, piece->constData() + offset, static_cast<size_t>(n));
                written += static_cast<zip_uint64_t>(n);
                part->at += n;
            }
            // Returning 0 once `at` has reached size() is how libzip learns that the part has
            // ended.
            return static_cast<zip_int64_t>(written);
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto *stat = static_cast<zip_stat_t *>(data);
            zip_stat_init(stat);
            // The size is announced before any byte is read, so it has to equal what the reads
            // deliver.
            stat->size = static_cast<zip_uint64_t>(part->size());
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return 2 * sizeof(int);
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // The list of commands ends at -1; leaving that out would make libzip read past the
            // arguments.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS, -1);
        default:
            return -1;
        }
    }
};

inline const char *const kWorkbookXml =
    R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="s" sheetId="1" r:id="rId1"/></sheets></workbook>)";
inline const char *const kRelsXml =
    R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)";

// A one-sheet workbook whose sheet is `sheet` (and whose shared texts are
// `strings`, when given), packed as they stream.
inline void writeStreamedWorkbook(const QString &path, StreamedPart &sheet, StreamedPart *strings = nullptr)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // A failed ASSERT leaves only this function, not the test that called it.
    ASSERT_NE(archive, nullptr);
    const QByteArray workbook(kWorkbookXml);
    const QByteArray rels(kRelsXml);
    for (const auto &[name, content] : {std::pair{"xl/workbook.xml", &workbook}, std::pair{"xl/_rels/workbook.xml.rels", &rels}}) {
        // The last argument 0 leaves the buffer with the caller: libzip neither copies nor frees
        // it, so both arrays have to live until zip_close.
        zip_source_t *source = zip_source_buffer(archive, content->constData(), static_cast<zip_uint64_t>(content->size()), 0);
        ASSERT_GE(zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8), 0);
    }
    for (const auto &[name, part] : {std::pair{"xl/worksheets/sheet1.xml", &sheet}, std::pair{"xl/sharedStrings.xml", strings}}) {
        if (!part)
            continue;
        zip_source_t *source = zip_source_function(archive, &StreamedPart::callback, part);
        ASSERT_NE(source, nullptr);
        ASSERT_GE(zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}
