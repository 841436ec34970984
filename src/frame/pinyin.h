#pragma once

#include <QString>

// Upper-case pinyin initials of the first-level GB2312 characters of a text;
// ASCII is copied as it is, second-level characters and full-width symbols
// vanish, other GBK characters are copied unchanged. Fills [拼音].
QString getPyCode(const QString &s);
