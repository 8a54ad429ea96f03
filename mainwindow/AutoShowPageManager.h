#pragma once
// Prompts that appear by themselves after login: when the server pushes a new work summary to
// fill in, the user is asked whether to open it now; once the user's authorities are known, the
// culture-wish editor opens for a user who may change it, unless the user turned it off.

#include <QObject>
#include <QString>

#include <functional>

class MainWork;

class AutoShowPageManager : public QObject {
    Q_OBJECT
public:
    // Shows the prompt and answers its result bits (1 open, 2 later, 0 closed).
    using Prompt = std::function<int()>;

    explicit AutoShowPageManager(QObject* parent = nullptr);
    ~AutoShowPageManager() override;

    void setMainWork(MainWork* mainWork) { m_mainWork = mainWork; }
    // Tests answer instead of a person; empty restores the message box.
    void setPrompt(Prompt prompt) { m_prompt = std::move(prompt); }

public slots:
    void slotAdditionalReportContent(QString reportName, QString reportUuid, QString reportDetail);
    void slotGetCreateReport();
    // Once per run: the culture-wish editor for a holder of authority 100003, unless the per-user
    // setting "pw_isremindchecked" is true.
    void slotAuthoritiesKnown();

signals:
    // The culture-wish editor is to open.
    void cultureWishesDue();

private:
    MainWork* m_mainWork = nullptr;
    QString m_reportName;
    QString m_reportUuid;
    QString m_reportDetail;
    Prompt m_prompt;
    bool m_wishesAsked = false;
};
