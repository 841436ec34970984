#pragma once

#include <QString>
#include <QVariant>

// The login state every module reads: the operator's 52 rights, department
// scope and name, set by a successful login and fixed until the process ends.
// The flags are listed in their documented order; rightcolumns.h maps each one
// to its [管理员] column.
struct OperatorState {
    bool rightAddYg = false;
    bool rightSysSet = false;
    bool rightBgzs = false;
    bool rightRsMan = false;
    bool rightRsFind = false;
    bool rightDdMan = false;
    bool rightDdFind = false;
    bool rightLzMan = false;
    bool rightLzFind = false;
    bool rightFzMan = false;
    bool rightFzFind = false;
    bool rightHtMan = false;
    bool rightHtFind = false;
    bool rightPxMan = false;
    bool rightPxFind = false;
    bool rightJcMan = false;
    bool rightJcFind = false;
    bool rightKhMan = false;
    bool rightKhFind = false;
    bool rightZzMan = false;
    bool rightZzFind = false;
    bool rightBxMan = false;
    bool rightBxFind = false;
    bool rightHistory = false;
    bool rightWpMan = false;
    bool rightWpFind = false;
    bool rightWpLy = false;
    bool rightWpLyFind = false;
    bool rightWpGh = false;
    bool rightWpGhFind = false;
    bool rightKqSet = false;
    bool rightKqRc = false;
    bool rightKqMan = false;
    bool rightKqFind = false;
    bool rightGzSet = false;
    bool rightGzZt = false;
    bool rightGzMan = false;
    bool rightGzFind = false;
    bool rightZpSet = false;
    bool rightZpRc = false;
    bool rightZpJh = false;
    bool rightZpJhFind = false;
    bool rightZpSp = false;
    bool rightZpSpFind = false;
    bool rightZpCx = false;
    bool rightZpCxFind = false;
    bool rightZpSx = false;
    bool rightZpSxFind = false;
    bool rightZpLy = false;
    bool rightZpLyFind = false;
    bool rightZcpd = false;
    bool rightPrint = false;

    // Department scope, a DepPath such as 总公司\生产部; "无" when the user has none.
    QString depRight;
    // Name of the department node where the scope starts; "无" when unknown.
    QString firstDep;
    // The chosen user name, trimmed; written into [历史记录].[操作员].
    QString oprName;
    // The key ([sid]) of the operator's [管理员] row read at login: the row
    // stays his when it is renamed meanwhile.
    QVariant operatorKey;
    bool loginOk = false;
    // Delimiter of date literals in SQL text. Both engines take single quotes;
    // the main window sets it again from the dialect when it first shows.
    QString dateQuote = QStringLiteral("'");
    // The main window's status line: operator, scope and login time.
    QString statusLine;

    // Every right flag false, as before a login.
    void clearRights();
};
