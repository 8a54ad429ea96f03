#include "task/pages/TaskAttachmentOperation.h"

#include <QUrl>

#include "api/ApiUrls.h"
#include "app/FileLogger.h"
#include "ui/frame/MessageBoxes.h"
#include "web/SourceImageOpener.h"

namespace {
int portOf(const QUrl& url) { return url.port(url.scheme().toLower() == QLatin1String("https") ? 443 : 80); }
} // namespace

TaskAttachmentOperation::TaskAttachmentOperation(QObject* parent)
    : QObject(parent), m_opener(new SourceImageOpener(this)) {
    connect(m_opener, &SourceImageOpener::sigFinished, this, &TaskAttachmentOperation::sigTaskAttOperEnd);
}

TaskAttachmentOperation::~TaskAttachmentOperation() = default;

bool TaskAttachmentOperation::isServiceAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    for (int kind : {0, 1}) {
        const QUrl base(getApiBaseUrl(kind));
        if (!base.host().isEmpty() && base.host().compare(url.host(), Qt::CaseInsensitive) == 0 &&
            base.scheme().toLower() == scheme && portOf(base) == portOf(url))
            return true;
    }
    return false;
}

void TaskAttachmentOperation::openResource(const QString& url) {
    if (!url.isEmpty() && !isServiceAddress(url)) {
        qvLog(LogName::Info)->print(3, "[task] attachment not opened: not an address of the service");
        execCloseBox(nullptr, tr("提示"), QStringLiteral("资源地址不是本系统的地址，未打开。"), 4);
        emit sigTaskAttOperEnd();
        return;
    }
    m_opener->openResource(url);
}
