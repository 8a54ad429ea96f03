#pragma once
// The envelope of task-API replies: "result" (0 success), "msg", and optional "ex".{"msg"}.
// Two codes concern the whole client and are announced on the signal hub: -10001 (token
// expired) and -10100 (client must be updated).

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// The head of many result records.
struct ActRspHeader {
    int error = 999; // 0 success, 1 transport failure, 2 token expired, 999 other failure
    QString msg;
    int errorNo = -1;
    QString innerMsg;
};
Q_DECLARE_METATYPE(ActRspHeader)

class JsonReply {
public:
    static constexpr int kTokenExpired = -10001;
    static constexpr int kForceUpdate = -10100;

    JsonReply() = default;

    void parseHeader(const QJsonObject& reply, const QString& failText, ActRspHeader& header) const;
    bool checkResult(const QJsonObject& reply, const QString& failText, QString& msg) const;

    // "result" as an integer, 1 when it is missing or no integral number.
    static int resultCode(const QJsonObject& reply);
};

// The common network-failure text shown for every transport failure.
QString networkFailureText();
