#include "im/groupacts/EngineGroupOpMaker.h"

#include "im/groupacts/ActGroupDelete.h"
#include "im/groupacts/ActGroupQuit.h"
#include "ui/frame/GroupHelpers.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace {

// The engine action behind a dissolve or leave helper. The helper may delete its action from
// inside the completion, while the engine action's slot is still running: then that one goes
// later. A start the engine action refuses is answered on the next turn of the loop, once the
// helper's creator has connected to it.
template <class Act> class EngineGroupOp : public GroupOpAction {
public:
    ~EngineGroupOp() override {
        *m_alive = false;
        if (m_answering)
            m_act->deleteLater();
        else
            delete m_act;
    }
    void startAsync(const QString& groupId, Completion completion, void* user) override {
        m_completion = completion;
        m_user = user;
        if (start(groupId))
            return;
        const std::shared_ptr<bool> alive = m_alive;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive] {
                if (*alive)
                    finish(false, QStringLiteral("操作未能开始"));
            },
            Qt::QueuedConnection);
    }

private:
    bool start(const QString& groupId);
    static void answered(const ActGroupRsp* rsp, void* self) {
        auto* op = static_cast<EngineGroupOp*>(self);
        op->m_answering = true;
        op->finish(rsp->isSucceed, rsp->msg); // may delete op
    }
    void finish(bool ok, const QString& msg) {
        GroupOpResult result;
        result.isSucced = ok;
        result.msg = msg;
        if (m_completion)
            m_completion(result, m_user);
    }

    Act* m_act = new Act;
    Completion m_completion = nullptr;
    void* m_user = nullptr;
    bool m_answering = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

template <> bool EngineGroupOp<ActGroupDelete>::start(const QString& groupId) {
    m_act->startAsync(groupId, &EngineGroupOp::answered, this);
    return true;
}

template <> bool EngineGroupOp<ActGroupQuit>::start(const QString& groupId) {
    return m_act->startAsync(groupId, &EngineGroupOp::answered, this);
}

} // namespace

GroupOpAction* EngineGroupOpMaker::makeDelete() { return new EngineGroupOp<ActGroupDelete>; }

GroupOpAction* EngineGroupOpMaker::makeQuit() { return new EngineGroupOp<ActGroupQuit>; }
