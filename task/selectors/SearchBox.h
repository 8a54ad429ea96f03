#pragma once
// The search field of the main window's title strip. Mode 0 searches contacts, chat groups and
// the local tasks on every change of the text and shows the hits in a popup below the box;
// Return opens the full task search. Mode 1 (colleague circle) opens no popup; its button asks
// for the colleague-circle search window (colleagueCircleSearchAsked), which the box's maker
// opens. Other modes only edit text.

#include "web/WebViewDeps.h"

#include <QFont>
#include <QWidget>

class AdvancedSearchWidget;
class QLineEdit;
class QPushButton;
namespace Ui {
class SearchBox;
}

class UserStoreSource;

class SearchBox : public QWidget {
    Q_OBJECT
public:
    // Its popup searches the stores of `stores`, which outlive the box.
    SearchBox(int mode, const WebViewDeps& deps, UserStoreSource& stores, QWidget* parent = nullptr);
    ~SearchBox() override;

    int mode() const { return m_mode; }
    void setSearchText(const QString& text);
    void setSearchFontStyle(QFont::Style style);
    AdvancedSearchWidget* popup() const { return m_popup; }
    QLineEdit* lineEdit() const;
    QPushButton* searchButton() const;
    QPushButton* cleanButton() const;

signals:
    void colleagueCircleSearchAsked(const QString& keyword);

public slots:
    void slotChangFocusLineEditColor(QString str);
    void on_search_returnPressed();
    void on_searchbtn_clicked();
    void on_search_editingFinished();
    void on_search_textEdited(QString arg1);
    void on_searchClean_clicked();
    void slotadvancedSearchWidgetDistroy();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Ui::SearchBox* ui;
    int m_mode;
    AdvancedSearchWidget* m_popup = nullptr; // forgotten when it is destroyed
    // What the web views it makes are given.
    WebViewDeps m_webViews;
    // What its popup searches.
    UserStoreSource& m_stores;
};
