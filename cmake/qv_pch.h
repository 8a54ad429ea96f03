// Qt headers only: project headers change too often to precompile.
#pragma once
#ifdef __cplusplus
#include <QtCore>
#include <QtGui>
#include <QtNetwork>
#include <QtWidgets>
#endif
