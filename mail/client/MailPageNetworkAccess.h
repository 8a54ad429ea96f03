#pragma once
// Network access of one mail view. The view's own page may read the mail pages of the program
// folder; a mail is shown in a child frame named "mail:" and its id, and such a frame gets
// nothing at all until the user asked for the pictures of that mail, then only http(s)
// pictures of bounded size. Any other request - another frame, another scheme, a child frame's
// navigation, a picture that turns out to be no picture - is refused; the refused addresses are
// reported for the tests and the log. The compose editor's access (scope LocalFiles) serves only
// local files, so a quoted or pasted mail fetches nothing from the web while it is written.

#include <QNetworkAccessManager>
#include <QSet>
#include <QString>
#include <QUrl>

class QWebFrame;

class MailPageNetworkAccess : public QNetworkAccessManager {
    Q_OBJECT
public:
    static constexpr qint64 kMaxPictureBytes = 10 * 1024 * 1024;

    enum class Scope { MailView, LocalFiles };

    explicit MailPageNetworkAccess(QObject* parent = nullptr, Scope scope = Scope::MailView);

    void allowPictures(const QString& mailId) { m_picturesAllowed.insert(mailId); }
    bool picturesAllowed(const QString& mailId) const { return m_picturesAllowed.contains(mailId); }
    int refusedCount() const { return m_refused; }

    // The name of the frame that shows a mail, and the mail of a frame's name ("" for none).
    static QString frameNameOf(const QString& mailId) { return QStringLiteral("mail:") + mailId; }
    static QString mailIdOfFrame(const QString& frameName);
    // A file of our mail pages' folder.
    static bool isMailPageFile(const QUrl& url);

signals:
    void sigRefused(QUrl url);

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;

private:
    bool isAllowed(Operation op, const QNetworkRequest& request) const;
    QNetworkReply* refuse(const QNetworkRequest& request);
    void watchPicture(QNetworkReply* reply);

    Scope m_scope;
    QSet<QString> m_picturesAllowed;
    int m_refused = 0;
};
