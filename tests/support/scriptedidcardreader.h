/*
 * Stands in for ID-card hardware by replaying what a test put into its public fields. Each
 * override passes its call through log(), which records it in `calls` and hands back the
 * configured result, so a test can check the order and arguments of a whole sequence afterwards.
 * makeRecord() builds the bytes a test stores in `record`, and readMsg() delivers them.
 */
#pragma once

#include "platform/media/idcard.h"
#include "platform/text/gbk.h"

#include <QStringList>

// An ID-card reader for tests: answers from its settings and logs every
// call by name ("findReader", "openPort 1001", ...).
class ScriptedIdCardReader : public IdCardReader {
public:
    int port = 1001;
    int openResult = 0;
    int readResult = 0;
    QByteArray record;
    QStringList calls;

    // A record laid out as the library writes it.
    static QByteArray makeRecord(const IdCardRecord &r)
    {
        // Zero-filled, so short texts end in NULs and the gap from 186 to 291 stays zero.
        QByteArray bytes(kIdCardRecordSize, '\0');
        auto put = [&bytes](int offset, int size, const QString &text) {
            // The cut counts GBK bytes, not characters, and replace() swaps equal lengths, so
            // later fields do not shift. A name of three Chinese characters fills bytes 0 to 5 and
            // leaves 6 to 31 zero.
            const QByteArray gbk = Gbk::encode(text).left(size);
            bytes.replace(offset, gbk.size(), gbk);
        };
        put(0, 32, r.name);
        put(32, 6, r.sex);
        put(38, 20, r.nation);
        put(58, 18, r.birthDate);
        put(76, 72, r.address);
        put(148, 38, r.idNumber);
        put(292, 255, r.photoFile);
        return bytes;
    }

    int findReader() override { return log(QStringLiteral("findReader"), port); }
    int openPort(int p) override { return log(QStringLiteral("openPort %1").arg(p), openResult); }
    void setSexType(int t) override { log(QStringLiteral("setSexType %1").arg(t)); }
    void setNationType(int t) override { log(QStringLiteral("setNationType %1").arg(t)); }
    void setBornType(int t) override { log(QStringLiteral("setBornType %1").arg(t)); }
    void setUserLifeBType(int t) override { log(QStringLiteral("setUserLifeBType %1").arg(t)); }
    void setUserLifeEType(int t, int o) override { log(QStringLiteral("setUserLifeEType %1 %2").arg(t).arg(o)); }
    void setPhotoPath(int o, const QString &path) override { log(QStringLiteral("setPhotoPath %1 [%2]").arg(o).arg(path)); }
    void setPhotoType(int t) override { log(QStringLiteral("setPhotoType %1").arg(t)); }
    void setPhotoName(int t) override { log(QStringLiteral("setPhotoName %1").arg(t)); }
    void setMaxRFByte(int p, int b, int o) override { log(QStringLiteral("setMaxRFByte %1 %2 %3").arg(p).arg(b).arg(o)); }
    void startFindIDCard(int p) override { log(QStringLiteral("startFindIDCard %1").arg(p)); }
    void selectIDCard(int p) override { log(QStringLiteral("selectIDCard %1").arg(p)); }
    int readMsg(int p, QByteArray &out) override
    {
        // On a failing result `out` keeps whatever the caller passed in.
        if (readResult == 0)
            out = record;
        return log(QStringLiteral("readMsg %1").arg(p), readResult);
    }
    void closePort(int p) override { log(QStringLiteral("closePort %1").arg(p)); }

private:
    // The default result serves the void calls, which drop it.
    int log(const QString &call, int result = 0)
    {
        calls.append(call);
        return result;
    }
};
