/*
 * Takes one identity card through a fixed order of reader calls and stops at the first step that
 * decides the result. The port and the flag that run leaves in the object are what the destructor
 * works from, so the port stays open until the object goes. Nothing is shown here: message only
 * supplies the text.
 */
#include "idcardread.h"

using namespace Qt::StringLiterals;

IdCardRead::IdCardRead(IdCardReader &reader)
    : m_reader(reader)
{
}

IdCardRead::~IdCardRead()
{
    // The flag decides, not the port number, which is also set for a port of 1000 or less that was
    // never opened.
    if (m_portTried)
        m_reader.closePort(m_port);
}

IdCardRead::Result IdCardRead::run(const std::function<void()> &beep)
{
    m_port = m_reader.findReader();
    if (m_port == 0)
        return Result::NoReader;
    if (beep)
        beep();
    if (m_port <= 1000)
        return Result::NotRead;

    m_portTried = true;
    const int opened = m_reader.openPort(m_port);
    // The output options follow the open as the library expects them: sex
    // and nation as text, the birth date as 'yyyy-mm-dd', a JPEG photo file.
    m_reader.setSexType(1);
    m_reader.setNationType(1);
    m_reader.setBornType(3);
    m_reader.setUserLifeBType(3);
    m_reader.setUserLifeEType(3, 1);
    m_reader.setPhotoPath(1, QString());
    m_reader.setPhotoType(1);
    m_reader.setPhotoName(0);
    // Tested only now, so the options are sent even when the open failed.
    if (opened != 0)
        return Result::OpenFailed;

    m_reader.setMaxRFByte(m_port, 80, 0);
    m_reader.startFindIDCard(m_port);
    m_reader.selectIDCard(m_port);
    QByteArray bytes;
    if (m_reader.readMsg(m_port, bytes) != 0)
        return Result::ReadFailed;
    m_record = parseIdCardRecord(bytes);
    return Result::Read;
}

QString IdCardRead::message(Result result)
{
    switch (result) {
    case Result::NoReader:
        return u"没有找到身份证读卡器！"_s;
    case Result::OpenFailed:
        return u"打开身份证读卡器端口失败！"_s;
    case Result::ReadFailed:
        return u"读取身份证信息错误！请放好身份证！"_s;
    case Result::NotRead:
    case Result::Read:
        break;
    }
    return {};
}
