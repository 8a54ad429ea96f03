#pragma once
// A web-application view in a detail tab: it remembers which detail it shows.

#include "web/AppWebview.h"

class AppDetailWebview : public AppWebview {
    Q_OBJECT
public:
    AppDetailWebview(const QString& detailKey, int appType, const WebViewDeps& deps,
                     QWidget* parent = nullptr);
    ~AppDetailWebview() override;

    QString detailKey() const { return m_detailKey; }

private:
    QString m_detailKey;
};
