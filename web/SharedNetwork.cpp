/*
 * The first call makes the manager, which then belongs to that call's thread.
 */
#include "web/SharedNetwork.h"

#include "web/NoForeignRefererAccess.h"

QNetworkAccessManager* sharedNetworkAccessManager() {
    static QNetworkAccessManager* manager = new NoForeignRefererAccess();
    return manager;
}
