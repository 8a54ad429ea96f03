#pragma once
// The one object a page sees as "jsobject". It offers notify() and nothing of the view: every
// public slot of a published object can be called from script, so the view itself is never
// published. It is added only to a main frame whose document is trusted (WebOrigin), and each
// call checks the frame's address again, since a page may have navigated or been redirected
// after it picked the object up. Script may call deleteLater() on it like on any QObject; the
// deferred delete is swallowed and only the owning view deletes the bridge.

#include "web/ScriptPublishedObject.h"
#include <QPointer>
#include <QString>

#include <functional>

class QWebFrame;

class WebPageBridge : public ScriptPublishedObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(const QString& request)>;

    // Publishes itself on every trusted document of the frame; `owner` deletes it.
    WebPageBridge(QWebFrame* mainFrame, Handler handler, QObject* owner);
    ~WebPageBridge() override;

    // Number of calls refused because the document was not ours; for tests and diagnostics.
    int refusedCalls() const { return m_refused; }
    bool isPublished() const { return m_published; }

public slots:
    bool notify(const QString& request);

private:
    void publish();

    QPointer<QWebFrame> m_frame;
    Handler m_handler;
    int m_refused = 0;
    bool m_published = false;
};
