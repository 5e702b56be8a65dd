// Colours a form sets on a widget from the desktop's colour scheme, kept in
// step when the scheme changes while the program runs.
#pragma once

#include <QPalette>
#include <functional>

class QWidget;

namespace quarnel {

// Runs `apply` now, and again whenever the application's colour scheme or
// `widget`'s palette changes, for as long as `widget` lives. `apply` may set
// the widget's palette; it must leave it alone when it would set the same
// colours again, since its own change runs it once more.
void FollowColourScheme(QWidget& widget, std::function<void()> apply);

// Gives `widget` the scheme's `scheme_role` colour as its `role` colour in
// every colour group, and keeps it so: the menu bar's background is the
// scheme's window colour rather than the form's green.
void UseSchemeColour(QWidget& widget, QPalette::ColorRole role, QPalette::ColorRole scheme_role);

}  // namespace quarnel
