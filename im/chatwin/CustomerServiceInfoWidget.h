#pragma once
// The narrow panel beside the customer-service conversation: a product line, service hours and
// telephone, and links to give feedback, end the conversation and open the usage help.

#include "im/chatwin/page/ChatServicePanel.h"

class QLabel;

class CustomerServiceInfoWidget : public ChatServicePanel {
    Q_OBJECT
public:
    explicit CustomerServiceInfoWidget(QWidget* parent = nullptr);
    ~CustomerServiceInfoWidget() override;

    QLabel* feedbackLabel() const { return m_feedback; }
    QLabel* finishTalkLabel() const { return m_finishTalk; }
    QLabel* helpLabel() const { return m_help; }

    // The service telephone number shown after the hours (an installation setting).
    static QString servicePhone();

signals:
    // The feedback link was pressed.
    void feedbackRequested();

public slots:
    void closeCurrentSession();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_feedback = nullptr;
    QLabel* m_finishTalk = nullptr;
    QLabel* m_help = nullptr;
};
