#pragma once
// Placing windows on the screen, and opening the about box with its growing
// animation.
class QWidget;
namespace shell {
class frmAbout;
}  // namespace shell

namespace ABOUT {

// Moves the window, keeping its size, so that it is centred on its screen.
void CenterForm(QWidget *frm);
// Centres the window, shows it above all others and grows it from nothing to its
// full size in five steps, then centres it again.
void ZoomOpenForm(QWidget *frm);
// Opens the about box (creating it when it is not open) with the animation.
shell::frmAbout *ShowAboutBox();

}  // namespace ABOUT
