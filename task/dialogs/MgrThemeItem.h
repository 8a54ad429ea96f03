#pragma once
// One principal's line of a task with several principals: the name, what this principal is
// responsible for, and a start and end of its own. The task window owns the lines and reads
// them when it submits.

#include "task/dialogs/TaskFinishTime.h"

#include <QWidget>

namespace Ui {
class MgrThemeItem;
}

class MgrThemeItem : public QWidget {
    Q_OBJECT
public:
    MgrThemeItem(const QString& name, const QString& mail, const QString& id, QWidget* parent = nullptr);
    ~MgrThemeItem() override;

    QString subjectText() const;
    void setSubjectText(const QString& text);
    void setSubjectPlaceholder(const QString& text);
    QString subjectPlaceholder() const;
    TaskFinishTime finishTime() const { return m_finishTime; }
    void setFinishTime(const TaskFinishTime& timing) { m_finishTime = timing; }
    QString userId() const { return m_id; }
    QString shownName() const;
    // The end on the time button, or "截止时间" again.
    void showFinishTime();
    void resetFinishTimeText();
    QString finishButtonText() const;

    // The subject's limit in UTF-8 bytes.
    static constexpr int kSubjectBytes = 256;

signals:
    void sig_SentThemeDeleteinfo(QString name, QString mail, QString id);
    void sig_senModifyTime();

private slots:
    void on_lineEdit_textChanged(QString text);
    void on_themeitempushbuttonmodify_clicked();
    void on_m_pShowFinishPBtn_clicked();
    void on_themeitempushbuttondelete_clicked();

private:
    Ui::MgrThemeItem* m_ui;
    QString m_mail;
    QString m_id;
    TaskFinishTime m_finishTime;
};
