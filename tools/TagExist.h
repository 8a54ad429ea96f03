#pragma once
// One built-in tag of the tag picker, as a check box; reports the user's clicks only.

#include <QCheckBox>

class TagExist : public QCheckBox {
    Q_OBJECT
public:
    TagExist(const QString& tagId, const QString& tagName, QWidget* parent = nullptr);
    QString tagId() const { return m_tagId; }
    QString tagName() const { return m_tagName; }

signals:
    void sigSelected(bool isSelected, QString tagId, QString tagName);

public slots:
    void slotSelected(bool isSelected);

private:
    QString m_tagId;
    QString m_tagName;
};
