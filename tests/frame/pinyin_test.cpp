#include "frame/pinyin.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Pinyin, Initials)
{
    struct Case {
        const char *in;
        const char *out;
    };
    const Case cases[] = {
        {"张三", "ZS"},
        {"王小明a1", "WXMa1"},
        {"李四 2号", "LS 2H"},
        {"", ""},
        {"啊", "A"},         // first character of the table (1601)
        {"座", "Z"},         // last first-level character (5589)
        {"亍丌", ""},        // second-level characters vanish
        {"，张", "Z"},       // full-width punctuation vanishes
        {"欧阳", "OY"},
        {"Ab-c", "Ab-c"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(getPyCode(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(Pinyin, GbkCharactersOutsideGb2312AreCopied)
{
    // 丂 is GBK 0x8140: its first byte is below 160, so it is copied whole.
    EXPECT_EQ(getPyCode(u"丂张"_s), u"丂Z"_s);
}
