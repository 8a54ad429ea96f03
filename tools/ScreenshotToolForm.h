#pragma once
// The tool bar of the screenshot tool: the row of tool and action buttons, and the setting row
// of pen widths and the sixteen-colour palette below it.

#include <QList>

class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;

struct ScreenshotToolForm {
    QWidget* btnwidget = nullptr;
    QWidget* shotbtnwidget = nullptr;
    QPushButton* rectangleBtn = nullptr;
    QPushButton* ellipseBtn = nullptr;
    QPushButton* arrowBtn = nullptr;
    QPushButton* paintBtn = nullptr;
    QPushButton* texteditbtn = nullptr;
    QLabel* label = nullptr;
    QPushButton* cancelBtn = nullptr;
    QPushButton* saveButton = nullptr;
    QLabel* label_2 = nullptr;
    QPushButton* closeButton = nullptr;
    QPushButton* okButton = nullptr;
    QWidget* settingwidget = nullptr;
    QWidget* settingbtmwidget = nullptr;
    QWidget* widthsettingwidget = nullptr;
    QPushButton* swidthBtn = nullptr;
    QPushButton* mwidthBtn = nullptr;
    QPushButton* bwidthBtn = nullptr;
    QWidget* colorsettingwidget = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* selectcolorlabel = nullptr;
    QWidget* widget = nullptr;
    QList<QPushButton*> colorButtons; // palette order: upper row, then lower row

    void setupUi(QWidget* toolWidget);

    // A palette button's colour declaration (as "background-color: rgb(r, g, b);"), empty for
    // any other name.
    static QString colorDeclaration(const QString& objectName);
    static QList<QPushButton*> toolButtons(const ScreenshotToolForm& f);
};
