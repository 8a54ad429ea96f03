#pragma once
// Whether the desktop draws a window's translucent pixels blended over what lies beneath. An X
// server without a compositing manager shows them as they are, a soft shadow as a black frame;
// windows drawn with one then leave it out.

bool desktopDrawsTranslucency();
