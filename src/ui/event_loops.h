#pragma once

class QEventLoop;
class QWidget;

// Quit (the application menu's and Cmd+Q, the Dock's, the one macOS sends
// at log-out) ends the program as Cancel does. From this call on, while
// root lives, a Quit event ends every event loop that run_event_loop runs,
// and no message box opens after it.
void watch_for_quit(QWidget *root);
bool quit_requested();

// Runs the loop unless Quit came already; returns the status it ended with.
int run_event_loop(QEventLoop &loop);
