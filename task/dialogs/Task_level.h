#pragma once
// The priority matrix ("设置优先级"): four quadrants of important and urgent over one picture;
// hovering highlights a quadrant, clicking reports its level and closes the dialog.
// Levels: 3 "优先级1：重要且紧急", 2 "优先级2：重要", 1 "优先级3：紧急", 0 "优先级4：普通".

#include "ui/frame/ComWinDialog.h"

class QPushButton;
namespace Ui {
class Task_level;
}

class Task_level : public ComDialog {
    Q_OBJECT
public:
    explicit Task_level(int level, QWidget* parent = nullptr);
    ~Task_level() override;

    // Codes 0 to 3 take their texts; any other code keeps the texts. The picture turns neutral.
    void setLevel(int level);
    int level() const { return m_level; }
    QString levelText() const { return m_levelText; }
    QString contentText() const { return m_contentText; }
    QString pictureStyle() const;
    QPushButton* quadrant(int level) const;

    // The two texts of a level, empty for one outside 0 to 3.
    static QString levelTextOf(int level);
    static QString contentTextOf(int level);

signals:
    void selectTaskLevel(int levelid, QString level, QString levelcontent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void slotQuadrantClicked();

private:
    int levelOf(QObject* button) const;
    void showPicture(const QString& name);

    Ui::Task_level* m_ui;
    int m_level = 0;
    QString m_levelText;
    QString m_contentText;
};
