#pragma once
// The updater's scheme flag and the address of the update check. The updater never signs in:
// the token and company id it sends are always empty.

#include <QString>

namespace upd {

// True gives "https" addresses, false "http". Only main() writes it.
bool useHttpsScheme();
void setUseHttpsScheme(bool https);

// Kind 0: the first API host, with scheme and closing "/".
QString getApiBaseUrl(int kind);
// Builds the update-check address from the current settings and scheme.
void initUpdateUrls();
QString updateCheckUrl();
// "?app_key=…&token=&comp_id=&plat=<platform>".
QString appendUpdateQuery();

} // namespace upd
