#pragma once
// A GroupOpMaker whose actions only record what they were asked: the group ids of the dissolves
// and leaves started, in order. The actions never answer.

#include <QString>
#include <QStringList>

#include "ui/frame/GroupHelpers.h"
#include "ui/frame/GroupOpMaker.h"

class FakeGroupOpMaker : public GroupOpMaker {
public:
    GroupOpAction* makeDelete() override { return new Op(this, QStringLiteral("delete ")); }
    GroupOpAction* makeQuit() override { return new Op(this, QStringLiteral("quit ")); }

    QStringList started; // "delete g1", "quit g2"

private:
    class Op : public GroupOpAction {
    public:
        Op(FakeGroupOpMaker* maker, const QString& what) : m_maker(maker), m_what(what) {}
        void startAsync(const QString& groupId, Completion, void*) override {
            m_maker->started << m_what + groupId;
        }

    private:
        FakeGroupOpMaker* m_maker;
        QString m_what;
    };
};
