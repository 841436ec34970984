#pragma once

#include "platform/media/idcard.h"

#include <QString>

#include <functional>

// One press of 读身份证 up to the card's record: find the reader, beep, open
// its port (only readers reported on ports above 1000 are read), set the
// output options, read the card. Once an open of the port was tried, the
// port is closed when the read goes, on every path: also when the form that
// uses the record fails afterwards (a photo file that cannot be loaded).
class IdCardRead {
public:
    enum class Result {
        NoReader,   // "没有找到身份证读卡器！"
        NotRead,    // a reader on a port of 1000 or less: nothing more, no message
        OpenFailed, // "打开身份证读卡器端口失败！"
        ReadFailed, // "读取身份证信息错误！请放好身份证！"
        Read,
    };

    explicit IdCardRead(IdCardReader &reader);
    ~IdCardRead();
    IdCardRead(const IdCardRead &) = delete;
    IdCardRead &operator=(const IdCardRead &) = delete;

    // Runs the read; `beep` sounds once a reader was found.
    Result run(const std::function<void()> &beep);
    // The card's fields after Result::Read.
    const IdCardRecord &record() const { return m_record; }

    // The message a result shows (caption "提示"), empty when none.
    static QString message(Result result);

private:
    IdCardReader &m_reader;
    int m_port = 0;
    bool m_portTried = false;
    IdCardRecord m_record;
};
