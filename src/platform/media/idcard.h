#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// The resident ID-card reader, driven through the card-reader vendor's
// library. The calls are the library's entry points, one for one, in the
// order a card read makes them; the program reaches the installed reader
// through idCardReader(). Without the library the installed reader reports
// that no reader is present, so nothing is called on a reader that is not there.
class IdCardReader {
public:
    virtual ~IdCardReader() = default;

    // The port of the reader found; 0 when there is none.
    virtual int findReader() = 0;
    // 0 on success.
    virtual int openPort(int port) = 0;
    // Output options: sex and nation as text, the birth date as 'yyyy-mm-dd',
    // a JPEG photo file whose name comes back in the record.
    virtual void setSexType(int type) = 0;
    virtual void setNationType(int type) = 0;
    virtual void setBornType(int type) = 0;
    virtual void setUserLifeBType(int type) = 0;
    virtual void setUserLifeEType(int type, int option) = 0;
    virtual void setPhotoPath(int option, const QString &path) = 0;
    virtual void setPhotoType(int type) = 0;
    virtual void setPhotoName(int type) = 0;
    virtual void setMaxRFByte(int port, int bytes, int option) = 0;
    virtual void startFindIDCard(int port) = 0;
    virtual void selectIDCard(int port) = 0;
    // Reads the card into `record` (kIdCardRecordSize bytes); 0 on success.
    virtual int readMsg(int port, QByteArray &record) = 0;
    virtual void closePort(int port) = 0;
};

// The installed reader; until one is installed, a reader that finds nothing.
IdCardReader &idCardReader();
// Installs `reader` (nullptr puts back the one that finds nothing).
void setIdCardReader(std::unique_ptr<IdCardReader> reader);
// The vendor's library "SynIDCardAPI" beside the program or on the library
// path, with every entry point; nullptr when it cannot be loaded.
std::unique_ptr<IdCardReader> loadIdCardLibrary();

// The card's record: fixed-size fields of GBK text, each ending at its first
// zero byte or at its size.
inline constexpr int kIdCardRecordSize = 547;

struct IdCardRecord {
    QString name;
    QString sex;
    QString nation;
    QString birthDate;
    QString address;
    QString idNumber;
    QString photoFile; // the photo the library wrote
};

// The fields of a record, blanks trimmed. A record shorter than the layout
// gives the fields that fit and empty ones after.
IdCardRecord parseIdCardRecord(const QByteArray &record);
