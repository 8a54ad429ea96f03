#pragma once
// Marks every task of one list kind read on the server.

#include "task/actions/TaskQueryAction.h"

struct ActTaskReadAllRsp {
    bool isSucced = false;
    QString msg;
    int listKind = 0;
};

class ActTaskReadAll : public TaskQuery<ActTaskReadAllRsp> {
    Q_OBJECT
public:
    ActTaskReadAll();
    // False while busy. A kind outside the five lists is sent without "type".
    bool startAsync(const int& listKind, Callback callback, void* userData);

    // The list kind as this endpoint names it; empty for unknown kinds.
    static QString typeName(int listKind);

protected:
    QString requestUrl() const override;
    ParamList ownParams() const override;
    bool parseReply(const QByteArray& body) override;
    void resetRecord() override;

private:
    int m_listKind = 0;
};
