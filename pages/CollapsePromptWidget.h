#pragma once
// The bubble beside a collapsed module button that names the module.

#include <QWidget>

class QLabel;

class CollapsePromptWidget : public QWidget {
    Q_OBJECT
public:
    explicit CollapsePromptWidget(QWidget* parent = nullptr);

    void setPromptText(const QString& text);
    QLabel* label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_label;
};
