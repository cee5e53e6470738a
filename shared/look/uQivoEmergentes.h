#pragma once
// Menus and dialogs open on their window's screen.
//
// Qt places a new menu or dialog on the screen under its position, and a window not shown yet has
// no position: with two X screens (each its own desktop, both starting at 0,0) that is always the
// first one, so a right click on a panel full screen on the second screen opened its menu on the
// first. A menu, a combo box's list or a dialog with a parent therefore starts on its parent
// window's screen.

class QApplication;
class QWidget;

// Once per program. Not installed yet: on an X server with two screens the menu then opens on
// the right screen but stays blank (its window is mapped there and never drawn), which is worse
// than a menu on the other screen; tst_emergentes keeps the placement rule checked meanwhile.
void InstalaEmergentesEnSuPantalla(QApplication& App);
// What the program-wide filter does for one widget about to be made or shown: nothing unless it
// is a menu, list or dialog with a parent whose window is on another screen.
void PonEnPantallaDeSuVentana(QWidget* Emergente);
