#include "mail/client/EMailDetailPageItem.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

#include "api/ApiUrls.h"
#include "app/CommonUtils.h"
#include "app/SafeHtml.h"
#include "app/SessionValues.h"
#include "mail/actions/ActInboxGetDetailById.h"
#include "mail/client/MailBodyShelf.h"
#include "web/WebOrigin.h"

EMailDetailPageItem::EMailDetailPageItem(const WebViewDeps& deps, UserStoreSource& stores,
                                         DirectoryLookup* directory, QWidget* parent)
    : EmailWebview(deps, stores, nullptr, parent), m_directory(directory) {}

EMailDetailPageItem::~EMailDetailPageItem() = default;

QString EMailDetailPageItem::pageUrl() {
    // The common query, less the token: a page address ends up in logs and referrers.
    QUrlQuery query(appendCommonQuery().mid(1));
    query.removeAllQueryItems(QStringLiteral("token"));
    query.addQueryItem(QStringLiteral("userID"), getUserId());
    QUrl url =
        QUrl::fromLocalFile(WebOrigin::programDir() + QStringLiteral("tasktemplate/inbox/emailDetail.html"));
    url.setQuery(query);
    return url.toString();
}

void EMailDetailPageItem::loadEmailDetail() {
    setPageLoading(true);
    auto* action = new ActInboxGetDetailById(stores(), m_directory);
    action->setAutoDelete(true);
    connect(action, &ActInboxGetDetailById::sigGetHttpResult, this, &EMailDetailPageItem::slotGetEmailDetail);
    if (!action->getDetail(m_mailId))
        action->deleteLater();
    loadUrl(pageUrl());
}

QString EMailDetailPageItem::pageDetail(const QString& detail) {
    if (detail.isEmpty())
        return detail;
    QJsonObject o = QJsonDocument::fromJson(detail.toUtf8()).object();
    o.insert(QStringLiteral("content"), cutToMailHtml(o.value(QStringLiteral("content")).toString()));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void EMailDetailPageItem::slotGetEmailDetail(QString detail) {
    // The body is cut on the pool, whatever its size, while the page shows it loading: a body
    // can be shaped to make the cut slow, and the GUI thread must not wait for it. The page's
    // calls keep their order, since nothing else is sent to it in between.
    // A long body goes onto the shelf and the page reads it from there.
    QPointer<EMailDetailPageItem> self(this);
    runInThreadPool([self, detail] {
        QString json = pageDetail(detail);
        MailCut body;
        QString id;
        QString key;
        uint hash = 0;
        if (json.size() >= MailBodyShelf::kShelvedFrom) {
            QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
            const QString content = o.value(QStringLiteral("content")).toString();
            if (content.size() >= MailBodyShelf::kShelvedFrom) {
                hash = qHash(content);
                // Held as text when it holds no tag, here on the pool.
                body = MailCut::fromCut(content);
                id = o.value(QStringLiteral("uuid")).toString();
                key = MailBodyShelf::keyOf(id, 0, hash);
                o.remove(QStringLiteral("content"));
                o.insert(QStringLiteral("body"), key);
                json = QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
            }
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, json, body, id, key, hash] {
                if (!self)
                    return;
                if (!key.isEmpty()) {
                    self->bodyShelf()->beginList();
                    self->bodyShelf()->put(id, 0, hash, body);
                    self->bodyShelf()->keepOnlyListed();
                }
                self->setPageLoading(false);
                self->callJsFunctionWithJson(QStringLiteral("showEmailDetail"), json);
            },
            Qt::QueuedConnection);
    });
}
