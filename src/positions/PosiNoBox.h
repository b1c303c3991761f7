#pragma once

class QLineEdit;
class QWidget;

// The position-number boxes of the range windows: up to three digits, however they come (a
// key, a paste, a drop), and a refused one beeps; Enter moves the focus to the next control
// instead of pressing a button.
namespace positions::posinobox {

void setUp(QLineEdit *box, QWidget *next);

} // namespace positions::posinobox
