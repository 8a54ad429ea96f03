#pragma once
// Where a pop-up opens: whole on the screen it opens on. A pop-up placed by a rule of its own
// (under a button, beside a toolbar) runs off the screen near its edges; every pop-up window
// goes through these instead.

#include <QRect>

class QWidget;

// The available area of the screen holding `point`; the primary screen's when none does.
QRect popupScreenArea(const QPoint& point);

// `wanted` moved the least to lie inside `area`; a pop-up larger than the area is cut to it.
QRect keepPopupInside(const QRect& wanted, const QRect& area);

// A pop-up of `size` for the field at `field` (global): as wide as the field at least, its left
// edge on the field's, under the field, or above it where there is no room below; kept inside
// `area`.
QRect popupUnderField(const QRect& field, const QSize& size, const QRect& area);

// The global rectangle of a widget, for `popupUnderField`.
QRect globalRect(const QWidget* widget);
