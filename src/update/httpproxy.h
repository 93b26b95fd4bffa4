#pragma once

#include <QNetworkProxy>
#include <QString>

// The proxy for the update request. On Linux the user's proxy lives in the
// http_proxy environment variable ("host:port", optionally "http://host:port/").

// Parses one such value. A value without a host or without a usable port
// means no proxy, as does an empty value.
QNetworkProxy ProxyFromText(const QString &text);

// The proxy named by http_proxy (or HTTP_PROXY when that is unset); a
// QNetworkProxy::NoProxy when neither names one.
QNetworkProxy ProxyFromEnvironment();
