#pragma once
// The moment a shown window's first paint has reached the screen, for what can wait until the
// user sees the window.
#include <functional>

class QWidget;

// Runs Then once, right after the window's first paint, within the handling of that paint: no
// input reaches the program between the two. Call after the window is shown; for a window
// that has none yet, Then runs at once.
void AfterFirstPaint(QWidget* Window, std::function<void()> Then);

// For the start bench: with TUMBEL_FIRST_PAINT_MARK in the environment, writes
// "first-paint <nanoseconds of the monotonic clock>" to standard output; else does nothing.
void PrintFirstPaintMark();
