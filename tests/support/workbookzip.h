#pragma once

// Zip archives written part by part, for workbooks a test needs damaged or
// hand-made: libzip reads the parts' buffers when the archive is closed.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>
#include <zip.h>

#include <utility>
#include <vector>

// Writes a zip holding `parts` (name, content).
inline void writeZip(const QString &path, const std::vector<std::pair<const char *, QByteArray>> &parts)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    for (const auto &[name, content] : parts) {
        zip_source_t *source =
            zip_source_buffer(archive, content.constData(), static_cast<zip_uint64_t>(content.size()), 0);
        ASSERT_GE(zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// Replaces the part `name` of the zip at `path` with `content` (adds it
// when missing).
inline void replaceZipPart(const QString &path, const char *name, const QByteArray &content)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), 0, &code);
    ASSERT_NE(archive, nullptr);
    zip_source_t *source = zip_source_buffer(archive, content.constData(), static_cast<zip_uint64_t>(content.size()), 0);
    ASSERT_GE(zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(archive), 0);
}
