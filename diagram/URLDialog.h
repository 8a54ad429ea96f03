#pragma once
// Asks for a URL in an editable combo box that offers the URLs entered before; each use keeps
// its own history file ("*.urllist", one URL a line, oldest first) in the program's settings
// folder.
#include <QDialog>
#include <QUrl>

#include "diagram/qquorcore_export.h"

class QComboBox;

class QQUORCORE_EXPORT URLDialog : public QDialog {
    Q_OBJECT
public:
    URLDialog(const QString& title, const QString& historyFile, QWidget* parent = nullptr);
    ~URLDialog() override;

    QUrl url() const;
    void setUrl(const QString& url);
    QString historyFile() const;
    QComboBox* comboBox() const;
    void loadUrl();
    void saveUrl();

    // The folder of the history files, created on demand; a bare file name lies there.
    static QString historyFolder();
    // Accepted: the URL given; cancelled: an empty URL.
    static QUrl linkToUrlDialog(const QString& url, QWidget* parent = nullptr);
    static QUrl saveUrlDialog(QWidget* parent = nullptr);
    static QUrl openUrlDialog(QWidget* parent = nullptr);

public slots:
    void accept() override;
    void clean();

private:
    QComboBox* m_combo = nullptr;
    QString m_title;
    QString m_historyFile;
};
