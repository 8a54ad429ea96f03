#pragma once
// The one network access manager of the service's pages. The main window makes it at start-up;
// a view constructed earlier (a test, the login window) makes it on first use. It lives for the
// whole process and has no parent.

class QNetworkAccessManager;

QNetworkAccessManager* sharedNetworkAccessManager();
