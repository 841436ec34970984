#include "idcard.h"

#include "platform/text/gbk.h"

#include <QLibrary>

using namespace Qt::StringLiterals;

namespace {

// Offsets and sizes of the record's fields.
struct Field {
    int offset;
    int size;
};
// The first six fields lie end to end: the birth date takes bytes 58 to 75 and the address starts
// at 76. The photo file name stands apart at 292 and ends at 292 + 255 = 547, the record's size,
// so a change here must agree with kIdCardRecordSize.
constexpr Field kName{0, 32};
constexpr Field kSex{32, 6};
constexpr Field kNation{38, 20};
constexpr Field kBirthDate{58, 18};
constexpr Field kAddress{76, 72};
constexpr Field kIdNumber{148, 38};
constexpr Field kPhotoFile{292, 255};

QString fieldText(const QByteArray &record, Field field)
{
    // A field that starts past the end is empty; one that starts inside a short record gets the
    // bytes there are.
    if (field.offset >= record.size())
        return {};
    QByteArray bytes = record.mid(field.offset, field.size);
    // Cut before decoding, so bytes left behind the terminator don't become text.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return Gbk::decode(bytes).trimmed();
}

// Answers as if no reader were attached: port 0, and -1 from opening or reading. readMsg leaves
// the caller's record untouched.
class NoIdCardReader : public IdCardReader {
public:
    int findReader() override { return 0; }
    int openPort(int) override { return -1; }
    void setSexType(int) override {}
    void setNationType(int) override {}
    void setBornType(int) override {}
    void setUserLifeBType(int) override {}
    void setUserLifeEType(int, int) override {}
    void setPhotoPath(int, const QString &) override {}
    void setPhotoType(int) override {}
    void setPhotoName(int) override {}
    void setMaxRFByte(int, int, int) override {}
    void startFindIDCard(int) override {}
    void selectIDCard(int) override {}
    int readMsg(int, QByteArray &) override { return -1; }
    void closePort(int) override {}
};

std::unique_ptr<IdCardReader> &installed()
{
    static std::unique_ptr<IdCardReader> reader = std::make_unique<NoIdCardReader>();
    return reader;
}

// The vendor library's entry points, resolved by name.
class LibraryIdCardReader : public IdCardReader {
public:
    using IntFn = int (*)();
    using PortFn = int (*)(int);
    using TwoFn = int (*)(int, int);
    using PathFn = int (*)(int, char *);
    using RfFn = int (*)(int, unsigned char, int);
    using FindFn = int (*)(int, unsigned char *, int);
    using ReadFn = int (*)(int, int, void *);

    // Must return true before any other method is called: the forwarding methods call their
    // pointers unchecked.
    bool load()
    {
        m_library.setFileName(u"SynIDCardAPI"_s);
        if (!m_library.load())
            return false;
        bool all = true;
        // The function type comes from the member passed in, so that member's declared signature
        // must match the library's; nothing checks it. One missing name makes the whole load fail.
        auto resolve = [&](auto &fn, const char *name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(m_library.resolve(name));
            all = all && fn != nullptr;
        };
        resolve(m_findReader, "Syn_FindReader");
        resolve(m_openPort, "Syn_OpenPort");
        resolve(m_setSexType, "Syn_SetSexType");
        resolve(m_setNationType, "Syn_SetNationType");
        resolve(m_setBornType, "Syn_SetBornType");
        resolve(m_setUserLifeBType, "Syn_SetUserLifeBType");
        resolve(m_setUserLifeEType, "Syn_SetUserLifeEType");
        resolve(m_setPhotoPath, "Syn_SetPhotoPath");
        resolve(m_setPhotoType, "Syn_SetPhotoType");
        resolve(m_setPhotoName, "Syn_SetPhotoName");
        resolve(m_setMaxRFByte, "Syn_SetMaxRFByte");
        resolve(m_startFindIDCard, "Syn_StartFindIDCard");
        resolve(m_selectIDCard, "Syn_SelectIDCard");
        resolve(m_readMsg, "Syn_ReadMsg");
        resolve(m_closePort, "Syn_ClosePort");
        return all;
    }

    int findReader() override { return m_findReader(); }
    int openPort(int port) override { return m_openPort(port); }
    void setSexType(int type) override { m_setSexType(type); }
    void setNationType(int type) override { m_setNationType(type); }
    void setBornType(int type) override { m_setBornType(type); }
    void setUserLifeBType(int type) override { m_setUserLifeBType(type); }
    void setUserLifeEType(int type, int option) override { m_setUserLifeEType(type, option); }
    void setPhotoPath(int option, const QString &path) override
    {
        // The library takes a non-const char pointer, so it gets a zero-terminated GBK copy that
        // lives only for this call.
        QByteArray bytes = Gbk::encode(path);
        bytes.append('\0');
        m_setPhotoPath(option, bytes.data());
    }
    void setPhotoType(int type) override { m_setPhotoType(type); }
    void setPhotoName(int type) override { m_setPhotoName(type); }
    void setMaxRFByte(int port, int bytes, int option) override
    {
        // Only 0 to 255 pass unchanged; 256 would arrive as 0.
        m_setMaxRFByte(port, static_cast<unsigned char>(bytes), option);
    }
    void startFindIDCard(int port) override
    {
        // The entry point needs somewhere to write; what it puts there is dropped, as is its
        // return value.
        unsigned char buffer[4] = {};
        m_startFindIDCard(port, buffer, 0);
    }
    void selectIDCard(int port) override
    {
        unsigned char buffer[8] = {};
        m_selectIDCard(port, buffer, 0);
    }
    int readMsg(int port, QByteArray &record) override
    {
        // Sizes the buffer to the full record and clears it, so nothing from an earlier card
        // remains and fields left unwritten parse as empty.
        record.fill('\0', kIdCardRecordSize);
        return m_readMsg(port, 0, record.data());
    }
    void closePort(int port) override { m_closePort(port); }

private:
    QLibrary m_library;
    IntFn m_findReader = nullptr;
    PortFn m_openPort = nullptr;
    PortFn m_setSexType = nullptr;
    PortFn m_setNationType = nullptr;
    PortFn m_setBornType = nullptr;
    PortFn m_setUserLifeBType = nullptr;
    TwoFn m_setUserLifeEType = nullptr;
    PathFn m_setPhotoPath = nullptr;
    PortFn m_setPhotoType = nullptr;
    PortFn m_setPhotoName = nullptr;
    RfFn m_setMaxRFByte = nullptr;
    FindFn m_startFindIDCard = nullptr;
    FindFn m_selectIDCard = nullptr;
    ReadFn m_readMsg = nullptr;
    PortFn m_closePort = nullptr;
};

} // namespace

IdCardReader &idCardReader()
{
    return *installed();
}

// Takes ownership and destroys the previous reader, so a reference obtained earlier from
// idCardReader() must not be used afterwards.
void setIdCardReader(std::unique_ptr<IdCardReader> reader)
{
    installed() = reader ? std::move(reader) : std::make_unique<NoIdCardReader>();
}

// Only loads; the result takes effect once it is passed to setIdCardReader. A reader missing any
// entry point is discarded here.
std::unique_ptr<IdCardReader> loadIdCardLibrary()
{
    auto reader = std::make_unique<LibraryIdCardReader>();
    if (!reader->load())
        return nullptr;
    return reader;
}

IdCardRecord parseIdCardRecord(const QByteArray &record)
{
    IdCardRecord r;
    r.name = fieldText(record, kName);
    r.sex = fieldText(record, kSex);
    r.nation = fieldText(record, kNation);
    r.birthDate = fieldText(record, kBirthDate);
    r.address = fieldText(record, kAddress);
    r.idNumber = fieldText(record, kIdNumber);
    r.photoFile = fieldText(record, kPhotoFile);
    return r;
}
