#include "diagram/URLDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

URLDialog::URLDialog(const QString& title, const QString& historyFile, QWidget* parent)
    : QDialog(parent), m_title(title.isEmpty() ? tr("Input Url") : title) {
    const QString name = historyFile.isEmpty() ? QStringLiteral("qquor2.urllist") : historyFile;
    // Not the current directory, which is wherever the program was started from.
    m_historyFile = QFileInfo(name).isRelative() ? historyFolder() + name : name;
    setWindowTitle(m_title);

    auto* layout = new QVBoxLayout(this);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(tr("Url:"), this));
    m_combo = new QComboBox(this);
    m_combo->setEditable(true);
    // Return accepts the dialog; it must not also add an item by itself.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    row1->addWidget(m_combo, 1);
    auto* cleanButton = new QToolButton(this);
    cleanButton->setText(tr("Clean"));
    row1->addWidget(cleanButton);
    layout->addLayout(row1);
    auto* row2 = new QHBoxLayout;
    row2->addSpacing(400);
    auto* openButton = new QToolButton(this);
    openButton->setText(tr("Open"));
    auto* cancelButton = new QToolButton(this);
    cancelButton->setText(tr("Cancel"));
    row2->addWidget(openButton);
    row2->addWidget(cancelButton);
    layout->addLayout(row2);

    connect(m_combo->lineEdit(), &QLineEdit::returnPressed, this, &URLDialog::accept);
    connect(openButton, &QToolButton::clicked, this, &URLDialog::accept);
    connect(cleanButton, &QToolButton::clicked, this, &URLDialog::clean);
    connect(cancelButton, &QToolButton::clicked, this, &QDialog::reject);

    loadUrl();
    m_combo->lineEdit()->selectAll();
}

URLDialog::~URLDialog() = default;

QString URLDialog::historyFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QUrl URLDialog::url() const { return QUrl(m_combo->currentText(), QUrl::TolerantMode); }
void URLDialog::setUrl(const QString& url) { m_combo->setCurrentText(url); }
QString URLDialog::historyFile() const { return m_historyFile; }
QComboBox* URLDialog::comboBox() const { return m_combo; }

void URLDialog::loadUrl() {
    QFile file(m_historyFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTextStream in(&file);
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty())
            m_combo->addItem(line);
    }
    QApplication::restoreOverrideCursor();
    m_combo->lineEdit()->selectAll();
}

void URLDialog::saveUrl() {
    QFile file(m_historyFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QMessageBox::warning(this, tr("Error"),
                             tr("Failed to open %1\n%2").arg(m_historyFile, file.errorString()),
                             QMessageBox::Ok);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QByteArray bytes;
    for (int i = 0; i < m_combo->count(); ++i)
        bytes += m_combo->itemText(i).toUtf8() + '\n';
    file.write(bytes);
    QApplication::restoreOverrideCursor();
}

void URLDialog::accept() {
    const QString text = m_combo->currentText();
    if (text.isEmpty())
        return;
    if (m_combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        m_combo->addItem(text);
    saveUrl();
    QDialog::accept();
}

void URLDialog::clean() {
    m_combo->clear();
    saveUrl();
}

QUrl URLDialog::linkToUrlDialog(const QString& url, QWidget* parent) {
    URLDialog dialog(tr("Link to url"), QStringLiteral("linkto.urllist"), parent);
    dialog.setUrl(url);
    return dialog.exec() == QDialog::Accepted ? dialog.url() : QUrl();
}

QUrl URLDialog::saveUrlDialog(QWidget* parent) {
    URLDialog dialog(tr("Save url"), QStringLiteral("save.urllist"), parent);
    return dialog.exec() == QDialog::Accepted ? dialog.url() : QUrl();
}

QUrl URLDialog::openUrlDialog(QWidget* parent) {
    URLDialog dialog(tr("Open url"), QStringLiteral("open.urllist"), parent);
    return dialog.exec() == QDialog::Accepted ? dialog.url() : QUrl();
}
