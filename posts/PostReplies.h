#pragma once
// Readers of the replies of the post, update, application-list, feedback, project, reminder and
// culture-wish actions. Pure functions of the reply bytes, apart from the hub's announcements of
// an expired token or a forced update that the envelope check makes; they never fail on a value
// of the wrong type, which reads as that field's default.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include "org/MyGroupRecords.h"
#include "posts/PostRecords.h"

namespace PostReplies {

// Every action of this folder gives up on a server that stops answering after this long; the
// time-out is then reported as a network failure.
constexpr int kTimeoutMs = 30000;

// A transport failure or time-out in a result head: status 1, the network-failure text, the
// exchange's code and text.
void setTransportFailure(ActRspHeader& head, int code, const QString& text);
// Fills the head from the reply envelope with the default failure text and returns the reply's
// top-level object (empty for anything that is no JSON object).
QJsonObject readHeader(const QByteArray& body, const QString& failText, ActRspHeader& head);

ActPostNewRsp readPostNew(const QByteArray& body);
void readAppUpdate(const QByteArray& body, ActGetAppUpdateInfoRsp& rsp);

// The application list with the icon paths left empty. Success is "result" 0 only.
ActGetAppInfoListRsp readAppList(const QByteArray& body);
// The suffix of an icon address usable in a local file name: the text after the last "." of the
// address's file part, when that is 1 to 8 ASCII letters or digits; else empty (no local file).
QString iconSuffix(const QString& url);

ActGetProjectDetailRsp readProjectDetail(const QByteArray& body);

// The "type" sent for a reminder kind; empty for the kinds that ask for all.
QString noticeTypeText(int kind);
ActGetNoticeRsp readNotice(const QByteArray& body, int askedKind);

HopeWordItem readHopeWord(const QJsonObject& wish);
void readHopeList(const QByteArray& body, ActHopeWordGetRsp& rsp);
void readHopeNew(const QByteArray& body, ActHopewordNewRsp& rsp);

} // namespace PostReplies
